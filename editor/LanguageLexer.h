#pragma once

#include <Qsci/qscilexercustom.h>
#include <string>

#include "core/ColumnLanguage.h"
#include "core/TextStyle.h"

// The QScintilla lexer of one column language: QScintilla asks it to style the ranges the
// view is about to show (from the first line not yet styled), and it hands each line to the
// pure line scanner, carrying the scanner's state in the control's line states. A text is
// never styled whole: only up to what the view shows. The columns count characters when the
// control is in UTF-8 and bytes otherwise.
class LanguageLexer : public QsciLexerCustom {
    Q_OBJECT
public:
    LanguageLexer(Language language, QObject* parent = nullptr);

    Language Kind() const { return m_language; }
    const char* language() const override { return m_name.c_str(); }
    QString description(int style) const override;
    void styleText(int start, int end) override;

    // Colours the lexer's styles over the text style's look, after the control's styles have
    // been reset to it (every style then looks like plain text).
    void ApplyLook(const TextStyleLook& look);
    // While waiting, a request to style is left unanswered (the text stays unstyled).
    void SetWaiting(bool waiting) { m_waiting = waiting; }

private:
    Language m_language;
    std::string m_name;
    std::string m_styles; // reused between calls
    bool m_waiting = false;
};
