/*
 * Drops the control's own bindings for the four combinations, then answers those key events
 * itself: Handle checks the key, takes the new offset from TargetOf and sends it to the control.
 */
#include "editor/ParagraphKeys.h"

#include <QKeyEvent>
#include <Qsci/qscicommandset.h>

#include "editor/ByteEditor.h"
#include "editor/ControlKeyBindings.h"

namespace {
constexpr QKeyCombination Keys[] = {
    Qt::CTRL | Qt::Key_Up,
    Qt::CTRL | Qt::Key_Down,
    Qt::CTRL | Qt::SHIFT | Qt::Key_Up,
    Qt::CTRL | Qt::SHIFT | Qt::Key_Down,
};

long TargetOf(const ByteEditor& control, long caret, bool down)
{
    const int line = control.LineFromChar(caret);
    if (down) {
        // A negative index means there is no next line, so the caret goes to the end of the text.
        const long next = control.LineIndex(line + 1);
        return next < 0 ? control.GetTextLength() : next;
    }
    const long start = control.LineIndex(line);
    // With lines starting at 0 and 10, a caret at 14 goes to 10, and one at 10 goes to 0.
    if (caret > start || line == 0)
        return start;
    return control.LineIndex(line - 1);
}
} // namespace

namespace ParagraphKeys {
void TakeOver(QsciCommandSet& commands)
{
    for (const QKeyCombination combination : Keys)
        DropControlBindings(commands, combination.toCombined());
}

bool Handle(ByteEditor& control, const QKeyEvent& event)
{
    // Keypad arrows carry this extra modifier, which would fail the exact comparisons below.
    const Qt::KeyboardModifiers modifiers = event.modifiers() & ~Qt::KeypadModifier;
    const bool extend = modifiers == (Qt::ControlModifier | Qt::ShiftModifier);
    if (modifiers != Qt::ControlModifier && !extend)
        return false;
    if (event.key() != Qt::Key_Up && event.key() != Qt::Key_Down)
        return false;
    const long caret = control.SendScintilla(QsciScintillaBase::SCI_GETCURRENTPOS);
    const long target = TargetOf(control, caret, event.key() == Qt::Key_Down);
    // SCI_SETCURRENTPOS leaves the anchor in place, which extends the selection; neither message
    // scrolls, hence SCI_SCROLLCARET below.
    if (extend)
        control.SendScintilla(
            QsciScintillaBase::SCI_SETCURRENTPOS, static_cast<unsigned long>(target));
    else
        control.SendScintilla(
            QsciScintillaBase::SCI_SETEMPTYSELECTION, static_cast<unsigned long>(target));
    control.SendScintilla(QsciScintillaBase::SCI_CHOOSECARETX);
    control.SendScintilla(QsciScintillaBase::SCI_SCROLLCARET);
    return true;
}
} // namespace ParagraphKeys
