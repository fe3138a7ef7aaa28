// "Changes Since Receive...": the line diff between the text as the window last received or
// sent it and its text now, in its own read-only window.
#include <QApplication>
#include <QDialogButtonBox>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

#include "editor/ChangesWindow.h"
#include "resources/CommandIds.h"
#include "settings/AppSettings.h"
#include "tests/support/EditorTestSupport.h"
#include "tests/support/ShownChangesWindow.h"
#include "tests/support/WaitFor.h"
#include "tests/support/WindowSession.h"

namespace {
// Compares texts without any server: the tests set the transferred text of the window's session by
// hand.
class ChangesWindowTest : public ::testing::Test {
protected:
    ChangesWindowTest()
    {
        AppSettings = AppSettingsRecord {};
        TransferCommands::AttachTo(window.view, AppSettings);
    }
    ~ChangesWindowTest() override
    {
        while (ChangesWindow* dialog = OpenChangesWindow())
            delete dialog;
        // Puts the shared settings back to their defaults so that later tests do not inherit
        // anything from here.
        AppSettings = AppSettingsRecord {};
    }

    // Shows the changes of the window whose text was `received` and is `now`.
    ChangesWindow* ShowChanges(const std::string& received, const std::string& now)
    {
        // Stands in for a receive: this is the text the command takes as the earlier side.
        SessionOf(window.view).transferredText = received;
        window.control().LoadText(now);
        // A failure here does not stop the helper, and the result may be null, so callers check
        // the pointer before using it.
        EXPECT_TRUE(window.view.OnCommand(Cmd::ViewChangesSinceReceive));
        return OpenChangesWindow();
    }

    EditorWindow window;
};
} // namespace

TEST_F(ChangesWindowTest, OneLineChangedOneAddedOneRemovedAreNumberedMarkedAndCounted)
{
    const std::string received = "one\r\ntwo\r\nthree\r\nfour\r\nfive\r\nsix\r\nseven\r\neight\r\n";
    const std::string now = "one\r\nTWO\r\nthree\r\nfour\r\nextra\r\nfive\r\nsix\r\neight\r\n";
    ChangesWindow* dialog = ShowChanges(received, now);
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->windowTitle(), "Quillet - Changes Since Receive");
    // A removed line directly replaced by an added one counts as one changed line: two and TWO.
    // That leaves extra as the one added and seven as the one removed.
    EXPECT_EQ(dialog->SummaryText(), "1 line changed, 1 added, 1 removed");
    // The left number counts received lines, the right one current lines. After extra the right
    // side is one ahead (5 and 6 for five); the removal of seven brings both back to 8.
    EXPECT_EQ(dialog->RowsText(),
        "     1      1   one\n"
        "     2        - two\n"
        "            2 + TWO\n"
        "     3      3   three\n"
        "     4      4   four\n"
        "            5 + extra\n"
        "     5      6   five\n"
        "     6      7   six\n"
        "     7        - seven\n"
        "     8      8   eight\n");
}

TEST_F(ChangesWindowTest, LineEndsCountAsBytesOfTheirLine)
{
    // Line 2 lost its CR; lines 3 and 4 are parted by a lone CR and stay as they were.
    ChangesWindow* dialog = ShowChanges("a\r\nb\r\nc\rd", "a\r\nb\nc\rd");
    ASSERT_NE(dialog, nullptr);
    // The b lines differ only in their end, CR LF against LF, and that alone makes a change. The
    // [LF] mark in the rows lets the user see it.
    EXPECT_EQ(dialog->SummaryText(), "1 line changed");
    EXPECT_EQ(dialog->RowsText(),
        "     1      1   a\n"
        "     2        - b\n"
        "            2 + b  [LF]\n"
        "     3      3   c\n"
        "     4      4   d\n");
}

TEST_F(ChangesWindowTest, NothingToCompareGreysTheCommandUntilTheWindowHasATransferredText)
{
    CommandState state;
    ASSERT_TRUE(window.view.OnUpdateCommand(Cmd::ViewChangesSinceReceive, state));
    EXPECT_FALSE(state.enabled);
    // An empty text still counts as transferred, as after receiving an empty file; only a window
    // without any such text greys the command.
    SessionOf(window.view).transferredText = "";
    ASSERT_TRUE(window.view.OnUpdateCommand(Cmd::ViewChangesSinceReceive, state));
    EXPECT_TRUE(state.enabled);
}

TEST_F(ChangesWindowTest, AskedWithNothingToCompareItSaysSo)
{
    MessageRecorder messages;
    // The command is handled even though it would be greyed: it answers with a message and opens
    // no window.
    EXPECT_TRUE(window.view.OnCommand(Cmd::ViewChangesSinceReceive));
    EXPECT_EQ(messages.Texts(),
        std::vector<std::string> {
            "Nothing to compare: this window has not received or sent its text yet." });
    EXPECT_EQ(OpenChangesWindow(), nullptr);
}

TEST_F(ChangesWindowTest, EscapeInTheRowsOrTheCloseButtonClosesTheWindow)
{
    for (const bool byButton : { false, true }) {
        SCOPED_TRACE(byButton ? "Close button" : "Esc in the rows");
        ChangesWindow* dialog = ShowChanges("a\r\n", "b\r\n");
        ASSERT_NE(dialog, nullptr);
        // The key goes to the rows view, not to the window, to prove that Esc closes the window
        // from there too.
        QWidget* rows = dialog->findChild<QWidget*>("changedLinesView");
        ASSERT_NE(rows, nullptr);
        if (byButton) {
            auto* close = dialog->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Close);
            ASSERT_NE(close, nullptr);
            close->click();
        } else {
            QTest::keyClick(rows, Qt::Key_Escape);
        }
        // Closing may finish only once events are processed. The next pass needs this window gone,
        // or OpenChangesWindow could return the old one.
        ASSERT_EVENTUALLY(OpenChangesWindow() == nullptr);
    }
}
