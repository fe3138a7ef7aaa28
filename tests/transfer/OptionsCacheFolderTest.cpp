// A cache folder changed in Global Options is where the next receive puts its files.
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <filesystem>
#include <gtest/gtest.h>

#include "resources/CommandIds.h"
#include "settings/AppSettings.h"
#include "tests/support/EditorTestSupport.h"
#include "tests/support/FtpServer.h"
#include "tests/support/RemoteFilePrompt.h"
#include "tests/support/ServerSettings.h"
#include "tests/support/TempDir.h"
#include "transfer/RemoteFileDialog.h"
#include "transfer/TransferCommands.h"
#include "ui/OptionsDialog.h"

namespace {
TEST(OptionsCacheFolder, AReceiveAfterTheFolderChangedLandsInTheNewFolder)
{
    // The working directory belongs to the whole process, so it is noted here and put back in the
    // last line for the tests that run after this one.
    const std::filesystem::path startDirectory = std::filesystem::current_path();
    FtpServer server;
    ASSERT_TRUE(server.started()) << server.error();
    TempDir oldCache;
    TempDir newCache;
    AppSettings = SettingsReaching(server, oldCache.path());
    AppSettings.Template = "#";
    MainWindow frame;
    MessageRecorder messages;
    EditorWindow window { frame };
    TransferCommands::AttachTo(window.view, AppSettings, frame);
    WriteFileBytes(server.file("notes.txt"), "new home\r\n");

    // The answer is prepared before the command is routed, because the dialog is modal and the
    // command does not return until it closes.
    WhenModal<OptionsDialog>([&](OptionsDialog* dialog) {
        // The folder is typed with a trailing slash, and the setting must come out without it:
        // "/tmp/a/" is stored as "/tmp/a".
        dialog->findChild<QLineEdit*>("cacheFolderEdit")
            ->setText(QString::fromStdString(newCache.path() + "/"));
        dialog->findChild<QPushButton*>("okButton")->click();
    });
    ASSERT_TRUE(frame.RouteCommand(Cmd::Options));
    ASSERT_EQ(AppSettings.FilePath, newCache.path());

    AcceptPrompt("notes.txt");
    ASSERT_TRUE(window.view.OnCommand(Cmd::FtpReceive));

    // The cache file is the remote name with ".qlt" added, and the document must take that path
    // too, not just the text.
    EXPECT_EQ(ReadFileBytes(newCache.file("notes.txt.qlt")), "new home\r\n");
    EXPECT_EQ(window.doc.GetPathName(), newCache.file("notes.txt.qlt"));
    EXPECT_TRUE(std::filesystem::is_empty(oldCache.path()));
    EXPECT_TRUE(messages.requests.empty());
    std::filesystem::current_path(startDirectory);
}
} // namespace
