// Receive and Auto Receive against servers that fail the way real hosts and networks do. Each
// row is one fault; after it the window, its cache files and the process must be as they were,
// the failure told once, the password nowhere, and the next receive from a healthy server must
// work.
#include <QComboBox>
#include <QPushButton>
#include <gtest/gtest.h>
#include <tuple>

#include "resources/CommandIds.h"
#include "settings/AppSettings.h"
#include "tests/support/FaultTestSupport.h"
#include "tests/support/FtpServer.h"
#include "tests/support/RemoteFilePrompt.h"
#include "tests/support/WindowSession.h"
#include "transfer/FtpSession.h"
#include "transfer/RemoteFileDialog.h"
#include "transfer/TransferCommands.h"

namespace {
const std::string kUser = "IBMUSER";
// Unlike any text the program or the server could show by chance.
const std::string kWrongPassword = "Wrong-Pw5";
const std::string kPassword = "Rv8-quiet-Pw3";
const std::string kRemoteText = LinesOfText(1000, 'r');

FtpServer::Options Server(std::string fault = {}, std::string stall = {}, std::string close = {})
{
    return FaultyServer(kUser, kPassword, std::move(fault), std::move(stall), std::move(close));
}

struct Fault {
    const char* what;
    FtpServer::Options server;
    // A part of the one message the failure shows ("{port}" stands for the server's port), and
    // whether it is the internet error box.
    std::string messagePart;
    bool errorBox;
    // The last Status window line: the step the failure met.
    std::string lastStep;
    // Whether the wrong password is typed instead of the right one.
    bool wrongPassword = false;
};

std::vector<Fault> ReceiveFaultTable()
{
    FtpServer::Options drops = Server("retr-drops-after-bytes");
    drops.faultBytes = 300;
    return {
        { "data connection dropped after 300 bytes (426)", drops,
            // libcurl's words vary with what it sees first; the server's reply is shown.
            "\n426 Connection closed; transfer aborted.", true, "FTP: Downloading File..." },
        { "RETR stalls after its 125", Server("retr-stalls-after-125"), "Timeout was reached", true,
            "FTP: Downloading File..." },
        { "server never connects back in active mode", Server("never-connects-back"),
            "FTP: Accepting server connect has timed out", true, "FTP: Downloading File..." },
        // The way out is told in a line of its own, with the dialog's names for the choices.
        { "server never connects back in active mode: what to try", Server("never-connects-back"),
            "\nThe host could not connect back for the data (active mode): try \"Active, then "
            "passive\" or \"Passive\" in Settings > Transfer Settings.",
            true, "FTP: Downloading File..." },
        { "PORT and EPRT refused (504)", Server("port-refused"), "FTP: command PORT failed", true,
            "FTP: Downloading File..." },
        // libcurl takes a 421 for the server's time-out, at once, and the reply is shown.
        { "control connection closed (421) during RETR", Server({}, {}, "RETR"),
            "Timeout was reached\n421 Service not available", true, "FTP: Downloading File..." },
        // The 421 answers PASS, so only its code is shown.
        { "control connection closed (421) during login", Server({}, {}, "PASS"),
            "Timeout was reached\n421 ****", true, "FTP: Opening Connection..." },
        { "control connection dropped without a reply during RETR",
            Server("close-silently", {}, "RETR"), "Failure when receiving data from the peer", true,
            "FTP: Downloading File..." },
        // Nothing of the host came back: where it was looked for, and for how long.
        { "banner never sent", Server({}, "GREETING"),
            "Could Not Establish FTP Connection!\nHost 127.0.0.1, port {port}: no answer within "
            "1.5 s.",
            false, "FTP: Opening Connection..." },
        { "RETR never answered", Server({}, "RETR"), "Timeout was reached", true,
            "FTP: Downloading File..." },
        { "wrong password (530)", Server(), "Login denied\n530 ", true,
            "FTP: Opening Connection...", true },
        // The reply shown must not show the password the server echoed: a reply to PASS keeps
        // only its code.
        { "wrong password (530) echoed back in the reply", Server("replies-echo-arguments"),
            "Login denied\n530 ****", true, "FTP: Opening Connection...", true },
        { "wrong password (530) with odd multi-line replies in pieces", Server("odd-replies"),
            "Login denied\n530 ****", true, "FTP: Opening Connection...", true },
    };
}

enum class Command { Receive, AutoReceive };

std::string NameOf(Command command)
{
    return command == Command::Receive ? "Receive" : "AutoReceive";
}

class ReceiveFaultsFixture : public ::testing::Test {
protected:
    ReceiveFaultsFixture()
    {
        AppSettings = AppSettingsRecord {};
        AppSettings.Template = "#";
        AppSettings.FilePath = cache.path();
        AppSettings.GlobalUserPass = 0;
        AppSettings.User = kUser;
        AppSettings.Password = kPassword;
    }

    void SetUp() override
    {
        ASSERT_TRUE(healthy.started()) << healthy.error();
        ASSERT_TRUE(watch.pane.watching());
        WriteFileBytes(healthy.file("prog.c"), "healthy\r\n");
    }

    // A window that has received before, so Auto Receive asks nothing, holding edits of its own.
    void NewEditedWindow(const std::string& machine, const std::string& password)
    {
        window = std::make_unique<EditorWindow>(frame);
        TransferCommands::AttachTo(window->view, AppSettings, frame);
        ArrangePriorTransfer(window->view, machine, kUser, password);
        SessionOf(window->view).connectNoted = true;
        window->control().SetWindowText("local edits\r\n");
        window->doc.SetModifiedFlag(true);
        window->doc.SetTitle("prog.c");
    }

    void Run(Command command)
    {
        // The overwrite question is answered Yes; then the command goes on to the server.
        watch.messages.answers = { Answer::Yes };
        if (command == Command::Receive) {
            AcceptPrompt("prog.c");
        }
        ASSERT_TRUE(window->view.OnCommand(
            command == Command::Receive ? Cmd::FtpReceive : Cmd::FtpAutoReceive));
    }

    // The messages after the overwrite question.
    std::vector<MessageBoxRequest> FailureMessages() const
    {
        std::vector<MessageBoxRequest> shown = watch.messages.requests;
        if (!shown.empty() && shown.front().buttons == MsgButtons::YesNo)
            shown.erase(shown.begin());
        return shown;
    }

    ScopedSessionTimeouts timeouts { ShortTimeouts() };
    FtpServer healthy { Server() };
    TempDir cache;
    MainWindow frame;
    CommandWatch watch { frame };
    std::unique_ptr<EditorWindow> window;
};

// One row of the fault table under one of the two commands.
class ReceiveFaults : public ReceiveFaultsFixture,
                      public ::testing::WithParamInterface<std::tuple<Command, std::size_t>> { };

// Receive and Auto Receive alone.
class ReceiveCommands : public ReceiveFaultsFixture,
                        public ::testing::WithParamInterface<Command> { };
} // namespace

TEST_P(ReceiveFaults, IsToldOnceAndLeavesTheWindowAndTheCacheAsTheyWere)
{
    const Command command = std::get<0>(GetParam());
    // Qt opens a few descriptors of its own on first use (fonts, the Status window): one healthy
    // command first, so that only the faulty command is counted.
    NewEditedWindow(healthy.machine(), kPassword);
    Run(command);
    ASSERT_EQ(window->Text(), "healthy\r\n");

    {
        const Fault fault = ReceiveFaultTable().at(std::get<1>(GetParam()));
        SCOPED_TRACE(fault.what);
        FtpServer server(fault.server);
        ASSERT_TRUE(server.started()) << server.error();
        WriteFileBytes(server.file("prog.c"), kRemoteText);
        WriteFileBytes(cache.file("prog.c.qlt"), "cached\r\n");
        WriteFileBytes(cache.file("old_prog.c.qlt"), "older\r\n");
        const auto cacheBefore = FilesBesideTemp(cache.path());
        const std::string typed = fault.wrongPassword ? kWrongPassword : kPassword;
        NewEditedWindow(server.machine(), typed);
        watch.Clear();
        const auto descriptors = OpenDescriptors();
        StandardErrorCapture trace;

        Run(command);

        const std::string stderrText = trace.Stop();
        EXPECT_EQ(DescriptorsLeftOpen(descriptors), std::vector<std::string> {});
        const std::vector<MessageBoxRequest> shown = FailureMessages();
        ASSERT_EQ(shown.size(), 1u) << ::testing::PrintToString(watch.messages.Texts());
        EXPECT_NE(shown[0].text.find(WithPort(fault.messagePart, server.port())), std::string::npos)
            << shown[0].text;
        EXPECT_EQ(shown[0].icon == MsgIcon::Exclamation, fault.errorBox) << shown[0].text;
        EXPECT_EQ(window->Text(), "local edits\r\n");
        EXPECT_TRUE(window->doc.IsModified());
        EXPECT_EQ(window->doc.GetTitle(), "prog.c");
        EXPECT_EQ(window->doc.GetPathName(), "");
        EXPECT_EQ(FilesBesideTemp(cache.path()), cacheBefore);
        // The healthy receive before moved it into place, and a failed fetch leaves no part.
        EXPECT_FALSE(FileExists(cache.file("Temp.qlt")));
        ASSERT_FALSE(watch.status.lines.empty());
        EXPECT_EQ(watch.status.lines.back(), fault.lastStep);
        EXPECT_NE(watch.recorded.texts.back(), "Received OK.");
        EXPECT_EQ(watch.PlacesShowing(typed, stderrText), std::vector<std::string> {});
        ExpectCommandCleanedUp();

        // The same window receives from a healthy server at once.
        SessionOf(window->view).remote.Machine = healthy.machine();
        SessionOf(window->view).remote.Password = kPassword;
        watch.Clear();
        Run(command);
        EXPECT_EQ(window->Text(), "healthy\r\n");
        EXPECT_EQ(watch.recorded.texts.back(), "Received OK.");
        EXPECT_EQ(ReadFileBytes(cache.file("old_prog.c.qlt")), "cached\r\n");
    }

    // Nor did it reach the settings file, which holds only its protected form.
    ExpectStoredPasswordOnlyProtected(kPassword);
}

TEST_P(ReceiveCommands, RepliesInPiecesMultiLineAndOddTextsStillReceiveEveryByte)
{
    FtpServer server(Server("odd-replies"));
    ASSERT_TRUE(server.started()) << server.error();
    WriteFileBytes(server.file("prog.c"), kRemoteText);
    NewEditedWindow(server.machine(), kPassword);
    StandardErrorCapture trace;

    Run(GetParam());

    const std::string stderrText = trace.Stop();
    EXPECT_EQ(FailureMessages().size(), 0u) << ::testing::PrintToString(watch.messages.Texts());
    EXPECT_EQ(window->Text(), kRemoteText);
    EXPECT_EQ(ReadFileBytes(cache.file("prog.c.qlt")), kRemoteText);
    EXPECT_EQ(watch.recorded.texts.back(), "Received OK.");
    EXPECT_EQ(watch.PlacesShowing(kPassword, stderrText), std::vector<std::string> {});
    ExpectCommandCleanedUp();
}

INSTANTIATE_TEST_SUITE_P(Rows, ReceiveFaults,
    ::testing::Combine(::testing::Values(Command::Receive, Command::AutoReceive),
        ::testing::Range(std::size_t { 0 }, ReceiveFaultTable().size())),
    [](const ::testing::TestParamInfo<std::tuple<Command, std::size_t>>& info) {
        return NameOf(std::get<0>(info.param)) + "_"
            + TestNameOf(ReceiveFaultTable().at(std::get<1>(info.param)).what);
    });

INSTANTIATE_TEST_SUITE_P(Commands, ReceiveCommands,
    ::testing::Values(Command::Receive, Command::AutoReceive),
    [](const ::testing::TestParamInfo<Command>& info) { return NameOf(info.param); });
