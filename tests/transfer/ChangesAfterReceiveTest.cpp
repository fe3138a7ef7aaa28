// The changes windows of a window that received its text from a real FTP server: since the
// receive, and since the old copy the cache folder keeps.
#include <QApplication>
#include <QComboBox>
#include <QPushButton>
#include <gtest/gtest.h>
#include <memory>

#include "editor/ChangesWindow.h"
#include "resources/CommandIds.h"
#include "settings/AppSettings.h"
#include "tests/support/EditorTestSupport.h"
#include "tests/support/FtpServer.h"
#include "tests/support/RemoteFilePrompt.h"
#include "tests/support/ServerSettings.h"
#include "tests/support/ShownChangesWindow.h"
#include "tests/support/TempDir.h"
#include "transfer/RemoteFileDialog.h"
#include "transfer/TransferCommands.h"

namespace {
const std::string kName = "prog.cbl";

// Each test gets its own server, cache folder and editor window, so whether an old copy exists
// depends only on the receives made in that test.
class ChangesAfterReceive : public ::testing::Test {
protected:
    ChangesAfterReceive()
    {
        // The settings are filled in before the window's commands are attached to them.
        AppSettings = SettingsReaching(server, cache.path());
        AppSettings.Template = "#";
        window = std::make_unique<EditorWindow>(frame);
        TransferCommands::AttachTo(window->view, AppSettings, frame);
    }
    ~ChangesAfterReceive() override
    {
        // Deletes at once rather than later, so each pass finds the next window or none. This runs
        // before the members are destroyed, while the editor window still exists.
        while (ChangesWindow* dialog = OpenChangesWindow())
            delete dialog;
    }
    // ASSERT macros return from the function they stand in, which a constructor does not allow, so
    // the server is checked here.
    void SetUp() override { ASSERT_TRUE(server.started()) << server.error(); }

    void Receive(const std::string& stored)
    {
        WriteFileBytes(server.file(kName), stored);
        // The answer to the prompt is arranged first, because the command below asks for the name
        // while it runs.
        AcceptPrompt(kName);
        ASSERT_TRUE(window->view.OnCommand(Cmd::FtpReceive));
        ASSERT_EQ(frame.StatusText(), "Received OK.");
    }
    bool Enabled(Cmd id)
    {
        // False means either that the view does not know the command or that it is greyed.
        CommandState state;
        return window->view.OnUpdateCommand(id, state) && state.enabled;
    }

    FtpServer server;
    TempDir cache;
    MainWindow frame;
    MessageRecorder messages;
    std::unique_ptr<EditorWindow> window;
};
} // namespace

TEST_F(ChangesAfterReceive, AnEditIsShownAgainstTheReceivedText)
{
    EXPECT_FALSE(Enabled(Cmd::ViewChangesSinceReceive));
    Receive("a\nb\nc\n");
    EXPECT_TRUE(Enabled(Cmd::ViewChangesSinceReceive));
    window->control().SetWindowText("a\r\nB\r\nc\r\n");
    ASSERT_TRUE(window->view.OnCommand(Cmd::ViewChangesSinceReceive));
    ChangesWindow* dialog = OpenChangesWindow();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->windowTitle(), "Quillet - Changes Since Receive");
    EXPECT_EQ(dialog->SummaryText(), "1 line changed");
    EXPECT_EQ(dialog->RowsText(),
        "     1      1   a\n"
        "     2        - b\n"
        "            2 + B\n"
        "     3      3   c\n");
}

TEST_F(ChangesAfterReceive, TheOldCopyIsComparedOnceASecondReceiveHasKeptOne)
{
    Receive("first\nsame\n");
    EXPECT_FALSE(Enabled(Cmd::ViewChangesSinceOldCopy)) << "no old copy yet";
    // This receive finds the first one's cache file and moves it aside, which creates the old
    // copy.
    Receive("second\nsame\n");
    EXPECT_TRUE(Enabled(Cmd::ViewChangesSinceOldCopy));
    ASSERT_TRUE(window->view.OnCommand(Cmd::ViewChangesSinceOldCopy));
    ChangesWindow* dialog = OpenChangesWindow();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->windowTitle(), "Quillet - Changes Since Old Copy");
    EXPECT_EQ(dialog->RowsText(),
        "     1        - first\n"
        "            1 + second\n"
        "     2      2   same\n");
}

TEST_F(ChangesAfterReceive, WithoutAnOldCopyTheCommandSaysSo)
{
    // The title alone names the file; nothing was received, so the cache folder is still empty.
    window->doc.SetTitle(kName);
    ASSERT_TRUE(window->view.OnCommand(Cmd::ViewChangesSinceOldCopy));
    EXPECT_EQ(messages.Texts(),
        std::vector<std::string> {
            "Nothing to compare: the cache folder holds no old copy of prog.cbl." });
    EXPECT_EQ(OpenChangesWindow(), nullptr);
}
