// SSLKEYLOGFILE names a file where libcurl would write the TLS secrets of every connection, and
// those decrypt the PASS command. The program takes no such orders from its environment. This
// file holds one test: the variable must be set before the process's first transfer.
#include <cstdlib>
#include <gtest/gtest.h>

#include "resources/CommandIds.h"
#include "settings/AppSettings.h"
#include "tests/support/EditorTestSupport.h"
#include "tests/support/FtpServer.h"
#include "tests/support/TempDir.h"
#include "tests/support/WindowSession.h"
#include "transfer/TransferCommands.h"

TEST(TlsKeyLog, AReceiveOverTlsWritesNoKeyLogWhateverTheEnvironmentSays)
{
    TempDir folder;
    const std::string keyLog = folder.file("keys.log");
    ASSERT_EQ(::setenv("SSLKEYLOGFILE", keyLog.c_str(), 1), 0);
    FtpServer::Options options;
    options.tlsSubjectAltName = "IP:127.0.0.1";
    FtpServer server(options);
    ASSERT_TRUE(server.started()) << server.error();
    WriteFileBytes(server.file("prog.c"), "over TLS\r\n");
    AppSettings = AppSettingsRecord {};
    AppSettings.FilePath = folder.path();
    AppSettings.Security = 1;
    AppSettings.DataMode = 1;
    AppSettings.CaFile = server.caFile();
    MainWindow frame;
    MessageRecorder messages;
    EditorWindow window { frame };
    TransferCommands::AttachTo(window.view, AppSettings, frame);
    ArrangePriorTransfer(window.view, server.machine(), server.user(), server.password());
    window.doc.SetTitle("prog.c");

    ASSERT_TRUE(window.view.OnCommand(Cmd::FtpAutoReceive));

    EXPECT_EQ(window.Text(), "over TLS\r\n") << ::testing::PrintToString(messages.Texts());
    EXPECT_EQ(server.commands().front(), "AUTH TLS");
    EXPECT_FALSE(FileExists(keyLog));
    EXPECT_EQ(std::getenv("SSLKEYLOGFILE"), nullptr);
}
