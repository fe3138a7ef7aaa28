/*
 * Sends real mouse and key events to a shown editor control and checks that dragging with Alt or
 * Ctrl, Alt+Shift with the caret keys, and Ctrl+click leave one stream selection. A test builds
 * its own control on the same block of text, aims events at byte offsets turned into pixels, then
 * reads back the selection's mode, count or text. The drag and caret-key tests end by copying and
 * cutting through the clipboard, which changes the text, so that step comes last.
 */
#include <QApplication>
#include <QMouseEvent>
#include <QTest>
#include <gtest/gtest.h>

#include "editor/ByteEditor.h"
#include "tests/support/ClipboardBytes.h"

namespace {
// Five lines of ten columns: a rectangle from (row 1, col 2) to (row 3, col 5) differs from
// the stream between those corners.
const std::string Block = "0123456789\r\n"
                          "abcdefghij\r\n"
                          "ABCDEFGHIJ\r\n"
                          "klmnopqrst\r\n"
                          "KLMNOPQRST\r\n";

class ShownControl : public ByteEditor {
public:
    // The window must be exposed before a test asks for pixel positions or sends events. The check
    // is an EXPECT because a fatal gtest assertion returns from the function, which a constructor
    // does not allow.
    ShownControl()
    {
        resize(600, 400);
        show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(this));
        SetWindowText(Block);
        EmptyUndoBuffer();
    }

    std::string Text() const { return GetTextRange(0, GetTextLength()); }

    QPoint PointOf(long offset) const
    {
        const long x = SendScintilla(SCI_POINTXFROMPOSITION, 0UL, offset);
        const long y = SendScintilla(SCI_POINTYFROMPOSITION, 0UL, offset);
        const long height = SendScintilla(SCI_TEXTHEIGHT, 0UL);
        return QPoint(static_cast<int>(x) + 1, static_cast<int>(y + height / 2));
    }

    void Mouse(
        QEvent::Type type, long offset, Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers)
    {
        // Qt names no causing button on a move, so a held button shows up only in the buttons
        // argument. Scroll areas take mouse input on their viewport, hence the receiver. sendEvent
        // returns after delivery, so the event can live on the stack.
        const QPointF local = PointOf(offset);
        const QPointF global = viewport()->mapToGlobal(local);
        const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
        QMouseEvent event(type, local, global, button, buttons, modifiers);
        QApplication::sendEvent(viewport(), &event);
    }

    // Presses at one offset, drags to the other and lets go, with the modifiers held all along.
    void Drag(long from, long to, Qt::KeyboardModifiers modifiers)
    {
        Mouse(QEvent::MouseButtonPress, from, Qt::LeftButton, modifiers);
        // Stops halfway so the drag has two moves: from 14 to 41 the midpoint is 27, row 2 column
        // 3.
        Mouse(QEvent::MouseMove, (from + to) / 2, Qt::LeftButton, modifiers);
        Mouse(QEvent::MouseMove, to, Qt::LeftButton, modifiers);
        Mouse(QEvent::MouseButtonRelease, to, Qt::NoButton, modifiers);
    }

    // Scintilla counts an empty selection too, so a lone caret gives 1.
    long Selections() const { return SendScintilla(SCI_GETSELECTIONS); }
    long SelectionMode() const { return SendScintilla(SCI_GETSELECTIONMODE); }
};

// A row is ten characters plus CR and LF, so row 1 column 2 is 14 and row 3 column 5 is 41. It
// holds only for Block.
long Offset(int row, int column)
{
    return row * 12 + column;
}

// What Copy put on the clipboard must be exactly what Cut then took out of the text, taken
// from one place: the text before is the text after with the clipboard put back somewhere.
::testing::AssertionResult CutRemovedWhatCopyCopied(
    const std::string& before, const std::string& copied, const std::string& after)
{
    if (before.size() != after.size() + copied.size())
        return ::testing::AssertionFailure()
            << copied.size() << " bytes copied but " << before.size() - after.size() << " removed";
    // The last round puts the copied bytes at the very end, which covers a cut there. With "abcd"
    // before, "bc" copied and "ad" after, the match comes at 1.
    for (std::size_t at = 0; at <= after.size(); ++at)
        if (after.substr(0, at) + copied + after.substr(at) == before)
            return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "the removed bytes are not the copied ones";
}

// Needs the selection already made. The marker on the clipboard tells a Copy that did nothing from
// one that wrote something; Block has no parentheses, so copied text cannot equal it.
void ExpectCopyAndCutAgree(ShownControl& control)
{
    const std::string before = control.Text();
    const std::string earlier = "(on the clipboard before)";
    SetClipboardBytes(earlier);
    QTest::keyClick(&control, Qt::Key_C, Qt::ControlModifier);
    const std::string copied = ClipboardBytes();
    QTest::keyClick(&control, Qt::Key_X, Qt::ControlModifier);
    if (copied == earlier) {
        EXPECT_EQ(control.Text(), before) << "nothing was copied, so nothing may be cut";
        return;
    }
    EXPECT_EQ(ClipboardBytes(), copied) << "Cut puts on the clipboard what Copy did";
    EXPECT_TRUE(CutRemovedWhatCopyCopied(before, copied, control.Text()));
}
} // namespace

struct ModifierCase {
    const char* name;
    Qt::KeyboardModifiers modifiers;
};

const ModifierCase RectangleModifiers[] = {
    { "Alt", Qt::AltModifier },
    { "Ctrl", Qt::ControlModifier },
    { "Ctrl+Alt", Qt::ControlModifier | Qt::AltModifier },
};

// The stream from 14 to 41 is 27 bytes: "cdefghij" with its line end, the whole of row 2, and
// "klmno". A rectangle between the same corners would hold only nine characters.
TEST(SingleSelection, DraggingWithAModifierSelectsTheStreamBetweenItsEnds)
{
    for (const ModifierCase& c : RectangleModifiers) {
        SCOPED_TRACE(c.name);
        ShownControl control;
        control.SetSel(0, 0);
        control.Drag(Offset(1, 2), Offset(3, 5), c.modifiers);
        EXPECT_EQ(control.SelectionMode(), QsciScintillaBase::SC_SEL_STREAM);
        EXPECT_EQ(control.Selections(), 1);
        EXPECT_EQ(control.GetSelText(), Block.substr(Offset(1, 2), Offset(3, 5) - Offset(1, 2)));
        ExpectCopyAndCutAgree(control);
    }
}

// The press comes without a modifier and the moves with one, which Drag cannot do because it
// passes the same modifiers throughout.
TEST(SingleSelection, PressingAModifierDuringAStreamDragKeepsTheStream)
{
    for (const ModifierCase& c : RectangleModifiers) {
        SCOPED_TRACE(c.name);
        ShownControl control;
        control.Mouse(QEvent::MouseButtonPress, Offset(1, 2), Qt::LeftButton, Qt::NoModifier);
        control.Mouse(QEvent::MouseMove, Offset(2, 4), Qt::LeftButton, c.modifiers);
        control.Mouse(QEvent::MouseMove, Offset(3, 5), Qt::LeftButton, c.modifiers);
        control.Mouse(QEvent::MouseButtonRelease, Offset(3, 5), Qt::NoButton, c.modifiers);
        EXPECT_EQ(control.SelectionMode(), QsciScintillaBase::SC_SEL_STREAM);
        EXPECT_EQ(control.Selections(), 1);
        ExpectCopyAndCutAgree(control);
    }
}

// Two steps down and three right would stretch a rectangle from (1, 2) to (3, 5); End and PageDown
// would extend it further.
TEST(SingleSelection, AltShiftWithTheCaretKeysSelectsNoRectangle)
{
    ShownControl control;
    control.SetSel(Offset(1, 2), Offset(1, 2));
    control.setFocus();
    for (Qt::Key key : { Qt::Key_Down, Qt::Key_Down, Qt::Key_Right, Qt::Key_Right, Qt::Key_Right,
             Qt::Key_End, Qt::Key_PageDown })
        QTest::keyClick(&control, key, Qt::AltModifier | Qt::ShiftModifier);
    EXPECT_EQ(control.SelectionMode(), QsciScintillaBase::SC_SEL_STREAM);
    EXPECT_EQ(control.Selections(), 1);
    EXPECT_EQ(control.GetSelText(), "") << "the rectangle's keys select nothing";
    ExpectCopyAndCutAgree(control);
}

TEST(SingleSelection, CtrlClickAddsNoSecondSelection)
{
    ShownControl control;
    // Starts from a selection that is not empty, so an added one would raise the count to 2 and a
    // kept one would show in the start and end below.
    control.SetSel(Offset(0, 1), Offset(0, 4));
    control.Mouse(QEvent::MouseButtonPress, Offset(2, 3), Qt::LeftButton, Qt::ControlModifier);
    control.Mouse(QEvent::MouseButtonRelease, Offset(2, 3), Qt::NoButton, Qt::ControlModifier);
    EXPECT_EQ(control.Selections(), 1);
    EXPECT_EQ(control.SelectionMode(), QsciScintillaBase::SC_SEL_STREAM);
    long start = 0;
    long end = 0;
    control.GetSel(start, end);
    EXPECT_EQ(start, Offset(2, 3)) << "the click places the caret, as a plain click does";
    EXPECT_EQ(end, Offset(2, 3));
}

// Shift has to keep its usual meaning: the anchor stays at 1 and the caret goes to 27, so 26 bytes
// are selected.
TEST(SingleSelection, ShiftClickStillExtendsTheSelection)
{
    ShownControl control;
    control.SetSel(Offset(0, 1), Offset(0, 1));
    control.Mouse(QEvent::MouseButtonPress, Offset(2, 3), Qt::LeftButton, Qt::ShiftModifier);
    control.Mouse(QEvent::MouseButtonRelease, Offset(2, 3), Qt::NoButton, Qt::ShiftModifier);
    EXPECT_EQ(control.GetSelText(), Block.substr(Offset(0, 1), Offset(2, 3) - Offset(0, 1)));
}
