/*
 * Styles whole lines of the control's text and gives the styles their look. A request is widened
 * to line boundaries, then each line goes to the LineStyler with the state the line before it
 * ended in. The resulting style bytes gather in m_styles, one for each text byte, and are sent to
 * the control in one call at the end.
 */
#include "editor/LanguageLexer.h"

#include <Qsci/qsciscintilla.h>
#include <string_view>

#include "core/LanguageLook.h"

namespace {
using Sci = QsciScintillaBase;

// The end of the line starting at `at` (before its CR, LF or CR LF) and the start of the next.
std::size_t LineEnd(std::string_view text, std::size_t at, std::size_t& next)
{
    // For "AB\r\nCD" read from 0 this returns 2 and sets next to 4. On a last line without a line
    // break both are the text's size.
    std::size_t end = at;
    while (end < text.size() && text[end] != '\r' && text[end] != '\n')
        ++end;
    next = end;
    if (next < text.size() && text[next] == '\r')
        ++next;
    if (next < text.size() && text[next] == '\n')
        ++next;
    return end;
}
} // namespace

// The lexer holds its own copy of the name, which keeps the pointer given out by language() valid
// for the lexer's life.
LanguageLexer::LanguageLexer(Language language, QObject* parent)
    : QsciLexerCustom(parent)
    , m_language(language)
    , m_name(LanguageName(language))
{ }

QString LanguageLexer::description(int style) const
{
    // A description marks a style as the lexer's; the names are not shown anywhere.
    return style >= 0 && style < kLexStyleCount ? QStringLiteral("Style %1").arg(style) : QString();
}

void LanguageLexer::styleText(int start, int end)
{
    QsciScintilla* control = editor();
    if (!control || end <= start || m_waiting)
        return;
    const long length = control->SendScintilla(Sci::SCI_GETLENGTH);
    long line
        = control->SendScintilla(Sci::SCI_LINEFROMPOSITION, static_cast<unsigned long>(start));
    // Moves back to the start of the line: a request starting at 110 in a line that begins at 100
    // is styled from 100.
    const long from
        = control->SendScintilla(Sci::SCI_POSITIONFROMLINE, static_cast<unsigned long>(line));
    // The whole of the last line asked for, so every line is styled from its first column.
    const long lastLine
        = control->SendScintilla(Sci::SCI_LINEFROMPOSITION, static_cast<unsigned long>(end - 1));
    long to = control->SendScintilla(
        Sci::SCI_POSITIONFROMLINE, static_cast<unsigned long>(lastLine + 1));
    // The last line has no following line to give its end. With 3 lines and lastLine 2, 3 >= 3
    // holds and the range runs to the end of the text.
    if (to < 0 || to > length || lastLine + 1 >= control->SendScintilla(Sci::SCI_GETLINECOUNT))
        to = length;
    // Points into the control's own buffer, so the text must not change while the view made from
    // it is in use.
    const auto* bytes = reinterpret_cast<const char*>(control->SendScintilla(
        Sci::SCI_GETRANGEPOINTER, static_cast<unsigned long>(from), to - from));
    if (!bytes)
        return;
    const std::string_view text(bytes, static_cast<std::size_t>(to - from));
    const bool utf8 = control->SendScintilla(Sci::SCI_GETCODEPAGE) == Sci::SC_CP_UTF8;
    LineStyler styler(m_language, utf8);
    LexState state = line > 0 ? static_cast<LexState>(control->SendScintilla(
                         Sci::SCI_GETLINESTATE, static_cast<unsigned long>(line - 1)))
                              : 0;
    m_styles.clear();
    m_styles.reserve(text.size());
    std::size_t at = 0;
    while (at < text.size()) {
        std::size_t next = 0;
        const std::size_t lineEnd = LineEnd(text, at, next);
        state = styler.StyleLine(text.substr(at, lineEnd - at), state, m_styles);
        // The line break's bytes need styles too, two for CR LF, or the styles of later lines
        // would be shifted against their text.
        m_styles.append(next - lineEnd, static_cast<char>(LexStyle::Plain));
        // Set only when it changed: each change is a notification of its own.
        const auto number = static_cast<unsigned long>(line);
        if (control->SendScintilla(Sci::SCI_GETLINESTATE, number) != static_cast<long>(state))
            control->SendScintilla(Sci::SCI_SETLINESTATE, number, static_cast<long>(state));
        ++line;
        at = next;
    }
    // Begins at the widened start, since the first byte of m_styles belongs to that position.
    control->SendScintilla(Sci::SCI_STARTSTYLING, static_cast<unsigned long>(from), 0L);
    control->SendScintilla(
        Sci::SCI_SETSTYLINGEX, static_cast<unsigned long>(m_styles.size()), m_styles.data());
}

void LanguageLexer::ApplyLook(const TextStyleLook& look)
{
    QsciScintilla* control = editor();
    // A lexer not attached to a control has no styles to set.
    if (!control)
        return;
    for (int style = 0; style < kLexStyleCount; ++style) {
        const LexStyleLook styleLook = LookOfLexStyle(static_cast<LexStyle>(style), look);
        const auto number = static_cast<unsigned long>(style);
        control->SendScintilla(Sci::SCI_STYLESETFORE, number, static_cast<long>(styleLook.colour));
        control->SendScintilla(Sci::SCI_STYLESETBOLD, number, styleLook.bold ? 1L : 0L);
    }
}
