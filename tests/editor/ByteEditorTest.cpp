#include <QAccessible>
#include <QApplication>
#include <QClipboard>
#include <QMimeData>
#include <QTest>
#include <gtest/gtest.h>

#include "core/CharFormat.h"
#include "editor/ByteEditor.h"
#include "tests/support/AllBytes.h"
#include "tests/support/ClipboardBytes.h"
#include "ui/MainWindow.h"

namespace {
std::string Text(const ByteEditor& control)
{
    return control.GetTextRange(0, control.GetTextLength());
}

long Style(const ByteEditor& control, unsigned int message, unsigned long style)
{
    return control.SendScintilla(message, style);
}
} // namespace

TEST(RichEditCtrl, HoldsEveryByteValueAndGivesItBackByRange)
{
    ByteEditor control;
    const std::string bytes = AllBytes() + AllBytes();
    control.SetWindowText(bytes);
    EXPECT_EQ(control.GetTextLength(), 512);
    EXPECT_EQ(Text(control), bytes);
    EXPECT_EQ(control.GetTextRange(10, 20), bytes.substr(10, 10));
    EXPECT_EQ(control.GetTextRange(500, 9999), bytes.substr(500))
        << "a range is clipped to the text";
    control.SetSel(250, 260);
    EXPECT_EQ(control.GetSelText(), bytes.substr(250, 10));
}

TEST(RichEditCtrl, CountsCrAndLfApartAndKeepsMixedLineEnds)
{
    // Lines: "a\r\n" 0-3, "b\r" 3-5, "c\n" 5-7, "d" 7-8.
    ByteEditor control;
    const std::string text("a\r\nb\rc\nd");
    control.SetWindowText(text);
    EXPECT_EQ(control.GetTextLength(), 8);
    EXPECT_EQ(Text(control), text);
    EXPECT_EQ(control.GetLineCount(), 4);
    struct Case {
        long offset;
        int line;
    } cases[] = { { 0, 0 }, { 1, 0 }, { 2, 0 }, { 3, 1 }, { 4, 1 }, { 5, 2 }, { 6, 2 }, { 7, 3 },
        { 8, 3 } };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.offset);
        EXPECT_EQ(control.LineFromChar(c.offset), c.line);
    }
    EXPECT_EQ(control.LineIndex(0), 0);
    EXPECT_EQ(control.LineIndex(1), 3);
    EXPECT_EQ(control.LineIndex(2), 5);
    EXPECT_EQ(control.LineIndex(3), 7);
    EXPECT_EQ(control.LineIndex(4), -1) << "beyond the last line";
    control.SetSel(6, 6);
    EXPECT_EQ(control.LineFromChar(-1), 2) << "-1 is the caret's line";
    EXPECT_EQ(control.LineIndex(-1), 5);
}

TEST(RichEditCtrl, EmptyTextHasOneLine)
{
    ByteEditor control;
    EXPECT_EQ(control.GetTextLength(), 0);
    EXPECT_EQ(control.GetLineCount(), 1);
    EXPECT_EQ(control.LineIndex(0), 0);
}

TEST(RichEditCtrl, SelectionEndOfMinusOneMeansEndOfText)
{
    ByteEditor control;
    control.SetWindowText("hello");
    control.SetSel(1, -1);
    long start = 0;
    long end = 0;
    control.GetSel(start, end);
    EXPECT_EQ(start, 1);
    EXPECT_EQ(end, 5);
}

TEST(RichEditCtrl, ReplacingTheTextIsOneUndoableStepAndAnIdenticalTextChangesNothing)
{
    ByteEditor control;
    control.SetWindowText("first");
    control.EmptyUndoBuffer();
    control.SetSel(2, 3);
    control.SetWindowText("first");
    long start = 0;
    long end = 0;
    control.GetSel(start, end);
    EXPECT_EQ(start, 2) << "an identical text leaves the selection";
    EXPECT_FALSE(control.CanUndo());

    control.SetWindowText(std::string("sec\0nd", 6));
    EXPECT_EQ(Text(control), std::string("sec\0nd", 6));
    control.GetSel(start, end);
    EXPECT_EQ(start, 0);
    EXPECT_EQ(end, 0);
    ASSERT_TRUE(control.CanUndo());
    control.undo();
    EXPECT_EQ(Text(control), "first");
}

TEST(RichEditCtrl, EnterTypesCrLf)
{
    ByteEditor control;
    control.SetWindowText("ab");
    control.SetSel(1, 1);
    QTest::keyClick(&control, Qt::Key_Return);
    EXPECT_EQ(Text(control), "a\r\nb");
}

TEST(RichEditCtrl, PasteInsertsTheClipboardBytesAsTheyAre)
{
    struct Case {
        const char* name;
        std::string clipboard;
    } cases[] = {
        { "lone LF", "x\ny" },
        { "lone CR", "x\ry" },
        { "CR LF", "x\r\ny" },
        { "mixed", "1\r2\n3\r\n4\n\r5" },
        { "NUL", std::string("a\0b", 3) },
        { "high bytes", "\xBA\xFF\x80\x9F" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ByteEditor control;
        control.SetWindowText("[SEL]");
        control.EmptyUndoBuffer();
        control.SetSel(1, 4);
        SetClipboardBytes(c.clipboard);
        control.Paste();
        EXPECT_EQ(Text(control), "[" + c.clipboard + "]");
        long start = 0;
        long end = 0;
        control.GetSel(start, end);
        EXPECT_EQ(start, static_cast<long>(1 + c.clipboard.size()))
            << "caret after the pasted text";
        control.undo();
        EXPECT_EQ(Text(control), "[SEL]") << "one undo takes the whole paste back";
    }
}

TEST(RichEditCtrl, PasteOfCharactersBeyondLatin1SaysHowManyBecameQuestionMarks)
{
    struct Case {
        const char* name;
        QString clipboard;
        std::string inserted;
        std::string pane; // what the message pane shows afterwards
    } cases[] = {
        { "Latin-1 only", QString::fromLatin1("caf\xE9 \xFF"), "caf\xE9 \xFF", "(before)" },
        { "one euro sign", QStringLiteral("5 \u20AC"), "5 ?",
            "Pasted: 1 character beyond Latin-1 became \"?\"." },
        { "three ideographs among Latin-1", QStringLiteral("\u00E9\u65E5\u672C\u8A9E\u00E9"),
            "\xE9???\xE9", "Pasted: 3 characters beyond Latin-1 became \"?\"." },
        { "outside the basic plane: one character, one ?", QStringLiteral("a\U0001F600b"), "a?b",
            "Pasted: 1 character beyond Latin-1 became \"?\"." },
        { "two such characters side by side", QStringLiteral("\U0001F600\U0001F601"), "??",
            "Pasted: 2 characters beyond Latin-1 became \"?\"." },
        { "half of a pair alone", QString(QChar(0xD83D)) + QStringLiteral("x"), "?x",
            "Pasted: 1 character beyond Latin-1 became \"?\"." },
        { "a question mark of its own is not counted", QStringLiteral("?\u2014?"), "???",
            "Pasted: 1 character beyond Latin-1 became \"?\"." },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MainWindow frame;
        ByteEditor control(frame);
        control.SetWindowText("[]");
        control.SetSel(1, 1);
        frame.ShowStatusText("(before)");
        QApplication::clipboard()->setText(c.clipboard);
        control.Paste();
        EXPECT_EQ(Text(control), "[" + c.inserted + "]");
        EXPECT_EQ(frame.StatusText(), c.pane);
    }
}

TEST(RichEditCtrl, PasteCutAtTheTextLimitCountsOnlyWhatWasInserted)
{
    MainWindow frame;
    ByteEditor control(frame);
    control.LimitText(4);
    frame.ShowStatusText("(before)");
    QApplication::clipboard()->setText(QStringLiteral("\u20ACx\u20AC\u20AC\u20AC"));
    control.Paste();
    EXPECT_EQ(Text(control), "?x??");
    EXPECT_EQ(frame.StatusText(), "Pasted: 3 characters beyond Latin-1 became \"?\".");

    control.SetWindowText("1234");
    control.SetSel(4, 4);
    frame.ShowStatusText("(before)");
    control.Paste();
    EXPECT_EQ(Text(control), "1234");
    EXPECT_EQ(frame.StatusText(), "(before)") << "nothing pasted, nothing to say";
}

TEST(RichEditCtrl, ClipboardKeysKeepBytesWhole)
{
    // Copy, cut and paste by key: every byte, NUL and lone line ends included.
    ByteEditor control;
    const std::string bytes = AllBytes();
    control.SetWindowText(bytes);
    control.SetSel(0, -1);
    QTest::keyClick(&control, Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(ClipboardBytes(), bytes);
    QTest::keyClick(&control, Qt::Key_X, Qt::ControlModifier);
    EXPECT_EQ(control.GetTextLength(), 0);
    QTest::keyClick(&control, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(Text(control), bytes);
    QTest::keyClick(&control, Qt::Key_Insert, Qt::ShiftModifier);
    EXPECT_EQ(Text(control), bytes + bytes);
}

TEST(RichEditCtrl, TypingAndPastingStopAtTheTextLimit)
{
    ByteEditor control;
    control.LimitText(10);
    control.SetWindowText("12345678");
    control.SetSel(8, 8);
    QTest::keyClicks(&control, "abc");
    EXPECT_EQ(Text(control), "12345678ab");

    control.SetWindowText("123456789");
    control.SetSel(9, 9);
    SetClipboardBytes("xyz");
    control.Paste();
    EXPECT_EQ(Text(control), "123456789x") << "a paste is cut at the limit";

    control.SetWindowText("123456789");
    control.SetSel(9, 9);
    QTest::keyClick(&control, Qt::Key_Return);
    EXPECT_EQ(Text(control), "123456789") << "never half a line end";

    control.SetWindowText("12345678");
    control.SetSel(0, 4);
    SetClipboardBytes("abcdef");
    control.Paste();
    EXPECT_EQ(Text(control), "abcdef5678") << "the replaced selection makes room";
}

TEST(RichEditCtrl, TextSetByTheProgramIsNeverCutByTheLimit)
{
    ByteEditor control;
    control.LimitText(4);
    control.SetWindowText("123456789");
    EXPECT_EQ(Text(control), "123456789");
    control.SendScintilla(QsciScintillaBase::SCI_APPENDTEXT, 3UL, "abc");
    EXPECT_EQ(Text(control), "123456789abc");
}

TEST(RichEditCtrl, DefaultCharFormatAndBackgroundApplyToAllText)
{
    ByteEditor control;
    control.SetWindowText("text");
    control.SetDefaultCharFormat({ "Courier", 144, 0x00EB00, true, true });
    control.SetBackgroundColor(0x123456);
    for (unsigned long style :
        { static_cast<unsigned long>(QsciScintillaBase::STYLE_DEFAULT), 0UL }) {
        SCOPED_TRACE(style);
        EXPECT_EQ(Style(control, QsciScintillaBase::SCI_STYLEGETSIZEFRACTIONAL, style), 720)
            << "7.2 points";
        EXPECT_EQ(Style(control, QsciScintillaBase::SCI_STYLEGETFORE, style), 0x00EB00);
        EXPECT_EQ(Style(control, QsciScintillaBase::SCI_STYLEGETBACK, style), 0x123456);
        EXPECT_EQ(Style(control, QsciScintillaBase::SCI_STYLEGETBOLD, style), 1);
        EXPECT_EQ(Style(control, QsciScintillaBase::SCI_STYLEGETITALIC, style), 1);
        char face[64] = {};
        control.SendScintilla(QsciScintillaBase::SCI_STYLEGETFONT, style, face);
        EXPECT_STREQ(face, "Courier");
    }
    EXPECT_EQ(control.SendScintilla(QsciScintillaBase::SCI_GETCARETFORE), 0x00EB00)
        << "caret drawn in the text colour";
}

TEST(RichEditCtrl, LineScrollMovesTheFirstVisibleLineAndStopsAtTheEnds)
{
    ByteEditor control;
    std::string text;
    for (int i = 0; i < 200; ++i)
        text += "line\r\n";
    control.SetWindowText(text);
    control.resize(300, 200);
    control.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&control));
    EXPECT_EQ(control.GetFirstVisibleLine(), 0);
    control.LineScroll(5);
    EXPECT_EQ(control.GetFirstVisibleLine(), 5);
    control.LineScroll(-100);
    EXPECT_EQ(control.GetFirstVisibleLine(), 0);
    control.LineScroll(100000);
    const int last = control.GetFirstVisibleLine();
    EXPECT_GT(last, 150);
    EXPECT_LT(last, control.GetLineCount());
}

TEST(RichEditCtrl, WordWrapIsOffAndReadsDoNotMoveTheSelection)
{
    ByteEditor control;
    EXPECT_EQ(
        control.SendScintilla(QsciScintillaBase::SCI_GETWRAPMODE), QsciScintillaBase::SC_WRAP_NONE);
    EXPECT_EQ(
        control.SendScintilla(QsciScintillaBase::SCI_GETEOLMODE), QsciScintillaBase::SC_EOL_CRLF);
    control.SetWindowText("0123456789");
    control.SetSel(7, 3);
    (void)control.GetTextRange(0, 10);
    EXPECT_EQ(control.SendScintilla(QsciScintillaBase::SCI_GETANCHOR), 7);
    EXPECT_EQ(control.SendScintilla(QsciScintillaBase::SCI_GETCURRENTPOS), 3);
}

TEST(RichEditCtrl, ScreenReadersSeeTheTextAndTheSelection)
{
    ByteEditor control;
    control.SetWindowText("ab\r\ncd\r\n");
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(&control);
    ASSERT_NE(accessible, nullptr);
    QAccessibleTextInterface* text = accessible->textInterface();
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->characterCount(), 8);
    EXPECT_EQ(text->text(0, 8), "ab\r\ncd\r\n");
    control.SetSel(1, 5);
    int a = -7, b = -7;
    text->selection(0, &a, &b);
    EXPECT_EQ(text->selectionCount(), 1);
    EXPECT_EQ(a, 1);
    EXPECT_EQ(b, 5);
    control.SetWindowText("\xE9t\xE9\r\n");
    EXPECT_EQ(text->text(0, 5), QString::fromLatin1("\xE9t\xE9\r\n"));
}
