/*
 * Sets how the Scintilla control draws bytes that print nothing, keeping all state in the control
 * itself.
 */
#include "editor/VisibleBytes.h"

#include <Qsci/qsciscintillabase.h>
#include <cstdio>

namespace {
using Sci = QsciScintillaBase;
} // namespace

namespace VisibleBytes {
void ShowDistinctly(QsciScintillaBase& control)
{
    // The control already labels 0x00 to 0x1F (but TAB, LF and CR) and 0x7F.
    for (int byte = 0x80; byte <= 0xFF; ++byte) {
        // Scintilla takes the character as a NUL-terminated string, so the byte needs a
        // terminator.
        const char key[2] = { static_cast<char>(byte), '\0' };
        // Exactly fits "x", two hex digits and the NUL: 0xBA gives "xBA".
        char label[4];
        std::snprintf(label, sizeof label, "x%02X", static_cast<unsigned>(byte));
        control.SendScintilla(Sci::SCI_SETREPRESENTATION, key, label);
    }
}

void ShowWhitespace(QsciScintillaBase& control, bool show)
{
    control.SendScintilla(Sci::SCI_SETVIEWWS,
        static_cast<unsigned long>(show ? Sci::SCWS_VISIBLEALWAYS : Sci::SCWS_INVISIBLE));
    control.SendScintilla(Sci::SCI_SETVIEWEOL, show ? 1UL : 0UL);
}

bool IsWhitespaceShown(QsciScintillaBase& control)
{
    // Both settings must be on; either one alone counts as not shown.
    return control.SendScintilla(Sci::SCI_GETVIEWWS) != Sci::SCWS_INVISIBLE
        && control.SendScintilla(Sci::SCI_GETVIEWEOL) != 0;
}
} // namespace VisibleBytes
