// The editor window's keys, caret position, Go To Line and Paste, through a real view inside a
// real, active frame with the focus in its text.
#include <QAccessible>
#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

#include "editor/FindReplaceDialog.h"
#include "editor/GoToLineDialog.h"
#include "resources/CommandIds.h"
#include "settings/AppSettings.h"
#include "tests/support/ClipboardBytes.h"
#include "tests/support/EditorTestSupport.h"
#include "tests/support/Mnemonics.h"
#include "tests/support/WaitFor.h"
#include "ui/DocumentWindow.h"

namespace {
// Lines "line 1" ... "line N", each ending in CR LF except the last.
std::string NumberedLines(int count)
{
    std::string text;
    for (int i = 1; i <= count; ++i) {
        text += "line " + std::to_string(i);
        if (i < count)
            text += "\r\n";
    }
    return text;
}

// Each test starts with one editor window, `view`, active and focused in a frame on screen, and
// can add more with AddWindow. Keys go to the control of `view`, and results are read from the
// text, the caret and the frame's panes.
class KeysInAFrame : public ::testing::Test {
protected:
    // The settings are global, so they are reset for each test, and before AddWindow, which hands
    // them to the new view. The frame must be active before Activate, since a widget gets the
    // keyboard focus only in the active window.
    void SetUp() override
    {
        AppSettings = AppSettingsRecord {};
        view = AddWindow();
        frame.resize(800, 600);
        frame.show();
        QApplication::setActiveWindow(&frame);
        ASSERT_TRUE(QTest::qWaitForWindowActive(&frame));
        Activate(view);
    }

    // A window as the document template makes it: activation reaches its view.
    EditorView* AddWindow()
    {
        auto* document = NewWindowDocument(frame);
        auto* newView = new EditorView(document, AppSettings, frame);
        auto* child = new DocumentWindow(newView, newView, document);
        // The window becomes the document's parent, so deleting the window deletes the document
        // too.
        document->setParent(child);
        // Set before the window is added and shown, so that its first activation already reaches
        // the view.
        child->SetActivationHandler([newView](bool active) { newView->OnActivateView(active); });
        frame.AddChildFrame(child);
        newView->OnInitialUpdate();
        document->OnNewDocument();
        child->resize(600, 400);
        child->show();
        return newView;
    }

    void Activate(EditorView* target)
    {
        // The view has to sit directly in its subwindow. With another widget between them the cast
        // would give null, and the MDI area would then deactivate its current window instead of
        // activating this one.
        frame.mdiArea()->setActiveSubWindow(qobject_cast<QMdiSubWindow*>(target->parentWidget()));
        target->GetRichEditCtrl().setFocus();
        // A failed ASSERT leaves only this function; the calling test goes on with the failure
        // recorded.
        ASSERT_TRUE(WaitFor([target] { return target->GetRichEditCtrl().hasFocus(); }, "focus"));
    }

    // The caret is a byte offset from the start of the text, with CR and LF counted. Equal ends in
    // SetSel leave nothing selected.
    void Load(const std::string& text, long caret = 0)
    {
        control().SetWindowText(text);
        control().SetSel(caret, caret);
    }
    void Key(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        // QTest offers the press to the shortcuts first and sends it to the control if none takes
        // it. Ctrl+V can thus run the frame's command while Home moves the caret.
        QTest::keyClick(&control(), key, modifiers);
    }
    ByteEditor& control() { return view->GetRichEditCtrl(); }
    std::string Text() { return control().GetTextRange(0, control().GetTextLength()); }
    // The end of a selection that moves, which lies before the anchor when the selection was made
    // backward.
    long Caret() { return control().SendScintilla(QsciScintillaBase::SCI_GETCURRENTPOS); }
    std::string Indicator()
    {
        return frame.findChild<QLabel*>("overwritePane")->text().toStdString();
    }

    MainWindow frame;
    EditorView* view = nullptr;
};

TEST_F(KeysInAFrame, TheFindDialogStepsAsideWhileAnotherWindowIsActive)
{
    // The dialog finds in its own window: left on screen over another window, its Find Next
    // would act on a window the user no longer sees.
    ASSERT_TRUE(view->OnCommand(Cmd::EditFind));
    // Looked for under this view, not in the whole frame, because each view has its own dialog.
    auto* dialog = view->findChild<FindReplaceDialog*>();
    ASSERT_NE(dialog, nullptr);
    ASSERT_TRUE(dialog->isVisible());

    EditorView* other = AddWindow();
    Activate(other);
    EXPECT_EVENTUALLY(!dialog->isVisible());
    // The same dialog object is checked again on return: it must have been hidden, not closed and
    // deleted.
    Activate(view);
    EXPECT_EVENTUALLY(dialog->isVisible());
}

TEST_F(KeysInAFrame, TypedTabBecomesSpacesToTheNextStopWhenConversionIsOn)
{
    // The names count columns from 0, the pane from 1. From column 2 a repeat count of 3 gives 6
    // spaces to the stop at 8, then 8 to 16 and 8 to 24, shown as Col 25. An unconverted tab
    // counts as one character in the pane whatever its width on screen: column 5 becomes 6, shown
    // as Col 7.
    struct Case {
        const char* name;
        int convertTab;
        std::string line; // the caret at its end
        int repeats;
        std::string typed;
        const char* pane;
    } cases[] = {
        { "start of line", 1, "", 1, std::string(8, ' '), "Ln 1,Col 9" },
        { "column 5", 1, "abcde", 1, std::string(3, ' '), "Ln 1,Col 9" },
        { "column 7", 1, "abcdefg", 1, " ", "Ln 1,Col 9" },
        { "column 8 is a stop: a whole stop", 1, "abcdefgh", 1, std::string(8, ' '),
            "Ln 1,Col 17" },
        { "repeat count 3 at column 2", 1, "ab", 3, std::string(6 + 8 + 8, ' '), "Ln 1,Col 25" },
        { "conversion off", 0, "abcde", 1, "\t", "Ln 1,Col 7" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AppSettings.ConvertTab = c.convertTab;
        const std::string before = "first\r\n";
        // A line above makes sure the column is measured from the start of the caret's line.
        // Measured from the start of the text, "abcde" would put the caret at 12 and give 4 spaces
        // to the stop at 16, not 3 to the stop at 8.
        Load(before + c.line, static_cast<long>(before.size() + c.line.size()));
        // Built by hand because QTest::keyClick has no parameter for the repeat count.
        QKeyEvent tab(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier, QStringLiteral("\t"), false,
            static_cast<quint16>(c.repeats));
        QApplication::sendEvent(&control(), &tab);
        EXPECT_EQ(Text(), before + c.line + c.typed);
        // The caret line is the second; the pane counts from 1.
        std::string pane = c.pane;
        pane.replace(0, 4, "Ln 2");
        EXPECT_EQ(frame.PositionText(), pane);
    }
}

// From column 2 the next stop is 8, so six spaces replace "cdefgh" and the text keeps its length
// of 11. Inserted spaces would have pushed those letters along.
TEST_F(KeysInAFrame, TabSpacesTypeOverTheTextInOverwriteMode)
{
    AppSettings.ConvertTab = 1;
    Load("abcdefghijk", 2);
    Key(Qt::Key_Insert);
    Key(Qt::Key_Tab);
    EXPECT_EQ(Text(), "ab      ijk");
}

TEST_F(KeysInAFrame, CaretPositionFollowsKeysClicksAndSelectionRules)
{
    Load(NumberedLines(12), 0);
    Key(Qt::Key_Home, Qt::ControlModifier);
    EXPECT_EQ(frame.PositionText(), "Ln 1,Col 1");

    // A click places the caret and the pane follows.
    const long target = control().LineIndex(2) + 3;
    // Scintilla turns the text position into a point in the view. The 2 pixels added to y bring
    // the click inside the line, off its upper edge.
    const QPoint at(static_cast<int>(control().SendScintilla(
                        QsciScintillaBase::SCI_POINTXFROMPOSITION, 0UL, target)),
        static_cast<int>(
            control().SendScintilla(QsciScintillaBase::SCI_POINTYFROMPOSITION, 0UL, target))
            + 2);
    QTest::mouseClick(control().viewport(), Qt::LeftButton, Qt::NoModifier, at);
    EXPECT_EQ(Caret(), target);
    EXPECT_EQ(frame.PositionText(), "Ln 3,Col 4");

    // From the middle of line 8 back to the start of line 5, by keys.
    const long middleOf8 = control().LineIndex(7) + 3;
    control().SetSel(middleOf8, middleOf8);
    for (int i = 0; i < 3; ++i)
        Key(Qt::Key_Up, Qt::ShiftModifier);
    Key(Qt::Key_Home, Qt::ShiftModifier);
    EXPECT_EQ(Caret(), control().LineIndex(4));
    EXPECT_EQ(frame.PositionText(), "Ln 5,Col 1");

    // Forward from the start of line 5 to the middle of line 8.
    control().SetSel(control().LineIndex(4), control().LineIndex(4));
    for (int i = 0; i < 3; ++i)
        Key(Qt::Key_Down, Qt::ShiftModifier);
    for (int i = 0; i < 4; ++i)
        Key(Qt::Key_Right, Qt::ShiftModifier);
    EXPECT_EQ(frame.PositionText(), "Ln 8,Col 5");
}

TEST_F(KeysInAFrame, UpdateCaretPositionGivesLineAndColumnFromZero)
{
    Load(NumberedLines(12), 0);
    const auto at = [this](int line, int column) { return control().LineIndex(line) + column; };
    struct Case {
        const char* name;
        long anchor;
        long caret;
        long line;
        int column;
    } cases[] = {
        { "caret without selection", at(3, 2), at(3, 2), 3, 2 },
        { "backward over lines: the start", at(7, 3), at(4, 0), 4, 0 },
        { "backward over lines, caret inside its line", at(7, 3), at(4, 2), 4, 2 },
        { "forward over lines: the end", at(4, 0), at(7, 4), 7, 4 },
        // Within one line the end counts, whichever side the caret is on.
        { "backward within a line: the end", at(2, 5), at(2, 1), 2, 5 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // SCI_SETSEL takes the anchor first and the caret second, so a case can put the caret
        // before its anchor.
        control().SendScintilla(
            QsciScintillaBase::SCI_SETSEL, static_cast<unsigned long>(c.anchor), c.caret);
        // No valid result is -1, so an output left unwritten fails the comparison.
        long line = -1;
        int column = -1;
        // One call does both jobs checked below: it fills the two outputs and writes the pane.
        view->UpdateCaretPosition(line, column);
        EXPECT_EQ(line, c.line);
        EXPECT_EQ(column, c.column);
        EXPECT_EQ(frame.PositionText(),
            "Ln " + std::to_string(c.line + 1) + ",Col " + std::to_string(c.column + 1));
    }
}

TEST_F(KeysInAFrame, CtrlDownAndUpScrollByOneLineAndMoveTheCaretByALine)
{
    Load(NumberedLines(100), 0);
    ASSERT_EQ(control().GetFirstVisibleLine(), 0);
    Key(Qt::Key_Down, Qt::ControlModifier);
    EXPECT_EQ(control().GetFirstVisibleLine(), 1);
    EXPECT_EQ(Caret(), control().LineIndex(1));
    EXPECT_EQ(frame.PositionText(), "Ln 2,Col 1");
    Key(Qt::Key_Down, Qt::ControlModifier);
    EXPECT_EQ(control().GetFirstVisibleLine(), 2);
    EXPECT_EQ(Caret(), control().LineIndex(2));

    // Up from inside a line goes to its start first.
    control().SetSel(control().LineIndex(3) + 2, control().LineIndex(3) + 2);
    // The view scrolls by a line on each press, from 2 to 1 to 0, but the caret needs the first
    // press to reach the start of its own line and only the second takes it to the line above.
    Key(Qt::Key_Up, Qt::ControlModifier);
    EXPECT_EQ(control().GetFirstVisibleLine(), 1);
    EXPECT_EQ(Caret(), control().LineIndex(3));
    Key(Qt::Key_Up, Qt::ControlModifier);
    EXPECT_EQ(control().GetFirstVisibleLine(), 0);
    EXPECT_EQ(Caret(), control().LineIndex(2));
    EXPECT_EQ(frame.PositionText(), "Ln 3,Col 1");
}

TEST_F(KeysInAFrame, InsertTurnsOverwriteAndItsIndicatorOverTheClipboardKeysDoNot)
{
    Load("abc", 0);
    SetClipboardBytes("clip");
    // The action's state follows the clipboard with a delay, and the shortcut of a disabled action
    // does not fire, so Shift+Insert below would paste nothing.
    ASSERT_EVENTUALLY(frame.CommandAction(Cmd::EditPaste)->isEnabled());
    EXPECT_EQ(Indicator(), "");

    Key(Qt::Key_Insert);
    EXPECT_TRUE(view->IsOverwriteMode());
    EXPECT_TRUE(control().IsOverwrite());
    ASSERT_EVENTUALLY(Indicator() == "OVR");
    // The caret is at 0, so "X" replaces "a" and stands before "b" afterwards, which is where the
    // paste goes in.
    QTest::keyClicks(&control(), "X");
    EXPECT_EQ(Text(), "Xbc");

    Key(Qt::Key_Insert, Qt::ShiftModifier); // pastes, over nothing: paste inserts
    EXPECT_EQ(Text(), "Xclipbc");
    EXPECT_TRUE(view->IsOverwriteMode());
    EXPECT_TRUE(control().IsOverwrite());

    control().SetSel(0, 1);
    Key(Qt::Key_Insert, Qt::ControlModifier); // copies
    EXPECT_EQ(ClipboardBytes(), "X");
    EXPECT_TRUE(view->IsOverwriteMode());
    EXPECT_TRUE(control().IsOverwrite());

    Key(Qt::Key_Insert);
    EXPECT_FALSE(view->IsOverwriteMode());
    EXPECT_FALSE(control().IsOverwrite());
    ASSERT_EVENTUALLY(Indicator() == "");
    // The "X" is still selected from the copy; typing now would replace it instead of inserting
    // before it.
    control().SetSel(0, 0);
    QTest::keyClicks(&control(), "Y");
    EXPECT_EQ(Text(), "YXclipbc");
}

TEST_F(KeysInAFrame, InsertWithShiftOrCtrlHeldLeavesOverwriteAloneAlsoWithNothingToPaste)
{
    // With the clipboard empty and nothing selected there is nothing to paste or copy; and
    // the keys with more held are no shortcuts at all, so they reach the window's own key
    // handling.
    Load("abc", 1);
    QApplication::clipboard()->clear();
    // Waits until the frame has seen the empty clipboard; before that, Shift+Insert could still
    // count as a paste.
    ASSERT_EVENTUALLY(!frame.CommandAction(Cmd::EditPaste)->isEnabled());
    const struct {
        const char* name;
        Qt::KeyboardModifiers held;
    } keys[] = {
        { "Shift+Insert", Qt::ShiftModifier },
        { "Ctrl+Insert", Qt::ControlModifier },
        { "Ctrl+Shift+Insert", Qt::ControlModifier | Qt::ShiftModifier },
        { "Ctrl+Alt+Insert", Qt::ControlModifier | Qt::AltModifier },
        { "Shift+Alt+Insert", Qt::ShiftModifier | Qt::AltModifier },
    };
    // Both modes are tried, since a key that wrongly set the mode instead of toggling it would go
    // unnoticed in one of them.
    for (const bool overwrite : { false, true }) {
        // Insert toggles, so it is pressed only when the mode is not yet the wanted one.
        if (view->IsOverwriteMode() != overwrite)
            Key(Qt::Key_Insert);
        ASSERT_EQ(view->IsOverwriteMode(), overwrite);
        for (const auto& key : keys) {
            SCOPED_TRACE(std::string(overwrite ? "overwrite, " : "insert, ") + key.name);
            Key(Qt::Key_Insert, key.held);
            EXPECT_EQ(view->IsOverwriteMode(), overwrite);
            EXPECT_EQ(control().IsOverwrite(), overwrite);
            EXPECT_EVENTUALLY(Indicator() == (overwrite ? "OVR" : ""));
            EXPECT_EQ(Text(), "abc");
        }
    }
}

TEST_F(KeysInAFrame, AnActivatedWindowShowsItsLinesAndSizeInKilobytes)
{
    // 40 lines and 2 x 1,024 + 952 = 3,000 characters: 39 lines of 72 and CR LF, and 114.
    std::string text;
    for (int i = 0; i < 39; ++i)
        text += std::string(72, 'a' + i % 26) + "\r\n";
    text += std::string(114, 'z');
    ASSERT_EQ(text.size(), 3000u);
    Load(text, 0);
    // `view` is already active, and the line count and size appear on activation, so another
    // window has to come between.
    EditorView* other = AddWindow();
    Activate(other);
    // An empty text still counts as one line.
    EXPECT_EQ(frame.PositionText(), "Lns 1, 0k");
    Activate(view);
    // Kilobytes are rounded down: 3,000 / 1,024 is 2.9, shown as 2k.
    EXPECT_EQ(frame.PositionText(), "Lns 40, 2k");
    // Until the next key.
    Key(Qt::Key_End);
    // The first line has 72 characters, so its end is column 73 counted from 1.
    EXPECT_EQ(frame.PositionText(), "Ln 1,Col 73");
}

// Types into the Go To Line dialog and presses OK; `then` sees the dialog afterwards.
void AnswerGotoLine(const char* typed, std::function<void(GoToLineDialog*)> then = {})
{
    // Call this before the command that opens the dialog, because the command does not return
    // until the modal dialog is closed. Input that OK refuses leaves the dialog open, so `then`
    // has to close it or the test hangs.
    WhenModal<GoToLineDialog>([typed, then](GoToLineDialog* dialog) {
        dialog->findChild<QLineEdit*>("lineNumberEdit")->setText(QString::fromLatin1(typed));
        dialog->findChild<QPushButton*>("okButton")->click();
        if (then)
            then(dialog);
    });
}

TEST_F(KeysInAFrame, GoToLineDialogOpensWithZeroAndItsTexts)
{
    WhenModal<GoToLineDialog>([](GoToLineDialog* dialog) {
        EXPECT_EQ(dialog->windowTitle(), "Goto Line");
        EXPECT_EQ(dialog->objectName(), "gotoLineDialog");
        EXPECT_NE(dialog->findChild<QLabel*>(), nullptr);
        EXPECT_EQ(ShownText(dialog->findChild<QLabel*>()->text()), "Go To Which Line ?");
        EXPECT_EQ(dialog->findChild<QLineEdit*>("lineNumberEdit")->text(), "0");
        EXPECT_EQ(ShownText(dialog->findChild<QPushButton*>("cancelButton")->text()), "Cancel");
        // Closes the dialog, without which the key press below would not return.
        dialog->findChild<QPushButton*>("cancelButton")->click();
    });
    Key(Qt::Key_G, Qt::ControlModifier);
}

TEST_F(KeysInAFrame, GoToLinePutsTheLineTenBelowTheTopWithTheCaretAtItsStart)
{
    Load(NumberedLines(100), 5);
    const int visible
        = static_cast<int>(control().SendScintilla(QsciScintillaBase::SCI_LINESONSCREEN));
    // The target line goes ten below the top, so the window must be tall enough to show it there.
    ASSERT_GT(visible, 12);

    AnswerGotoLine("50");
    Key(Qt::Key_G, Qt::ControlModifier);
    EXPECT_EQ(control().GetFirstVisibleLine(), 39);
    long start = 0;
    long end = 0;
    control().GetSel(start, end);
    EXPECT_EQ(start, control().LineIndex(49));
    EXPECT_EQ(end, start);
    EXPECT_EQ(frame.PositionText(), "Ln 50,Col 1");

    AnswerGotoLine("1");
    ASSERT_TRUE(frame.RouteCommand(Cmd::GoToLine));
    // Ten lines above the first would be -10; the view stops at 0.
    EXPECT_EQ(control().GetFirstVisibleLine(), 0);
    EXPECT_EQ(Caret(), 0);
    EXPECT_EQ(frame.PositionText(), "Ln 1,Col 1");

    // The last line, and past the end by one line or by many: the last line, the control
    // scrolling no further than the end allows.
    for (const char* typed : { "100", "101", "500" }) {
        SCOPED_TRACE(typed);
        // Back to the top each time, so no case passes on the position the one before it left.
        AnswerGotoLine("1");
        ASSERT_TRUE(frame.RouteCommand(Cmd::GoToLine));
        AnswerGotoLine(typed);
        ASSERT_TRUE(frame.RouteCommand(Cmd::GoToLine));
        EXPECT_EQ(Caret(), control().LineIndex(99));
        // Ten above index 99 is 89, but the control scrolls only until the last line is at the
        // bottom. With 20 lines on screen that is 80, the smaller of the two.
        EXPECT_EQ(control().GetFirstVisibleLine(), std::min(89, 100 - visible));
        EXPECT_EQ(frame.PositionText(), "Ln 100,Col 1");
    }
}

TEST_F(KeysInAFrame, GoToLineZeroDoesNothing)
{
    Load(NumberedLines(100), 0);
    control().LineScroll(30);
    control().SetSel(control().LineIndex(35) + 2, control().LineIndex(35) + 4);
    // Not where the caret is, so a command that rewrote the pane would show, even with the
    // selection unmoved.
    frame.ShowPositionText(7, 7, 0);
    AnswerGotoLine("0");
    ASSERT_TRUE(frame.RouteCommand(Cmd::GoToLine));
    EXPECT_EQ(control().GetFirstVisibleLine(), 30);
    long start = 0;
    long end = 0;
    control().GetSel(start, end);
    EXPECT_EQ(start, control().LineIndex(35) + 2);
    EXPECT_EQ(end, control().LineIndex(35) + 4);
    EXPECT_EQ(frame.PositionText(), "Ln 7,Col 7");
}

TEST_F(KeysInAFrame, GoToLineRefusesLettersAndAMillionAndStaysOpen)
{
    Load(NumberedLines(100), 0);
    MessageRecorder messages;
    bool stayedOpen = false;
    // AnswerGotoLine has already clicked OK on "abc" when this runs, which accounts for the first
    // message. The captured references stay valid because RouteCommand returns only after the
    // dialog closes.
    AnswerGotoLine("abc", [&](GoToLineDialog* dialog) {
        ASSERT_TRUE(dialog->isVisible());
        auto* field = dialog->findChild<QLineEdit*>("lineNumberEdit");
        // One above the highest number accepted, 999999.
        field->setText(QStringLiteral("1000000"));
        dialog->findChild<QPushButton*>("okButton")->click();
        stayedOpen = dialog->isVisible();
        EXPECT_EQ(field->text(), "1000000");
        // The refused number stays in the field, selected, so that typing replaces it.
        EXPECT_EQ(field->selectedText(), "1000000");
        dialog->findChild<QPushButton*>("cancelButton")->click();
    });
    ASSERT_TRUE(frame.RouteCommand(Cmd::GoToLine));
    EXPECT_TRUE(stayedOpen);
    EXPECT_EQ(messages.Texts(),
        (std::vector<std::string> {
            "Please enter an integer.", "Please enter an integer between 0 and 999999." }));
    EXPECT_EQ(Caret(), 0);
    EXPECT_EQ(control().GetFirstVisibleLine(), 0);
}

TEST_F(KeysInAFrame, PasteSaysPastingAndDone)
{
    // Fifteen bytes with a lone CR, a lone LF and a byte above 127, none of which may be
    // converted.
    const std::string clip("one\rtwo\n\xBA three", 15);
    SetClipboardBytes(clip);
    Load("ab", 1);
    StatusRecorder status;
    Key(Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(Text(), "a" + clip + "b");
    EXPECT_EQ(status.texts, (std::vector<std::string> { "Pasting...", "Done." }));
    EXPECT_EQ(frame.StatusText(), "Done.");
}

TEST_F(KeysInAFrame, PasteOfCharactersBeyondLatin1LeavesItsNoticeInThePane)
{
    // Set as text, not bytes: the euro sign has no Latin-1 code, so each of the two becomes "?"
    // and the notice counts 2.
    QApplication::clipboard()->setText(QStringLiteral("5 \u20AC, 6 \u20AC"));
    Load("ab", 1);
    StatusRecorder status;
    Key(Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(Text(), "a5 ?, 6 ?b");
    const std::string notice = "Pasted: 2 characters beyond Latin-1 became \"?\".";
    // The notice must come after "Done.", as the pane keeps the last line written.
    EXPECT_EQ(status.texts, (std::vector<std::string> { "Pasting...", "Done.", notice }));
    EXPECT_EQ(frame.StatusText(), notice);
    // Events still waiting (the caret's pane, repaints) leave it there.
    QApplication::processEvents();
    EXPECT_EQ(frame.StatusText(), notice);
}

TEST_F(KeysInAFrame, ALargePasteWritesItsProgressLinesBeforeDone)
{
    // The text grows to 1,050,000 characters: above the size that has progress lines.
    const std::string clip = LinesOfText(1000000);
    SetClipboardBytes(clip);
    Load(LinesOfText(50000, 'y'), 0);
    // Starts after the loading, so the list holds only what the paste writes.
    StatusRecorder status;
    ASSERT_TRUE(frame.RouteCommand(Cmd::EditPaste));
    ASSERT_EQ(control().GetTextLength(), 1050000);
    std::vector<std::string> expected { "Pasting..." };
    // Gives the ten full steps from 100000 to 1000000; the end of the text, 1050000, is no
    // multiple and is added by itself.
    for (long end = 100000; end < 1050000; end += 100000)
        expected.push_back("Accessing Document Text (" + std::to_string(end) + " chars), wait...");
    expected.push_back("Accessing Document Text (1050000 chars), wait...");
    // Two of them: one ends the progress lines, as it does for any large text read whole, and the
    // other ends the paste.
    expected.push_back("Done.");
    expected.push_back("Done.");
    EXPECT_EQ(status.texts, expected);
}
} // namespace

// What a screen reader hears of the position pane is what the pane shows, after a real key.
TEST_F(KeysInAFrame, ScreenReaderHearsThePositionPaneAfterACaretMove)
{
    Load(NumberedLines(4), 0);
    Key(Qt::Key_Down);
    Key(Qt::Key_End);
    auto* pane = frame.findChild<QLabel*>(QStringLiteral("positionPane"));
    ASSERT_NE(pane, nullptr);
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(pane);
    ASSERT_NE(accessible, nullptr);
    EXPECT_EQ(frame.PositionText().rfind("Ln 2,Col ", 0), 0u) << frame.PositionText();
    EXPECT_EQ(accessible->text(QAccessible::Name).toStdString(), frame.PositionText());
    EXPECT_EQ(pane->text().toStdString(), frame.PositionText());
}
