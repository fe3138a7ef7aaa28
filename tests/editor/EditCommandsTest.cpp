/*
 * Tests the edit commands of an editor view: undo, clipboard, select all, find and replace, and
 * the keys that stand for them. Some tests call the view's command handlers directly and press
 * buttons in the dialog it opens; others run the search code on a control alone; the fixture's
 * tests send real key events to a window inside an active frame and record which commands were
 * triggered. The clipboard and the last search outlive a single test, so tests that depend on them
 * set them first. Offsets count bytes, and texts often hold NULs, lone CRs or high bytes to show
 * that nothing is converted on the way.
 */
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QLineEdit>
#include <QMdiArea>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <gtest/gtest.h>

#include "editor/FindReplaceDialog.h"
#include "editor/TextFinder.h"
#include "resources/CommandIds.h"
#include "tests/support/ClipboardBytes.h"
#include "tests/support/CommandPrinting.h"
#include "tests/support/EditorTestSupport.h"
#include "ui/CommandActions.h"
#include "ui/DocumentWindow.h"

namespace {
// The return value of OnUpdateCommand, which must be true here, is separate from the enabled flag:
// a command can be handled by the view and still be disabled.
bool Enabled(EditorView& view, Cmd id)
{
    CommandState state;
    EXPECT_TRUE(view.OnUpdateCommand(id, state)) << id;
    return state.enabled;
}

// Equal start and end mean a caret with nothing selected.
std::pair<long, long> Selection(ByteEditor& control)
{
    long start = 0;
    long end = 0;
    control.GetSel(start, end);
    return { start, end };
}

// The dialog is looked up among the view's children once the command has run. It may come back
// null after a failed expectation, so callers assert on it before they use it.
FindReplaceDialog* OpenDialog(EditorWindow& window, Cmd command)
{
    EXPECT_TRUE(window.view.OnCommand(command));
    auto* dialog = window.view.findChild<FindReplaceDialog*>();
    EXPECT_NE(dialog, nullptr);
    EXPECT_TRUE(dialog && dialog->isVisible());
    return dialog;
}

// A failed ASSERT leaves just this helper, and the calling test runs on. The enabled check matters
// because click() on a disabled button does nothing, which would otherwise show up later as a
// puzzling mismatch.
void Press(QDialog* dialog, const char* name)
{
    auto* button = dialog->findChild<QPushButton*>(QString::fromLatin1(name));
    ASSERT_NE(button, nullptr) << name;
    ASSERT_TRUE(button->isEnabled()) << name;
    button->click();
}

// Replaces the whole content of the field, so a second call does not add to the first.
void Type(QDialog* dialog, const char* name, const char* text)
{
    auto* edit = dialog->findChild<QLineEdit*>(QString::fromLatin1(name));
    ASSERT_NE(edit, nullptr) << name;
    edit->setText(QString::fromLatin1(text));
}

// An editor window inside a real, active frame with the focus in its text, as the user has
// it: keys meet the frame's accelerators and every command they stand for takes the route.
class EditKeysInAFrame : public ::testing::Test {
protected:
    void SetUp() override
    {
        auto* document = NewWindowDocument(frame);
        view = new EditorView(document, AppSettings, frame);
        auto* child = new DocumentWindow(view, view, document);
        // Parenting the document to the child window ties its life to that window, which shows it.
        document->setParent(child);
        frame.AddChildFrame(child);
        view->OnInitialUpdate();
        document->OnNewDocument();
        child->show();
        frame.show();
        frame.mdiArea()->setActiveSubWindow(child);
        QApplication::setActiveWindow(&frame);
        // Focus and shortcuts depend on the frame being the active window, so activation is waited
        // for before the focus is set, and the focus before any key is sent. Without either the
        // set-up stops, as the key tests would mean nothing.
        ASSERT_TRUE(QTest::qWaitForWindowActive(&frame));
        control().setFocus();
        ASSERT_TRUE(QTest::qWaitFor([this] { return control().hasFocus(); }));
        auto* actions = frame.findChild<CommandActions*>();
        ASSERT_NE(actions, nullptr);
        // Connected last, so the record starts empty once the window is ready.
        QObject::connect(actions, &CommandActions::commandTriggered, &frame,
            [this](Cmd id) { routed.push_back(id); });
    }

    void Key(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QTest::keyClick(&control(), key, modifiers);
    }
    ByteEditor& control() { return view->GetRichEditCtrl(); }
    std::string Text() { return control().GetTextRange(0, control().GetTextLength()); }

    MainWindow frame;
    EditorView* view = nullptr;
    // Commands in the order they were triggered. It grows over a whole test, so tests clear it
    // before the keys they want to look at alone.
    std::vector<Cmd> routed;
};

// The length is given because the literal holds a NUL, at which the string would otherwise end
// after 8 bytes. CR is at 3, LF at 7, NUL at 8, and "three" runs from 9 to 14.
const std::string kMixed("one\rtwo\n\0three", 14);
} // namespace

TEST(EditCommands, StateFollowsSelectionClipboardAndUndo)
{
    EditorWindow window;
    // The clipboard is shared by the whole process, so what an earlier test left there would
    // enable Paste.
    QApplication::clipboard()->clear();
    EXPECT_FALSE(Enabled(window.view, Cmd::EditUndo));
    EXPECT_FALSE(Enabled(window.view, Cmd::EditRedo));
    EXPECT_FALSE(Enabled(window.view, Cmd::EditCut));
    EXPECT_FALSE(Enabled(window.view, Cmd::EditCopy));
    EXPECT_FALSE(Enabled(window.view, Cmd::EditPaste));
    // Typing gives Undo something to take back, and it leaves the text from which the selection
    // below is made.
    QTest::keyClicks(&window.control(), "typed");
    EXPECT_TRUE(Enabled(window.view, Cmd::EditUndo));
    window.control().SetSel(0, 2);
    EXPECT_TRUE(Enabled(window.view, Cmd::EditCut));
    EXPECT_TRUE(Enabled(window.view, Cmd::EditCopy));
    QApplication::clipboard()->setText(QStringLiteral("clip"));
    EXPECT_TRUE(Enabled(window.view, Cmd::EditPaste));
    EXPECT_TRUE(Enabled(window.view, Cmd::EditSelectAll));
    EXPECT_TRUE(Enabled(window.view, Cmd::EditFind));
}

TEST(EditCommands, UndoCutCopyPasteAndSelectAll)
{
    EditorWindow window;
    window.control().SetWindowText(std::string("one\rtwo\n\0three", 14));
    // Loading the text must not count as an undo step: the two undos below are to end at the
    // loaded text.
    window.control().EmptyUndoBuffer();
    EXPECT_TRUE(window.view.OnCommand(Cmd::EditSelectAll));
    EXPECT_EQ(Selection(window.control()), std::make_pair(0L, 14L));
    // Bytes 3 to 9 are CR, "two", LF and NUL. Cutting them leaves the 8 bytes of "onethree", so
    // the caret at 8 is at the end, and the paste brings the length back to 14.
    window.control().SetSel(3, 9);
    EXPECT_TRUE(window.view.OnCommand(Cmd::EditCopy));
    EXPECT_EQ(ClipboardBytes(), std::string("\rtwo\n\0", 6));
    EXPECT_TRUE(window.view.OnCommand(Cmd::EditCut));
    EXPECT_EQ(window.Text(), "onethree");
    window.control().SetSel(8, 8);
    EXPECT_TRUE(window.view.OnCommand(Cmd::EditPaste));
    EXPECT_EQ(window.Text(), std::string("onethree\rtwo\n\0", 14)) << "pasted byte for byte";
    EXPECT_TRUE(window.view.OnCommand(Cmd::EditUndo));
    EXPECT_EQ(window.Text(), "onethree");
    // Cut and paste are one step each: the first undo took back the paste, this one the cut. The
    // redos then replay them in their original order.
    EXPECT_TRUE(window.view.OnCommand(Cmd::EditUndo));
    EXPECT_EQ(window.Text(), std::string("one\rtwo\n\0three", 14));
    ASSERT_TRUE(Enabled(window.view, Cmd::EditRedo));
    EXPECT_TRUE(window.view.OnCommand(Cmd::EditRedo));
    EXPECT_EQ(window.Text(), "onethree") << "redo takes back the last undo";
    EXPECT_TRUE(window.view.OnCommand(Cmd::EditRedo));
    EXPECT_EQ(window.Text(), std::string("onethree\rtwo\n\0", 14));
    EXPECT_FALSE(Enabled(window.view, Cmd::EditRedo)) << "nothing left to redo";
}

TEST(EditCommands, PasteByCommandStopsAtTheTextLimit)
{
    EditorWindow window;
    // The text starts two bytes short of 5120000, the limit that holds here without being set. Of
    // the six characters pasted at the start, "ab" fit, and the "x" after them is the first byte
    // of the old text.
    window.control().SetWindowText(LinesOfText(5119998));
    window.control().SetSel(0, 0);
    QApplication::clipboard()->setText(QStringLiteral("abcdef"));
    EXPECT_TRUE(window.view.OnCommand(Cmd::EditPaste));
    EXPECT_EQ(window.control().GetTextLength(), 5120000);
    EXPECT_EQ(window.control().GetTextRange(0, 3), "abx");
    QTest::keyClick(&window.control(), Qt::Key_Z);
    EXPECT_EQ(window.control().GetTextLength(), 5120000) << "typing stops at the limit too";
}

TEST(EditCommands, FindNextSearchesTheBytesAsAsked)
{
    // Matches of "alpha" in any case start at 0, 11, 20 and 33, and "beta" stands at 6 and 27. The
    // literal is split after \xBA because the "a" that follows is a hex digit and would be read as
    // part of the escape.
    const std::string text = "Alpha beta alphabet ALPHA\r\nbeta \xBA"
                             "alpha";
    struct Case {
        const char* name;
        // The three flags are match case, whole word and search down, in that order.
        FindOptions options;
        long caret;
        long start; // -1: not found
    } cases[] = {
        { "down from the caret", { "alpha", "", false, false, true }, 1, 11 },
        { "match case", { "ALPHA", "", true, false, true }, 0, 20 },
        { "whole word skips alphabet", { "alpha", "", false, true, true }, 1, 20 },
        { "up from the caret", { "beta", "", false, false, false }, 15, 6 },
        { "wraps round the end", { "Alpha", "", true, false, true }, 10, 0 },
        { "wraps round the start going up", { "bet", "", false, false, false }, 3, 27 },
        { "high bytes",
            { "\xBA"
              "alpha",
                "", true, false, true },
            0, 32 },
        { "absent", { "gamma", "", false, false, true }, 0, -1 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ByteEditor control;
        control.SetWindowText(text);
        control.SetSel(c.caret, c.caret);
        // The finder needs just a control, without view or dialog. Going down from 1 for "alpha"
        // skips the match at 0 and finds 11; with whole word set, 11 is part of "alphabet" and 20
        // is found. Going up from 3 for "bet" finds nothing before the caret and wraps to the last
        // one, at 27.
        const bool found = TextFinder(control).FindNext(c.options);
        EXPECT_EQ(found, c.start >= 0);
        if (found)
            EXPECT_EQ(Selection(control),
                std::make_pair(c.start, c.start + static_cast<long>(c.options.findWhat.size())));
        else
            EXPECT_EQ(Selection(control), std::make_pair(c.caret, c.caret)) << "nothing moves";
    }
}

TEST(EditCommands, FindDialogFindsAndF3Repeats)
{
    // The last search is shared by all windows and kept between tests, so it is emptied to make
    // the result independent of the order in which tests run.
    LastFind() = {};
    EditorWindow window;
    window.control().SetWindowText("cat dog cat dog cat");
    MessageRecorder messages;
    FindReplaceDialog* dialog = OpenDialog(window, Cmd::EditFind);
    ASSERT_TRUE(dialog);
    EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Find"));
    Type(dialog, "findWhatEdit", "dog");
    Press(dialog, "findNextButton");
    EXPECT_EQ(Selection(window.control()), std::make_pair(4L, 7L));
    // The command repeats what the dialog searched for last and starts behind the current match,
    // so it goes from 4 to 12.
    EXPECT_TRUE(window.view.OnCommand(Cmd::EditRepeat));
    EXPECT_EQ(Selection(window.control()), std::make_pair(12L, 15L));
    dialog->findChild<QRadioButton*>(QStringLiteral("upRadio"))->click(); // up
    Press(dialog, "findNextButton");
    EXPECT_EQ(Selection(window.control()), std::make_pair(4L, 7L));
    EXPECT_TRUE(messages.requests.empty());

    // The direction is still up, but a search wraps round, so the message means that the whole
    // text has no match. The selection stays on the last one found.
    Type(dialog, "findWhatEdit", "bird");
    Press(dialog, "findNextButton");
    EXPECT_EQ(messages.Texts(), std::vector<std::string> { "Cannot find the string 'bird'." });
    EXPECT_EQ(Selection(window.control()), std::make_pair(4L, 7L));
}

TEST(EditCommands, FindNextWithoutASearchOpensFind)
{
    LastFind() = {};
    EditorWindow window;
    window.control().SetWindowText("a word here");
    window.control().SetSel(2, 6);
    // With no search to repeat, the command opens the dialog for finding, not for replacing, and
    // fills in the selected bytes 2 to 6.
    EXPECT_TRUE(window.view.OnCommand(Cmd::EditRepeat));
    auto* dialog = window.view.findChild<FindReplaceDialog*>();
    ASSERT_NE(dialog, nullptr);
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_TRUE(dialog->IsFindOnly());
    EXPECT_EQ(dialog->findChild<QLineEdit*>(QStringLiteral("findWhatEdit"))->text(),
        QStringLiteral("word"))
        << "the selection is offered";
}

TEST(EditCommands, ReplaceReplacesTheMatchAndFindsTheNext)
{
    LastFind() = {};
    EditorWindow window;
    window.control().SetWindowText("red\r\nRED\nred\rred");
    MessageRecorder messages;
    FindReplaceDialog* dialog = OpenDialog(window, Cmd::EditReplace);
    ASSERT_TRUE(dialog);
    EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Replace"));
    Type(dialog, "findWhatEdit", "red");
    Type(dialog, "replaceWithEdit", "blue");
    dialog->findChild<QCheckBox*>(QStringLiteral("matchCaseCheck"))->setChecked(true); // match case
    Press(dialog, "replaceButton"); // nothing selected yet: finds the first
    EXPECT_EQ(Selection(window.control()), std::make_pair(0L, 3L));
    // Now the selection is a match, so it is replaced and the next one selected. "blue" is one
    // byte longer than "red", which moves the third line's match from 9 to 10; "RED" at 6 is
    // passed over because case must match.
    Press(dialog, "replaceButton");
    EXPECT_EQ(window.Text(), "blue\r\nRED\nred\rred");
    EXPECT_EQ(Selection(window.control()), std::make_pair(10L, 13L)) << "case kept RED";
    Press(dialog, "replaceAllButton");
    EXPECT_EQ(window.Text(), "blue\r\nRED\nblue\rblue") << "line ends untouched";
    EXPECT_TRUE(messages.requests.empty());
    window.control().undo();
    EXPECT_EQ(window.Text(), "blue\r\nRED\nred\rred") << "Replace All is one undo step";
    // After the undo two matches are left. The first press replaces both without a message, and
    // the second finds none, so exactly one message is expected.
    Press(dialog, "replaceAllButton");
    Press(dialog, "replaceAllButton");
    EXPECT_EQ(messages.Texts(), std::vector<std::string> { "Cannot find the string 'red'." });
}

// Text that has been put in is not searched again: "ababab" with "ab" made "b" gives three
// replacements, and "a" made "aa" comes to an end after two. An empty replacement deletes the
// matches.
TEST(EditCommands, ReplaceAllReplacesEveryMatchAsAsked)
{
    struct Case {
        const char* name;
        FindOptions options;
        std::string text;
        std::string replaced;
        int count;
    } cases[] = {
        { "any case", { "pgm", "PROGRAM", false, false, true }, "PGM=A pgm=B\r\nPgm",
            "PROGRAM=A PROGRAM=B\r\nPROGRAM", 3 },
        { "match case", { "PGM", "X", true, false, true }, "PGM pgm PGM", "X pgm X", 2 },
        { "whole words only", { "DD", "XX", false, true, true }, "DD DDNAME //DD1 DD",
            "XX DDNAME //DD1 XX", 2 },
        { "adjacent matches", { "ab", "b", true, false, true }, "ababab", "bbb", 3 },
        { "the new text holds the old", { "a", "aa", true, false, true }, "a-a", "aa-aa", 2 },
        { "down to nothing", { "\r\n", "", true, false, true }, "a\r\nb\r\n", "ab", 2 },
        { "high bytes", { "\xBA", "|", true, false, true }, "A \xBA\xBA B", "A || B", 2 },
        { "absent", { "gamma", "x", false, false, true }, "alpha beta", "alpha beta", 0 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EditorWindow window;
        window.control().SetWindowText(c.text);
        // The case without a match makes no edit, so the undo below must find nothing to take
        // back; the history is emptied after loading for that reason.
        window.control().EmptyUndoBuffer();
        EXPECT_EQ(TextFinder(window.control()).ReplaceAll(c.options), c.count);
        EXPECT_EQ(window.Text(), c.replaced);
        window.control().undo();
        EXPECT_EQ(window.Text(), c.text) << "one undo step brings the text back";
    }
}

TEST(EditCommands, ReplaceAllThatWouldPassTheTextLimitReplacesNothingAndSaysSo)
{
    // A text past the limit could not be read back whole: typing and paste stop at it, and so
    // does Replace All, leaving the text as it was.
    LastFind() = {};
    EditorWindow window;
    window.control().LimitText(20);
    window.control().SetWindowText("a a a a\r\n"); // 9 bytes
    // The flag is cleared after loading, so a refused Replace All that still touched the document
    // would show.
    window.doc.SetModifiedFlag(false);
    MessageRecorder messages;
    FindReplaceDialog* dialog = OpenDialog(window, Cmd::EditReplace);
    ASSERT_TRUE(dialog);
    Type(dialog, "findWhatEdit", "a");
    Type(dialog, "replaceWithEdit", "abcd"); // 4 matches, 3 bytes more each: 21 bytes
    Press(dialog, "replaceAllButton");
    EXPECT_EQ(window.Text(), "a a a a\r\n");
    EXPECT_FALSE(window.doc.IsModified());
    EXPECT_EQ(messages.Texts(),
        std::vector<std::string> { "Replace All would make the text 21 characters long, more "
                                   "than the 20 a window holds.\nNothing was replaced." });

    // Four matches grow by two bytes each: 9 + 8 = 17. The message count below stays at one, the
    // refusal from before.
    Type(dialog, "replaceWithEdit", "abc"); // 17 bytes: within the limit
    Press(dialog, "replaceAllButton");
    EXPECT_EQ(window.Text(), "abc abc abc abc\r\n");
    EXPECT_EQ(messages.requests.size(), 1u);

    // One Replace at a time stops at the limit too: 17 bytes, then 19, then no more.
    Type(dialog, "findWhatEdit", "c");
    Type(dialog, "replaceWithEdit", "cde");
    // The search starts from the top, so the first press selects the "c" at 2. The second makes it
    // "cde", 19 bytes in all, and goes on to the "c" at 8, past the one just put in.
    window.control().SetSel(0, 0);
    Press(dialog, "replaceButton"); // finds the first
    Press(dialog, "replaceButton");
    EXPECT_EQ(window.Text(), "abcde abc abc abc\r\n");
    EXPECT_EQ(messages.requests.size(), 1u);
    // The match at 8 is selected, but 19 + 2 = 21 is over 20, so the text stays and a second
    // message, worded for a single Replace, appears.
    Press(dialog, "replaceButton"); // 21 bytes would not fit
    EXPECT_EQ(window.Text(), "abcde abc abc abc\r\n");
    EXPECT_EQ(messages.Texts().back(),
        "Replace would make the text 21 characters long, more than the 20 a window "
        "holds.\nNothing was replaced.");
}

TEST(EditCommands, ReplaceAllChangesALargeTextInOneEdit)
{
    // One edit of the control per match made Replace All over a text of megabytes run for
    // many minutes; the text changes in one edit, however many matches it holds.
    EditorWindow window;
    std::string line = "//STEP1 EXEC PGM=IEFBR14\r\n";
    std::string text;
    std::string expected;
    for (int i = 0; i < 20000; ++i) {
        text += line;
        expected += "//STEP1 EXEC PROGRAM=IEFBR14\r\n";
    }
    window.control().SetWindowText(text);
    // Counting starts after the text is loaded, so that the load itself is not among the edits.
    int edits = 0;
    QObject::connect(
        &window.control(), &QsciScintillaBase::SCN_MODIFIED, &window.view, [&edits](int, int type) {
            // The control sends this signal for other changes too, such as styling, so just
            // insertions and deletions of text are counted.
            if (type
                & (QsciScintillaBase::SC_MOD_INSERTTEXT | QsciScintillaBase::SC_MOD_DELETETEXT))
                ++edits;
        });
    EXPECT_EQ(
        TextFinder(window.control()).ReplaceAll({ "PGM", "PROGRAM", true, false, true }), 20000);
    EXPECT_EQ(window.Text(), expected);
    EXPECT_LE(edits, 2) << "one deletion and one insertion";
    long start = 0;
    long end = 0;
    window.control().GetSel(start, end);
    // What follows the last "PROGRAM" is "=IEFBR14" and CR LF, 8 + 2 = 10 bytes, so the caret
    // belongs that far from the end.
    EXPECT_EQ(start, static_cast<long>(expected.size()) - 10) << "caret after the last one";
    EXPECT_EQ(end, start);
}

TEST_F(EditKeysInAFrame, ClipboardKeysTakeTheRouteAndKeepEveryByte)
{
    struct Case {
        const char* name;
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        long start, end; // the selection before the key
        Cmd command;
        std::string text; // afterwards
        std::string clipboard; // afterwards
    } cases[] = {
        { "Ctrl+C copies", Qt::Key_C, Qt::ControlModifier, 3, 9, Cmd::EditCopy, kMixed,
            std::string("\rtwo\n\0", 6) },
        { "Ctrl+Insert copies", Qt::Key_Insert, Qt::ControlModifier, 2, 5, Cmd::EditCopy, kMixed,
            "e\rt" },
        { "Ctrl+X cuts", Qt::Key_X, Qt::ControlModifier, 3, 9, Cmd::EditCut, "onethree",
            std::string("\rtwo\n\0", 6) },
        { "Shift+Delete cuts", Qt::Key_Delete, Qt::ShiftModifier, 0, 4, Cmd::EditCut,
            std::string("two\n\0three", 10), "one\r" },
        { "Ctrl+V pastes as it is", Qt::Key_V, Qt::ControlModifier, 14, 14, Cmd::EditPaste,
            kMixed + std::string("a\rb\n\0\xBA", 6), std::string("a\rb\n\0\xBA", 6) },
        { "Shift+Insert pastes over the selection", Qt::Key_Insert, Qt::ShiftModifier, 3, 9,
            Cmd::EditPaste, std::string("onea\rb\n\0\xBAthree", 14),
            std::string("a\rb\n\0\xBA", 6) },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // All cases share the fixture's one window, so text, selection, clipboard and record are
        // set again for each.
        control().SetWindowText(kMixed);
        control().SetSel(c.start, c.end);
        SetClipboardBytes(std::string("a\rb\n\0\xBA", 6));
        routed.clear();
        Key(c.key, c.modifiers);
        // One entry means that the key triggered its command once. The text shows that the control
        // did not act on the key a second time by itself: Ctrl+V at 14 must add 6 bytes, not 12.
        EXPECT_EQ(routed, std::vector<Cmd> { c.command });
        EXPECT_EQ(Text(), c.text);
        EXPECT_EQ(ClipboardBytes(), c.clipboard);
        EXPECT_FALSE(control().overwriteMode()) << "the Insert key's modifiers keep insert mode";
    }
}

// The key still triggers its command, so the record holds it, but a disabled command must change
// neither text, clipboard nor selection. Nor may the key fall through to the control and edit the
// text there.
TEST_F(EditKeysInAFrame, KeysOfDisabledCommandsDoNothing)
{
    struct Case {
        const char* name;
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        Cmd command;
    } cases[] = {
        { "Cut without a selection", Qt::Key_X, Qt::ControlModifier, Cmd::EditCut },
        { "Cut by Shift+Delete without a selection", Qt::Key_Delete, Qt::ShiftModifier,
            Cmd::EditCut },
        { "Copy without a selection", Qt::Key_C, Qt::ControlModifier, Cmd::EditCopy },
        { "Undo with nothing to undo", Qt::Key_Z, Qt::ControlModifier, Cmd::EditUndo },
        { "Redo with nothing to redo", Qt::Key_Y, Qt::ControlModifier, Cmd::EditRedo },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        control().SetWindowText(kMixed);
        control().EmptyUndoBuffer();
        control().SetSel(5, 5);
        // Cut or Copy without a selection must not empty the clipboard, so it holds a known text
        // to compare with.
        SetClipboardBytes("kept");
        routed.clear();
        Key(c.key, c.modifiers);
        EXPECT_EQ(routed, std::vector<Cmd> { c.command });
        EXPECT_EQ(Text(), kMixed);
        EXPECT_EQ(ClipboardBytes(), "kept");
        EXPECT_EQ(Selection(control()), std::make_pair(5L, 5L));
    }
}

TEST_F(EditKeysInAFrame, UndoAndSelectAllByKeyRedoAndCaretKeysAsUsual)
{
    control().SetWindowText("first\r\nsecond");
    control().EmptyUndoBuffer();
    control().SetSel(5, 5);
    QTest::keyClicks(&control(), "XY");
    ASSERT_EQ(Text(), "firstXY\r\nsecond");
    // The two letters typed make one undo step, so a single key takes both back.
    Key(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(Text(), "first\r\nsecond");
    Key(Qt::Key_Y, Qt::ControlModifier);
    EXPECT_EQ(Text(), "firstXY\r\nsecond");
    Key(Qt::Key_Backspace, Qt::AltModifier);
    EXPECT_EQ(Text(), "first\r\nsecond");
    Key(Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(Text(), "firstXY\r\nsecond");
    Key(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(Text(), "first\r\nsecond");
    // Alt+Backspace stands for Undo as Ctrl+Z does, and Ctrl+Shift+Z for Redo as Ctrl+Y does. The
    // typed letters leave no entry, as they are not commands.
    EXPECT_EQ(routed,
        (std::vector<Cmd> {
            Cmd::EditUndo, Cmd::EditRedo, Cmd::EditUndo, Cmd::EditRedo, Cmd::EditUndo }));

    Key(Qt::Key_A, Qt::ControlModifier);
    EXPECT_EQ(Selection(control()), std::make_pair(0L, 13L));
    EXPECT_EQ(routed.back(), Cmd::EditSelectAll);

    routed.clear();
    Key(Qt::Key_Home, Qt::ControlModifier);
    EXPECT_EQ(Selection(control()), std::make_pair(0L, 0L));
    // From 0, Down goes to the start of the second line, at 7 behind "first" and CR LF. Shift+End
    // then selects "second", up to 13.
    Key(Qt::Key_Down);
    Key(Qt::Key_End, Qt::ShiftModifier);
    EXPECT_EQ(Selection(control()), std::make_pair(7L, 13L));
    // Moves the free end of the selection back by one word, from 13 to 7. There it meets the fixed
    // end, so nothing is selected any more.
    Key(Qt::Key_Left, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(Selection(control()), std::make_pair(7L, 7L));
    EXPECT_TRUE(routed.empty()) << "caret keys are the control's own";
}
