// A Security value that is neither None nor Require TLS (a damaged or hand-edited settings
// file) never falls back to plain FTP: receive, send and browse connect nowhere and say why.
#include <gtest/gtest.h>

#include "resources/CommandIds.h"
#include "settings/AppSettings.h"
#include "tests/support/FaultTestSupport.h"
#include "tests/support/FtpServer.h"
#include "tests/support/WindowSession.h"
#include "transfer/RemoteBrowserDialog.h"
#include "transfer/TransferCommands.h"

namespace {
// The same text is expected from receive, send and browse.
const std::string kRefused = "The Security transfer setting holds a value that is neither None "
                             "nor Require TLS.\nNo connection was made: choose one in Transfer "
                             "Settings.";
}

TEST(DamagedSecurity, NoCommandConnectsAndEachSaysWhyOnce)
{
    FtpServer server;
    ASSERT_TRUE(server.started()) << server.error();
    WriteFileBytes(server.file("prog.c"), "remote\r\n");
    TempDir cache;
    MainWindow frame;
    MessageRecorder messages;
    // Tries the named marker value and two other numbers that are neither of the valid choices.
    for (const int security : { AppSettingsRecord::kDamagedSecurity, 42, 2 }) {
        SCOPED_TRACE(security);
        // Starts each pass from the defaults, so that nothing but the Security value differs
        // between passes.
        AppSettings = AppSettingsRecord {};
        AppSettings.FilePath = cache.path();
        AppSettings.SafeSend = 0;
        AppSettings.Security = security;
        EditorWindow window { frame };
        TransferCommands::AttachTo(window.view, AppSettings, frame);
        // Gives the window the machine, user and password of a running server, so a command that
        // did connect would show up in that server's log.
        ArrangePriorTransfer(window.view, server.machine(), server.user(), server.password());
        window.control().SetWindowText("mine\r\n");
        window.doc.SetModifiedFlag(false);
        window.doc.SetTitle("prog.c");

        // Cleared before each command, so the comparison after it proves exactly one message from
        // that command.
        messages.requests.clear();
        ASSERT_TRUE(window.view.OnCommand(Cmd::FtpAutoReceive));
        EXPECT_EQ(messages.Texts(), std::vector<std::string> { kRefused }) << "receive";
        messages.requests.clear();
        ASSERT_TRUE(window.view.OnCommand(Cmd::FtpAutoSend));
        EXPECT_EQ(messages.Texts(), std::vector<std::string> { kRefused }) << "send";
        messages.requests.clear();
        {
            // The block ends the dialog's life before the clean-up check at the end of the pass.
            RemoteBrowserDialog browse(SessionOf(window.view).remote, AppSettings, frame, &frame);
            EXPECT_FALSE(browse.ListPlace({}));
        }
        EXPECT_EQ(messages.Texts(), std::vector<std::string> { kRefused }) << "browse";

        // The receive must not have replaced the text; the check of the server's file below does
        // the same for the send.
        EXPECT_EQ(window.Text(), "mine\r\n");
        // An empty log means not even a login was tried. The server is shared by the passes, so
        // this covers the earlier values as well.
        EXPECT_TRUE(server.commands().empty()) << ::testing::PrintToString(server.commands());
        EXPECT_EQ(ReadFileBytes(server.file("prog.c")), "remote\r\n");
        ExpectCommandCleanedUp();
    }
}
