/*
 * Exercises the log of commands sent and replies received, first as stored entries and then in its
 * window. The log is shared by all callers, so the fixture empties it before and after each test.
 * AddCommand and AddReply append entries, Line and Text turn them into readable text, and an open
 * TransferLogWindow must pick up entries added later.
 */
#include <QApplication>
#include <QPlainTextEdit>
#include <QTest>
#include <gtest/gtest.h>
#include <string>

#include "resources/CommandIds.h"
#include "tests/support/WaitFor.h"
#include "ui/MainWindow.h"
#include "ui/TransferLog.h"
#include "ui/TransferLogWindow.h"

namespace {
class TransferLogTest : public ::testing::Test {
protected:
    void SetUp() override { TransferLog::Clear(); }
    void TearDown() override { TransferLog::Clear(); }
};

// The line without its leading time ("12:34:56 ").
std::string Untimed(const TransferLog::Entry& entry)
{
    // The time takes 8 characters and a space follows it, so the rest begins at index 9.
    return TransferLog::Line(entry).substr(9);
}
} // namespace

TEST_F(TransferLogTest, PasswordsAreNeverKept)
{
    // PASS counts as a whole word in any letter case, and the result is the same with or without
    // something after it. PASV and PASSWORD merely begin alike and stay unchanged.
    struct Case {
        const char* sent;
        const char* kept;
    } cases[] = {
        { "PASS secret", "PASS ****" },
        { "pass secret", "PASS ****" },
        { "Pass ", "PASS ****" },
        { "PASS", "PASS ****" },
        { "USER joe", "USER joe" },
        { "PASV", "PASV" },
        { "PASSWORD x", "PASSWORD x" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sent);
        EXPECT_EQ(TransferLog::Masked(c.sent), c.kept);
    }
    // Masking happens as the entry is added, and the line ending is dropped as well, so the stored
    // text is exactly "PASS ****".
    TransferLog::AddCommand("mvs1", "", "PASS secret\r\n");
    ASSERT_EQ(TransferLog::Entries().size(), 1u);
    EXPECT_EQ(TransferLog::Entries()[0].text, "PASS ****");
    EXPECT_EQ(TransferLog::Text().find("secret"), std::string::npos);
}

TEST_F(TransferLogTest, LinesGiveTimeMachineNameAndDirection)
{
    TransferLog::AddCommand("mvs1", "", "USER joe\r\n");
    TransferLog::AddReply("mvs1", "'A.B(C)'", "226 Transfer complete.\r\n");
    const auto& entries = TransferLog::Entries();
    ASSERT_EQ(entries.size(), 2u);
    // The sign gives the direction, > for a command and < for a reply. An empty name leaves no
    // extra space after the machine.
    EXPECT_EQ(Untimed(entries[0]), "mvs1 > USER joe");
    EXPECT_EQ(Untimed(entries[1]), "mvs1 'A.B(C)' < 226 Transfer complete.");
    const std::string& time = entries[0].time;
    ASSERT_EQ(time.size(), 8u);
    EXPECT_EQ(time[2], ':');
    EXPECT_EQ(time[5], ':');
}

TEST_F(TransferLogTest, TheOldestEntriesGoBeyondTheBound)
{
    // Adds three more than the bound, numbered from 0, so 0, 1 and 2 fall out and "200 3" becomes
    // the oldest.
    for (std::size_t i = 0; i < TransferLog::kMaxEntries + 3; ++i)
        TransferLog::AddReply("m", "", "200 " + std::to_string(i));
    const auto& entries = TransferLog::Entries();
    ASSERT_EQ(entries.size(), TransferLog::kMaxEntries);
    EXPECT_EQ(entries.front().text, "200 3");
    EXPECT_EQ(entries.back().text, "200 " + std::to_string(TransferLog::kMaxEntries + 2));
}

TEST_F(TransferLogTest, TheViewCommandShowsTheLogNewestLastAndFollowsIt)
{
    MainWindow frame;
    // Added before the window exists, so opening it must load earlier entries; the reply added
    // further down tests that it follows new ones.
    TransferLog::AddCommand("mvs1", "", "USER joe");
    ASSERT_TRUE(frame.RouteCommand(Cmd::ViewTransferLog));
    TransferLogWindow* window = TransferLogWindow::Instance();
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(window->windowTitle().toStdString(), "Quillet - Transfer Log");
    auto* edit = window->findChild<QPlainTextEdit*>("transferLogEdit");
    ASSERT_NE(edit, nullptr);
    EXPECT_TRUE(edit->isReadOnly());
    EXPECT_TRUE(edit->textInteractionFlags() & Qt::TextSelectableByMouse);
    TransferLog::AddReply("mvs1", "", "331 Password required");
    const std::string shown = edit->toPlainText().toStdString();
    EXPECT_NE(shown.find("mvs1 > USER joe\n"), std::string::npos) << shown;
    // The expected line is 28 characters long, so this also shows that no line break follows the
    // newest entry.
    EXPECT_EQ(shown.substr(shown.size() - 28), "mvs1 < 331 Password required");
    // Shown again, the same window comes to the front.
    ASSERT_TRUE(frame.RouteCommand(Cmd::ViewTransferLog));
    EXPECT_EQ(TransferLogWindow::Instance(), window);
    delete window;
}

TEST_F(TransferLogTest, EscClosesTheWindow)
{
    TransferLogWindow* window = TransferLogWindow::Show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window));
    auto* edit = window->findChild<QPlainTextEdit*>("transferLogEdit");
    ASSERT_NE(edit, nullptr);
    edit->setFocus();
    // The key goes to the read-only edit, which has the focus, and must still close the window
    // around it.
    QTest::keyClick(edit, Qt::Key_Escape);
    EXPECT_EVENTUALLY(!window->isVisible());
    // Closing hides the window but leaves the object alive, so the test deletes it.
    delete window;
}
