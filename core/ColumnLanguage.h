#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// The languages whose text the editor can colour; Plain is every text as one colour.
enum class Language { Plain, Jcl, Cobol, Assembler, Rexx };

// What a column of a line is, for colouring. The numbers are the editor's style numbers.
enum class LexStyle : std::uint8_t {
    Plain = 0,
    Comment,
    Label, // statement name, label, paragraph name, REXX label
    Operation, // JCL operation, assembler instruction, "/*" delimiter
    Keyword, // JCL parameter keyword, COBOL reserved word, assembler directive, REXX keyword
    Operand,
    DataSetName, // the value of DSN= and DSNAME=
    String,
    Number,
    Sequence, // columns 73-80, COBOL's columns 1-6: dimmed
    Continuation, // the mark in column 72, COBOL's "-" in column 7
    Indicator, // COBOL's column 7: "*", "/", "D"
    Division, // COBOL division and section headers
    Verb, // COBOL verbs
    Macro, // assembler macros, conditional assembly and variable symbols
};
inline constexpr int kLexStyleCount = 15;

// What one line leaves for the next: continuation, in-stream data, comment depth. 0 is the
// state before the first line; equal states mean the lines after are styled alike.
using LexState = std::uint32_t;

// The display name of a language ("JCL", "COBOL", "Assembler", "REXX", "Plain Text"), and the
// language of such a name (Plain for any other).
[[nodiscard]] std::string_view LanguageName(Language language);
[[nodiscard]] Language LanguageNamed(std::string_view name);

// Styles one line (its bytes without the line end): one style per column and the state for
// the next line. A column is a byte, or, when `utf8` is set, a character: a UTF-8 lead byte and
// its continuation bytes are one column.
LexState ScanLine(Language language, std::string_view line, LexState previous, bool utf8,
    std::vector<LexStyle>& columnStyles);

// The same styles as one byte per byte of the line, as the editor control takes them; keeps
// its buffers between lines so that styling many lines allocates nothing per line.
class LineStyler {
public:
    LineStyler(Language language, bool utf8)
        : m_language(language)
        , m_utf8(utf8)
    { }
    // Appends line.size() style bytes to `styles` and gives the state for the next line.
    LexState StyleLine(std::string_view line, LexState previous, std::string& styles);

private:
    Language m_language;
    bool m_utf8;
    std::vector<LexStyle> m_columns;
    std::string m_columnText;
    std::vector<std::uint32_t> m_columnBytes;
};
