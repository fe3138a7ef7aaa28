#pragma once

#include <memory>

class QMouseEvent;
class QsciScintilla;

// The editor control has one selection, a stream of bytes from one offset to another, so what
// Copy puts on the clipboard is exactly what Cut removes. QScintilla also offers rectangular
// selections (a modifier held while dragging, Alt+Shift with the caret keys) and multiple ones,
// whose copy is the stream between the corners while their cut removes only the rectangle;
// these are switched off.
namespace StreamSelection {
// Multiple selections and the rectangle's switch while dragging off; the rectangle's keys
// unbound, so they select nothing.
void SwitchOffOtherKinds(QsciScintilla& control);

// A left-button mouse event with a modifier by which QScintilla would start or grow a
// rectangle; such an event goes to QScintilla without those modifiers.
[[nodiscard]] bool HasRectangleModifiers(const QMouseEvent& event);
[[nodiscard]] std::unique_ptr<QMouseEvent> WithoutRectangleModifiers(const QMouseEvent& event);
} // namespace StreamSelection
