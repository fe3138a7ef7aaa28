#pragma once

#include <string>
#include <string_view>

#include "core/ColumnLanguage.h"
#include "text/Utf8.h"

// The body of the print page in colour: each line styled by its language and every run of a
// style other than plain put in a span of the style's colour for paper (black text on white),
// bold where the style is. Text is escaped as in the plain page (a UTF-8 text's characters as
// character references); chunks may cut lines anywhere.
class ColouredHtml {
public:
    explicit ColouredHtml(Language language, TextEncoding encoding = TextEncoding::Latin1);

    void Append(std::string_view chunk, std::string& out);
    // The last line, when the text does not end with a line end.
    void Finish(std::string& out);

private:
    void AppendLine(std::string_view line, std::string& out);

    Language m_language;
    TextEncoding m_encoding;
    LineStyler m_styler;
    LexState m_state = 0;
    std::string m_pending; // the start of a line a chunk cut
    std::string m_styles;
};
