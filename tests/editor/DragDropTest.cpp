/*
 * Checks byte for byte what a text control does when data is dropped on it or dragged out of it.
 * The drags are simulated: a subclass turns a text offset into a viewport point, sends the enter
 * and drop events there and returns the action the control accepted. Data comes either as plain
 * text, as another program would offer it, or as the mime data the control makes from its own
 * selection, and the expected action depends on which it is. Tests set up text and selection
 * first, then compare the resulting text, selection, undo state or status text.
 */
#include <QApplication>
#include <QDropEvent>
#include <QMimeData>
#include <QTest>
#include <algorithm>
#include <gtest/gtest.h>
#include <memory>

#include "editor/ByteEditor.h"
#include "tests/support/AllBytes.h"
#include "ui/MainWindow.h"

namespace {
using namespace std::string_literals;

// The control with QScintilla's side of a drag exposed: the data it has made when a drag
// starts, from the selection as a C string with NUL bytes turned into spaces.
class DragControl : public ByteEditor {
public:
    explicit DragControl(StatusSink& status = NoStatusSink())
        : ByteEditor(status)
    {
        // PointOf asks the control for pixel positions, so the control gets a size and is shown
        // before a test drops anything.
        resize(600, 400);
        show();
    }

    // Turning NULs into spaces keeps QByteArray, which reads a C string here, from stopping at the
    // first one, but the NULs themselves are lost: a, NUL, b is passed on as "a b". A test that
    // expects the NUL back therefore requires toMimeData to take the bytes from the selection and
    // not from its argument. The caller owns the result.
    std::unique_ptr<QMimeData> StartDragData() const
    {
        std::string damaged = GetSelText();
        std::replace(damaged.begin(), damaged.end(), '\0', ' ');
        return std::unique_ptr<QMimeData>(toMimeData(QByteArray(damaged.c_str()), false));
    }

    std::string Text() const { return GetTextRange(0, GetTextLength()); }

    // The point lies half a pixel right of the character's left edge and half a line down, so it
    // falls within the line of the offset and not on the border between two lines. Both messages
    // take the position as their second argument and ignore the first.
    QPointF PointOf(long offset) const
    {
        const auto at = static_cast<unsigned long>(offset);
        const long x = SendScintilla(SCI_POINTXFROMPOSITION, 0UL, static_cast<long>(at));
        const long y = SendScintilla(SCI_POINTYFROMPOSITION, 0UL, static_cast<long>(at));
        const long height = SendScintilla(SCI_TEXTHEIGHT, 0UL);
        return QPointF(static_cast<double>(x) + 0.5, static_cast<double>(y + height / 2));
    }

    // Drops data at an offset as the window system would; gives the accepted action, or
    // IgnoreAction for a refused drop.
    Qt::DropAction Drop(const QMimeData& data, long offset, Qt::DropActions actions,
        Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        // The drag enters first: that shows the drop caret and makes the viewport the target.
        QDragEnterEvent enter(PointOf(offset).toPoint(), actions, &data, Qt::LeftButton, modifiers);
        QApplication::sendEvent(viewport(), &enter);
        // The enter event must be accepted exactly when the control can be written to. The drop is
        // sent in either case, so a read-only control has to refuse the drop itself as well.
        EXPECT_EQ(enter.isAccepted(), !isReadOnly());
        QDropEvent drop(PointOf(offset), actions, &data, Qt::LeftButton, modifiers);
        QApplication::sendEvent(viewport(), &drop);
        return drop.isAccepted() ? drop.dropAction() : Qt::IgnoreAction;
    }
};

// Latin-1 maps each byte to the character of the same number, so all 256 values survive the way
// through QString. The explicit size keeps NULs, at which a C string would end.
std::unique_ptr<QMimeData> ClipboardLikeData(const std::string& bytes)
{
    auto mime = std::make_unique<QMimeData>();
    mime->setText(QString::fromLatin1(bytes.data(), static_cast<qsizetype>(bytes.size())));
    return mime;
}

long SelStart(const ByteEditor& control)
{
    long start = 0;
    long end = 0;
    control.GetSel(start, end);
    return start;
}

long SelEnd(const ByteEditor& control)
{
    long start = 0;
    long end = 0;
    control.GetSel(start, end);
    return end;
}
} // namespace

TEST(DragDrop, DropFromElsewhereInsertsTheBytesAsTheyAreAndSelectsThem)
{
    struct Case {
        const char* name;
        // Bytes that hold a NUL are written with the s suffix, because a plain literal converted
        // to a string would end there.
        std::string bytes;
    } cases[] = {
        { "mixed line ends", "a\nb\rc\r\n" },
        { "lone CR", "\r" },
        { "lone LF", "\n" },
        { "NUL inside", "x\0y\0"s },
        { "high half", "\x80\xA0\xFE\xFF" },
        { "every byte", AllBytes() },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DragControl control;
        control.SetWindowText("0123456789");
        control.SetSel(1, 3); // a selection elsewhere is not what is dropped
        const auto data = ClipboardLikeData(c.bytes);
        // With both actions offered and no modifier key, data from elsewhere is copied, though the
        // same call with the control's own data moves it. For the first case, 7 bytes dropped at 5
        // must end up selected from 5 to 12.
        EXPECT_EQ(control.Drop(*data, 5, Qt::MoveAction | Qt::CopyAction), Qt::CopyAction)
            << "the proposed action stands";
        EXPECT_EQ(control.Text(), "01234" + c.bytes + "56789");
        EXPECT_EQ(SelStart(control), 5);
        EXPECT_EQ(SelEnd(control), 5 + static_cast<long>(c.bytes.size()));
        control.undo();
        EXPECT_EQ(control.Text(), "0123456789") << "one undo takes the drop back";
    }
}

// The frame serves as the control's status sink, so what the drop reports can be read back from
// it. Of the three characters dropped, two lie beyond U+00FF and are counted; the "b" between them
// is kept.
TEST(DragDrop, DropOfCharactersBeyondLatin1SaysHowManyBecameQuestionMarks)
{
    MainWindow frame;
    DragControl control(frame);
    control.SetWindowText("<>");
    frame.ShowStatusText("(before)");
    QMimeData data;
    data.setText(QStringLiteral("\u0100b\u0101"));
    EXPECT_EQ(control.Drop(data, 1, Qt::CopyAction), Qt::CopyAction);
    EXPECT_EQ(control.Text(), "<?b?>");
    EXPECT_EQ(frame.StatusText(), "Dropped: 2 characters beyond Latin-1 became \"?\".");

    // A known text is put back first, so that a drop that says nothing can be told from one that
    // repeats the earlier message.
    frame.ShowStatusText("(before)");
    data.setText(QString::fromLatin1("\xE9"));
    EXPECT_EQ(control.Drop(data, 0, Qt::CopyAction), Qt::CopyAction);
    EXPECT_EQ(control.Text(), "\xE9<?b?>");
    EXPECT_EQ(frame.StatusText(), "(before)") << "Latin-1 only: nothing to say";
}

TEST(DragDrop, ReadOnlyControlRefusesDrops)
{
    DragControl control;
    control.SetWindowText("abc");
    control.setReadOnly(true);
    const auto data = ClipboardLikeData("x");
    EXPECT_EQ(control.Drop(*data, 1, Qt::CopyAction), Qt::IgnoreAction);
    EXPECT_EQ(control.Text(), "abc");
}

TEST(DragDrop, DragStartCarriesTheSelectedBytesWhole)
{
    DragControl control;
    const std::string text = "<a\0b\r\nc\rd\n\x80\xFF>"s;
    control.SetWindowText(text);
    // The text has 13 bytes, and the selection from 1 to 12 leaves out the angle brackets. The 11
    // bytes between them include a NUL, which must come back as a NUL although StartDragData
    // passes on a space.
    control.SetSel(1, static_cast<long>(text.size()) - 1);
    const auto data = control.StartDragData();
    EXPECT_EQ(data->text().toLatin1().toStdString(), text.substr(1, text.size() - 2));
}

TEST(DragDrop, MovingTheSelectionWithinTheControlKeepsItsBytesAndMovesItOnce)
{
    // "[" and "]" stand either side of the dragged bytes, which start at 3 and end at 14.
    const std::string moved = "x\r\ny\n\0z\r\x80\xFF|"s;
    const std::string text = "AB[" + moved + "]CD";
    const long start = 3;
    const long end = start + static_cast<long>(moved.size());
    // Dropping at 17, the end, lands the bytes at 6 once the 11 dragged ones before the target are
    // gone. The two edges of the selection, 3 and 14, count as valid targets that leave the text
    // as it was, unlike a point strictly inside it.
    struct Case {
        const char* name;
        long dropAt;
        std::string expected;
    } cases[] = {
        { "to the end", static_cast<long>(text.size()), "AB[]CD" + moved },
        { "to the start", 0, moved + "AB[]CD" },
        { "onto its own end", end, text },
        { "onto its own start", start, text },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DragControl control;
        control.SetWindowText(text);
        // With the history emptied after loading, CanUndo being false after one undo proves that
        // removal and insertion form a single step.
        control.EmptyUndoBuffer();
        control.SetSel(start, end);
        const auto data = control.StartDragData();
        // No drag loop runs here, so the old bytes must be removed by the handling of the drop
        // itself.
        EXPECT_EQ(control.Drop(*data, c.dropAt, Qt::MoveAction | Qt::CopyAction), Qt::MoveAction);
        EXPECT_EQ(control.Text(), c.expected);
        EXPECT_EQ(control.GetSelText(), moved) << "the moved bytes stay selected";
        control.undo();
        EXPECT_EQ(control.Text(), text) << "one undo puts them back";
        EXPECT_FALSE(control.CanUndo());
    }
}

// Offset 4 lies strictly inside the selection from 1 to 7, so a move has nowhere to go. It is
// refused without leaving an undo step, and the selection stays.
TEST(DragDrop, DropIntoTheDraggedSelectionChangesNothing)
{
    DragControl control;
    control.SetWindowText("ab\r\ncd\nef");
    control.EmptyUndoBuffer();
    control.SetSel(1, 7);
    const auto data = control.StartDragData();
    EXPECT_EQ(control.Drop(*data, 4, Qt::MoveAction | Qt::CopyAction), Qt::IgnoreAction);
    EXPECT_EQ(control.Text(), "ab\r\ncd\nef");
    EXPECT_EQ(control.GetSelText(), "b\r\ncd\n");
    EXPECT_FALSE(control.CanUndo());
}

TEST(DragDrop, ControlHeldCopiesWithinTheControl)
{
    DragControl control;
    control.SetWindowText("ab\0c"s + "--");
    control.SetSel(0, 4);
    const auto data = control.StartDragData();
    // The four bytes go in between "ab" and the NUL, and the original stays: "ab", then the copy,
    // then the NUL, "c" and the dashes.
    EXPECT_EQ(control.Drop(*data, 2, Qt::MoveAction | Qt::CopyAction, Qt::ControlModifier),
        Qt::CopyAction)
        << "a copy may land inside the selection it copies";
    EXPECT_EQ(control.Text(), "abab\0c\0c--"s);
}

// The limit is 10 bytes. Nine plus "xyz" leaves room for "x" alone. Eight plus "a", CR, LF, "b"
// has room for two, but that would part CR from LF, so just "a" goes in. Seven plus three fits
// exactly and stays a move.
TEST(DragDrop, DropPastTheTextLimitIsCutAsPasteCuts)
{
    struct Case {
        const char* name;
        std::string text;
        std::string dropped;
        std::string expected;
    } cases[] = {
        { "cut at the limit", "123456789", "xyz", "123456789x" },
        { "never between CR and LF", "12345678", "a\r\nb", "12345678a" },
        { "fits whole", "1234567", "\0\r\n"s, "1234567\0\r\n"s },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DragControl control;
        control.LimitText(10);
        control.SetWindowText(c.text);
        const auto data = ClipboardLikeData(c.dropped);
        // Shift asks the source to move: a cut drop makes it a copy instead.
        const Qt::DropAction action = control.Drop(*data, static_cast<long>(c.text.size()),
            Qt::MoveAction | Qt::CopyAction, Qt::ShiftModifier);
        EXPECT_EQ(control.Text(), c.expected);
        // The bytes that arrived are compared with the bytes dropped: in the first case 10 - 9 = 1
        // is less than 3, so Copy is expected, and a source that deletes after a move keeps its
        // text.
        EXPECT_EQ(action,
            c.expected.size() - c.text.size() < c.dropped.size() ? Qt::CopyAction : Qt::MoveAction)
            << "a cut drop leaves the source its text";
    }
}

TEST(DragDrop, MoveThatCannotStayWholeWithinTheLimitIsRefused)
{
    // Text set by the program may pass the limit; moving part of it would then be cut.
    DragControl control;
    // The limit does not hold back SetWindowText, so nine bytes stand in a control limited to
    // four. Taking out the three selected would still leave six, with no room to put them back.
    control.LimitText(4);
    control.SetWindowText("123456789");
    control.SetSel(0, 3);
    const auto data = control.StartDragData();
    EXPECT_EQ(control.Drop(*data, 9, Qt::MoveAction | Qt::CopyAction), Qt::IgnoreAction);
    EXPECT_EQ(control.Text(), "123456789");
}
