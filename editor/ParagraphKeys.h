#pragma once

class ByteEditor;
class QKeyEvent;
class QsciCommandSet;

// Ctrl+Up and Ctrl+Down (with Shift: extending the selection) move the caret by paragraphs, a
// paragraph being one line: down to the start of the next line, up to the start of this line
// or, from there, of the one before. QScintilla's own binding of these keys scrolls instead,
// which the view already does for them.
namespace ParagraphKeys {
void TakeOver(QsciCommandSet& commands);
// true when the key was one of them and the caret has moved.
[[nodiscard]] bool Handle(ByteEditor& control, const QKeyEvent& event);
} // namespace ParagraphKeys
