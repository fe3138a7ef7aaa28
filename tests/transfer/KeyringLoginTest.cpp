// A login whose password the desktop's keyring holds (a private keyring of the test's own): a
// transfer from a window with no password typed waits for the keyring with its Status window
// saying why, and logs in with the keyring's password. (One keyring per test program: the
// process keeps the first bus it talks to.)
#include <algorithm>
#include <gtest/gtest.h>

#include "resources/CommandIds.h"
#include "tests/support/KeyringWindow.h"
#include "tests/support/PrivateKeyring.h"

TEST(KeyringLogin, TransferWithNoPasswordTypedWaitsForTheKeyringAndLogsIn)
{
    PrivateKeyring keyring;
    ASSERT_EQ(keyring.Error(), "");
    KeyringWindow w;
    ASSERT_NO_FATAL_FAILURE(w.Begin());
    StatusLines& status = w.status;
    ASSERT_TRUE(w.window->view.OnCommand(Cmd::FtpAutoReceive));

    EXPECT_EQ(w.window->Text(), "from the host\r\n");
    // The wait is told just before the connection is opened with what the keyring gave.
    const auto reading = std::find(status.lines.begin(), status.lines.end(),
        "Reading the password from the desktop's keyring...");
    ASSERT_NE(reading, status.lines.end()) << testing::PrintToString(status.lines);
    ASSERT_NE(reading + 1, status.lines.end());
    EXPECT_EQ(*(reading + 1), "FTP: Opening Connection...");
    EXPECT_TRUE(status.PaneShowed("Received OK.")) << testing::PrintToString(status.pane);
}
