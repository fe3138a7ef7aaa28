// Tab expansion and the long-line question over a real editor window, and "Detab Now".
#include <QApplication>
#include <gtest/gtest.h>
#include <string>

#include "resources/CommandIds.h"
#include "tests/support/EditorTestSupport.h"

namespace {
// The window is built from the frame, so the frame is declared first and destroyed last. The
// recorders also come before the window and outlive it.
class TextChecks : public ::testing::Test {
protected:
    // Loading text is itself an edit, so the undo history and the modified flag are reset
    // afterwards. What CanUndo and IsModified report later then comes from the command under test.
    void SetText(const std::string& text)
    {
        window.control().SetWindowText(text);
        window.control().SendScintilla(QsciScintillaBase::SCI_EMPTYUNDOBUFFER);
        window.doc.SetModifiedFlag(false);
    }
    // A failed ASSERT here leaves only this helper; the calling test runs on.
    void DetabNow() { ASSERT_TRUE(window.view.OnCommand(Cmd::DetabNow)); }

    MainWindow frame;
    MessageRecorder messages;
    StatusRecorder status;
    EditorWindow window { frame };
};
} // namespace

TEST_F(TextChecks, DetabNowExpandsEveryTabAndSaysDone)
{
    CommandState state;
    ASSERT_TRUE(window.view.OnUpdateCommand(Cmd::DetabNow, state));
    EXPECT_TRUE(state.enabled);

    SetText("ab\tc\r\n\td");
    DetabNow();
    EXPECT_EQ(window.Text(), "ab      c\r\n        d");
    // Compares the whole list in order, so a missing, extra or misplaced status text fails.
    EXPECT_EQ(status.texts,
        (std::vector<std::string> {
            "Searching for and Converting TABS...", "Ready", "TABS Done." }));
    EXPECT_TRUE(window.doc.IsModified());
    EXPECT_TRUE(window.control().CanUndo());
    EXPECT_EQ(frame.StatusText(), "TABS Done.");
    // A busy cursor set for the work and not taken back would still be on the application's stack
    // here.
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    EXPECT_TRUE(messages.requests.empty());
}

TEST_F(TextChecks, TextWithoutTabsKeepsItsSelectionAndUndoHistory)
{
    SetText("abc\r\ndef");
    // The selection runs from after "a" to after "d", across the line end. Writing the text back
    // unchanged would be likely to disturb it or leave an undo step, so both are checked.
    window.control().SetSel(1, 6);
    DetabNow();
    EXPECT_EQ(window.Text(), "abc\r\ndef");
    long start = 0;
    long end = 0;
    window.control().GetSel(start, end);
    EXPECT_EQ(start, 1);
    EXPECT_EQ(end, 6);
    EXPECT_FALSE(window.control().CanUndo());
    EXPECT_FALSE(window.doc.IsModified());
    EXPECT_EQ(frame.StatusText(), "TABS Done.");
}

TEST_F(TextChecks, ExpansionPastTheLimitIsRefusedAndTheTabsStay)
{
    // At eight columns each, 700000 tabs would grow to 5600000 characters, past the 5M named in
    // the message.
    const std::string tabs(700000, '\t');
    SetText(tabs);
    DetabNow();
    EXPECT_EQ(messages.Texts(),
        std::vector<std::string> {
            "Expanded Document Too Large!\nIm not going to risk >5M in Windows" });
    EXPECT_EQ(window.Text(), tabs);
    EXPECT_EQ(frame.StatusText(), "TABS Done.");
    // Runs the expansion a second time for its result, after the recorded messages have been
    // compared, so another message cannot upset that check.
    EXPECT_EQ(window.view.ExpandTabs(), TabExpansionResult::GaveUp);
}

// Send takes back an expansion only when there was one: the result tells the two apart.
TEST_F(TextChecks, ExpandTabsTellsWhetherTheTextChanged)
{
    const struct {
        const char* text;
        TabExpansionResult result;
        const char* after;
    } cases[] = {
        { "a\tb", TabExpansionResult::Expanded, "a       b" },
        { "ab", TabExpansionResult::NoTabs, "ab" },
        { "", TabExpansionResult::NoTabs, "" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        SetText(c.text);
        EXPECT_EQ(window.view.ExpandTabs(), c.result);
        EXPECT_EQ(window.Text(), c.after);
        // Only a real expansion may leave an undo step, since undoing after NoTabs would have
        // nothing of its own to take back.
        EXPECT_EQ(window.control().CanUndo(), c.result == TabExpansionResult::Expanded);
    }
    EXPECT_TRUE(messages.requests.empty());
}

TEST_F(TextChecks, LongLineAsksWithItsNumberAndTheAnswerDecides)
{
    const std::string longThird
        = "a\r\nb\r\n" + std::string(81, 'x') + "\r\n" + std::string(90, 'y');
    struct Case {
        const char* why;
        std::string text;
        Answer answer;
        LineLengthCheck result;
        std::vector<std::string> asked;
    } cases[] = {
        { "no long line", std::string(80, 'x') + "\r\n", Answer::Yes, LineLengthCheck::GoOn, {} },
        { "empty text", "", Answer::Yes, LineLengthCheck::GoOn, {} },
        { "yes goes on", longThird, Answer::Yes, LineLengthCheck::GoOn,
            { "Line 3 is Longer than 80 Chars!\nContinue?" } },
        { "no stops", longThird, Answer::No, LineLengthCheck::Stop,
            { "Line 3 is Longer than 80 Chars!\nContinue?" } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        // Requests pile up across rounds, so they are cleared to make requests[0] belong to this
        // case.
        messages.requests.clear();
        messages.answers = { c.answer };
        SetText(c.text);
        EXPECT_EQ(window.view.CheckLineLengths(), c.result);
        EXPECT_EQ(messages.Texts(), c.asked);
        if (!c.asked.empty()) {
            EXPECT_EQ(messages.requests[0].buttons, MsgButtons::YesNo);
        }
        EXPECT_EQ(window.Text(), c.text);
    }
}
