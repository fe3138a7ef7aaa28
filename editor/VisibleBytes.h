#pragma once

class QsciScintillaBase;

// How bytes that print nothing are seen in an editor control.
namespace VisibleBytes {
// Control bytes and bytes above 0x7E show as the control's labelled blobs (0xBA as "xBA"),
// never as blanks or look-alike letters, so every byte that is not plain ASCII is seen.
void ShowDistinctly(QsciScintillaBase& control);
// Markers for CR, LF, TAB and spaces, so a lone CR or LF or a stray TAB is seen.
void ShowWhitespace(QsciScintillaBase& control, bool show);
[[nodiscard]] bool IsWhitespaceShown(QsciScintillaBase& control);
} // namespace VisibleBytes
