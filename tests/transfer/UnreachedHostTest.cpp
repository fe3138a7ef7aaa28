// A host that cannot be reached, through Receive and Send with the real prompt: the message says
// where the program looked and why it got no connection, and the machine typed for it does not
// stay in the machine history; one that was reached does.
#include <QComboBox>
#include <QPushButton>
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "resources/CommandIds.h"
#include "settings/AppSettings.h"
#include "tests/support/EditorTestSupport.h"
#include "tests/support/FtpServer.h"
#include "tests/support/ModalDialog.h"
#include "tests/support/RefusingPort.h"
#include "tests/support/ServerSettings.h"
#include "tests/support/TempDir.h"
#include "tests/support/TransferTestSupport.h"
#include "transfer/RemoteFileDialog.h"
#include "transfer/TransferCommands.h"

namespace {
// Runs Receive and Send against a refusing port, an unknown host name and a live test server, and
// compares the messages, the window's text and the machine history. The history lives in the
// global AppSettings, so the tests set it before each run and read it afterwards. RunTyping does
// one run: it makes a new window, arranges the answer to the prompt and then issues the command.
const HistoryList kSeeds = { "seen.example", "localhost" };

class UnreachedHost : public ::testing::Test {
protected:
    UnreachedHost()
    {
        AppSettings = SettingsReaching(server, cache.path());
        AppSettings.Template = "#";
        AppSettings.MachineHistory = kSeeds;
    }
    void SetUp() override
    {
        // Checked here and not in the constructor, because a fatal assertion returns from its
        // function and cannot be used in a constructor.
        ASSERT_TRUE(server.started()) << server.error();
        WriteFileBytes(server.file("prog.c"), "remote\r\n");
    }

    // Receive or Send in a new window, the prompt accepted with this machine typed in.
    void RunTyping(Cmd command, const std::string& machine)
    {
        window = std::make_unique<EditorWindow>(frame);
        TransferCommands::AttachTo(window->view, AppSettings, frame);
        window->control().SetWindowText("local\r\n");
        // The text just set counts as unsaved typing; with the flag left on, a receive could ask
        // about overwriting it and add a message the tests do not expect.
        window->doc.SetModifiedFlag(false);
        window->doc.SetTitle("prog.c");
        // Must be arranged before OnCommand, which shows the prompt and waits for it to be closed.
        WhenModal<RemoteFileDialog>([machine](RemoteFileDialog* dialog) {
            dialog->findChild<QComboBox*>("machineBox")
                ->setEditText(QString::fromLatin1(machine.c_str()));
            dialog->findChild<QPushButton*>("okButton")->click();
        });
        messages.requests.clear();
        ASSERT_TRUE(window->view.OnCommand(command));
    }

    FtpServer server;
    TempDir cache;
    MainWindow frame;
    MessageRecorder messages;
    // Declared last so that it is destroyed first, while the frame and the message recorder it
    // worked with still exist.
    std::unique_ptr<EditorWindow> window;
};

std::string PortOf(const std::string& machine)
{
    return machine.substr(machine.find(':') + 1);
}
} // namespace

TEST_F(UnreachedHost, IsNamedWithTheReasonAndLeavesNoMachineInTheHistory)
{
    const RefusingPort refusing;
    // The second machine is typed without a port, so its message names FTP's default, 21. The
    // top-level domain .invalid is reserved and never resolves.
    struct Case {
        const char* what;
        std::string machine;
        std::string secondLine;
    } cases[] = {
        { "nothing listening on the port", refusing.machine(),
            "Host 127.0.0.1, port " + PortOf(refusing.machine()) + ": connection refused." },
        { "a name no resolver knows", "nonexistent.invalid",
            "Host nonexistent.invalid, port 21: host name not known." },
    };
    for (const Cmd command : { Cmd::FtpReceive, Cmd::FtpSend }) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.what) + (command == Cmd::FtpSend ? ", send" : ", receive"));
            AppSettings.MachineHistory = kSeeds;
            RunTyping(command, c.machine);
            EXPECT_EQ(messages.Texts(),
                std::vector<std::string> {
                    "Could Not Establish FTP Connection!\n" + c.secondLine });
            EXPECT_EQ(AppSettings.MachineHistory, kSeeds);
            // A failed receive must leave the local text alone, just as a failed send does.
            EXPECT_EQ(window->Text(), "local\r\n");
            ExpectCommandCleanedUp();
        }
    }
}

TEST_F(UnreachedHost, AReachedMachineEntersTheHistoryAndAKnownOneKeepsItsPlace)
{
    const RefusingPort refusing;
    for (const Cmd command : { Cmd::FtpReceive, Cmd::FtpSend }) {
        SCOPED_TRACE(command == Cmd::FtpSend ? "send" : "receive");
        AppSettings.MachineHistory = kSeeds;
        RunTyping(command, server.machine());
        EXPECT_EQ(messages.Texts(), std::vector<std::string> {});
        // The new machine goes to the front, and the seeds keep their order behind it.
        EXPECT_EQ(AppSettings.MachineHistory,
            (HistoryList { server.machine(), "seen.example", "localhost" }));

        // A machine offered before stays, newest as it was, though not reached this time.
        AppSettings.MachineHistory = { refusing.machine(), "seen.example", "localhost" };
        RunTyping(command, refusing.machine());
        // The one message shows that the connection really failed, so the history below is that of
        // a machine not reached.
        ASSERT_EQ(messages.requests.size(), 1u);
        EXPECT_EQ(AppSettings.MachineHistory,
            (HistoryList { refusing.machine(), "seen.example", "localhost" }));
    }
}
