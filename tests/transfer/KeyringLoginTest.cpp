// A login whose password the desktop's keyring holds (a private keyring of the test's own): a
// transfer from a window with no password typed waits for the keyring with its Status window
// saying why, and logs in with the keyring's password. (One keyring per test program: the
// process keeps the first bus it talks to.)
#include <algorithm>
#include <gtest/gtest.h>
#include <memory>

#include "resources/CommandIds.h"
#include "settings/AppSettings.h"
#include "settings/StoredPasswords.h"
#include "tests/support/EditorTestSupport.h"
#include "tests/support/FtpServer.h"
#include "tests/support/MessageRecorder.h"
#include "tests/support/PasswordRun.h"
#include "tests/support/PrivateKeyring.h"
#include "tests/support/ServerSettings.h"
#include "tests/support/StatusLines.h"
#include "tests/support/TempDir.h"
#include "tests/support/WaitFor.h"
#include "tests/support/WindowSession.h"
#include "transfer/TransferCommands.h"
#include "ui/MainWindow.h"

TEST(KeyringLogin, TransferWithNoPasswordTypedWaitsForTheKeyringAndLogsIn)
{
    PrivateKeyring keyring;
    ASSERT_EQ(keyring.Error(), "");
    FtpServer server;
    ASSERT_TRUE(server.started()) << server.error();
    WriteFileBytes(server.file("kept.txt"), "from the host\r\n");
    TempDir cache;
    AppSettings = SettingsReaching(server, cache.path());
    StoredPasswords passwords;
    KeepInAnEarlierRun({ server.machine(), server.user() }, server.password(), passwords);
    AppSettings.Passwords = &passwords;
    AppSettings.Password.clear();

    MainWindow frame;
    MessageRecorder messages;
    StatusLines status;
    EditorWindow window(frame);
    TransferCommands::AttachTo(window.view, AppSettings, frame);
    ArrangePriorTransfer(window.view, server.machine(), server.user(), "");
    window.doc.SetTitle("kept.txt");
    ASSERT_TRUE(window.view.OnCommand(Cmd::FtpAutoReceive));

    EXPECT_EQ(window.Text(), "from the host\r\n");
    // The wait is told just before the connection is opened with what the keyring gave.
    const auto reading = std::find(status.lines.begin(), status.lines.end(),
        "Reading the password from the desktop's keyring...");
    ASSERT_NE(reading, status.lines.end()) << testing::PrintToString(status.lines);
    ASSERT_NE(reading + 1, status.lines.end());
    EXPECT_EQ(*(reading + 1), "FTP: Opening Connection...");
    EXPECT_TRUE(status.PaneShowed("Received OK.")) << testing::PrintToString(status.pane);
    AppSettings.Passwords = nullptr;
}
