// libcurl is loaded by the first transfer, not with the program: a window that never transfers
// anything never pays for it, and the first receive works all the same.
#include <QComboBox>
#include <QPushButton>
#include <fstream>
#include <gtest/gtest.h>

#include "resources/CommandIds.h"
#include "settings/AppSettings.h"
#include "tests/support/EditorTestSupport.h"
#include "tests/support/FtpServer.h"
#include "tests/support/MessageRecorder.h"
#include "tests/support/RemoteFilePrompt.h"
#include "tests/support/TempDir.h"
#include "transfer/RemoteFileDialog.h"
#include "transfer/TransferCommands.h"

namespace {
bool LibcurlIsLoaded()
{
    std::ifstream maps("/proc/self/maps");
    for (std::string line; std::getline(maps, line);)
        if (line.find("/libcurl.so") != std::string::npos)
            return true;
    return false;
}
} // namespace

TEST(TransferLibrary, IsLoadedByTheFirstTransferOnly)
{
    FtpServer server;
    ASSERT_TRUE(server.started()) << server.error();
    TempDir cache;
    AppSettings = AppSettingsRecord {};
    AppSettings.Machine = server.machine();
    AppSettings.User = server.user();
    AppSettings.Password = server.password();
    AppSettings.Template = "#";
    AppSettings.FilePath = cache.path();
    AppSettings.GlobalUserPass = 0;
    EditorWindow window;
    TransferCommands::AttachTo(window.view, AppSettings);
    window.control().SetWindowText("typed\r\n");
    EXPECT_FALSE(LibcurlIsLoaded()) << "a window and its editing need no transfer library";

    WriteFileBytes(server.file("a.txt"), "from the host\n");
    AcceptPrompt("a.txt");
    MessageRecorder messages;
    messages.answers = { Answer::Yes }; // the question about overwriting the typed text
    ASSERT_TRUE(window.view.OnCommand(Cmd::FtpReceive));

    EXPECT_EQ(window.Text(), "from the host\r\n");
    EXPECT_TRUE(LibcurlIsLoaded());
    AppSettings = AppSettingsRecord {};
}
