// Send and Auto Send against servers that fail the way real hosts and networks do. Each row is
// one fault; after it the send is never reported as verified, the failure is told once (a
// difference with its report first), the window and the cache folder are as they were, no
// descriptor is left open, the password is shown nowhere, and the next send to a healthy server
// is verified.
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
const std::string kPassword = "Tw6-still-Pw1";
const std::string kText = LinesOfText(1000, 'x');
// The server stores text lines in its own form, LF alone.
std::string InServerForm(std::string text)
{
    for (std::size_t at = text.find("\r\n"); at != std::string::npos; at = text.find("\r\n", at))
        text.erase(at, 1);
    return text;
}
const std::string kStored = InServerForm(kText);
const std::string kRemoteBefore = "the remote file before the send\r\n";

FtpServer::Options Server(std::string fault = {}, std::string stall = {}, std::string close = {})
{
    return FaultyServer(kUser, kPassword, std::move(fault), std::move(stall), std::move(close));
}

// What the remote file holds after the fault.
enum class Remote { Untouched, Sent, Gone, Other };

struct Fault {
    const char* what;
    FtpServer::Options server;
    // A part of each message shown, in order ("{port}" stands for the server's port), and
    // whether the last is the internet error box.
    std::vector<std::string> messageParts;
    bool errorBox;
    // The last Status window line: the step the failure met.
    std::string lastStep;
    Remote remote;
    bool wrongPassword = false;
};

const std::string kPutFailed = "FTP Put Failed or Rejected.\nCould Not Send File!";
const std::string kCompareFailed = "File Compare Failed. Send is Not Guaranteed!";
const std::string kSending = "FTP: Sending File...";
const std::string kFetchingBack = "FTP: Retrieving File for Cross Check...";

std::vector<Fault> SendFaultTable()
{
    FtpServer::Options drops = Server("retr-drops-after-bytes");
    drops.faultBytes = 300;
    FtpServer::Options truncates = Server("stor-truncates");
    truncates.faultBytes = 500;
    return {
        { "STOR refused (553)", Server("stor-refused"), { kPutFailed }, false, kSending,
            Remote::Untouched },
        // The server's own words reach the user, as the internet exception.
        { "STOR answered 451 after the data", Server("stor-fails-after-data"),
            { "\n451 Requested action aborted" }, true, kSending, Remote::Sent },
        { "STOR answered 451 after the data, the old file deleted",
            Server("stor-fails-and-deletes"), { "\n451 Requested action aborted" }, true, kSending,
            Remote::Gone },
        { "STOR stores other bytes than it received", Server("stor-alters-byte"),
            { "Files Differ at character offset 1 ", kCompareFailed }, false, "Comparing Files...",
            Remote::Other },
        { "STOR stores a truncated copy and answers 226", truncates,
            // The server cut 500 bytes of its own form: 5 line ends fewer come back.
            { "\nFile Lengths differ! (Tx:1000/Rx:505).", kCompareFailed }, false,
            "Comparing Files...", Remote::Other },
        { "the cross-check RETR sends other bytes", Server("retr-alters-byte"),
            { "\nMemcmp failed.", kCompareFailed }, false, "Comparing Files...", Remote::Sent },
        { "the cross-check data connection dropped after 300 bytes (426)", drops,
            { "\n426 Connection closed; transfer aborted." }, true, kFetchingBack, Remote::Sent },
        { "the cross-check RETR stalls after its 125", Server("retr-stalls-after-125"),
            { "Timeout was reached" }, true, kFetchingBack, Remote::Sent },
        // The server opened the file for STOR before it waited for the data.
        { "server never connects back in active mode", Server("never-connects-back"),
            { "FTP: Accepting server connect has timed out" }, true, kSending, Remote::Other },
        // The way out is told in a line of its own, with the dialog's names for the choices.
        { "server never connects back in active mode: what to try", Server("never-connects-back"),
            { "\nThe host could not connect back for the data (active mode): try \"Active, then "
              "passive\" or \"Passive\" in Settings > Transfer Settings." },
            true, kSending, Remote::Other },
        { "PORT and EPRT refused (504)", Server("port-refused"), { "FTP: command PORT failed" },
            true, kSending, Remote::Untouched },
        { "control connection closed (421) during STOR", Server({}, {}, "STOR"),
            { "Timeout was reached\n421 Service not available" }, true, kSending,
            Remote::Untouched },
        { "control connection closed (421) during the cross-check RETR", Server({}, {}, "RETR"),
            { "Timeout was reached\n421 Service not available" }, true, kFetchingBack,
            Remote::Sent },
        { "control connection dropped without a reply during STOR",
            Server("close-silently", {}, "STOR"), { "Failure when receiving data from the peer" },
            true, kSending, Remote::Untouched },
        { "STOR never answered", Server({}, "STOR"), { "Timeout was reached" }, true, kSending,
            Remote::Other },
        // Nothing of the host came back: where it was looked for, and for how long.
        { "banner never sent", Server({}, "GREETING"),
            { "Could Not Establish FTP Connection!\nHost 127.0.0.1, port {port}: no answer "
              "within 1.5 s." },
            false, "FTP: Opening Connection...", Remote::Untouched },
        { "wrong password (530)", Server(), { "Login denied\n530 " }, true,
            "FTP: Opening Connection...", Remote::Untouched, true },
        // The reply shown must not show the password the server echoed: a reply to PASS keeps
        // only its code.
        { "wrong password (530) echoed back in the reply", Server("replies-echo-arguments"),
            { "Login denied\n530 ****" }, true, "FTP: Opening Connection...", Remote::Untouched,
            true },
        { "wrong password (530) with odd multi-line replies in pieces", Server("odd-replies"),
            { "Login denied\n530 ****" }, true, "FTP: Opening Connection...", Remote::Untouched,
            true },
    };
}

enum class Command { Send, AutoSend };

std::string NameOf(Command command)
{
    return command == Command::Send ? "Send" : "AutoSend";
}

class SendFaultsFixture : public ::testing::Test {
protected:
    SendFaultsFixture()
    {
        AppSettings = AppSettingsRecord {};
        AppSettings.Template = "#";
        AppSettings.FilePath = cache.path();
        AppSettings.GlobalUserPass = 0;
        AppSettings.User = kUser;
        AppSettings.Password = kPassword;
        AppSettings.SafeSend = 0;
        AppSettings.ConvertTab = 0;
        AppSettings.WarnLen80 = 0;
    }

    void SetUp() override
    {
        ASSERT_TRUE(healthy.started()) << healthy.error();
        ASSERT_TRUE(watch.pane.watching());
    }

    // A window that has sent before, so Auto Send asks nothing, with edits not yet saved into
    // its local file. Its title is the cache file's name; the save names the window after its
    // local file, and only a verified send makes the title the remote name "prog.c".
    void NewEditedWindow(const std::string& machine, const std::string& password)
    {
        window = std::make_unique<EditorWindow>(frame);
        TransferCommands::AttachTo(window->view, AppSettings, frame);
        ArrangePriorTransfer(window->view, machine, kUser, password);
        SessionOf(window->view).connectNoted = true;
        window->control().SetWindowText(kText);
        window->doc.SetModifiedFlag(true);
        window->doc.SetPathName(localFile);
        window->doc.SetTitle("prog.c.qlt");
    }

    void Run(Command command)
    {
        if (command == Command::Send) {
            AcceptPrompt("prog.c");
        }
        ASSERT_TRUE(
            window->view.OnCommand(command == Command::Send ? Cmd::FtpSend : Cmd::FtpAutoSend));
    }

    ScopedSessionTimeouts timeouts { ShortTimeouts() };
    FtpServer healthy { Server() };
    TempDir cache;
    TempDir documents;
    const std::string localFile = documents.file("local-prog.c");
    MainWindow frame;
    CommandWatch watch { frame };
    std::unique_ptr<EditorWindow> window;
};

// One row of the fault table under one of the two commands.
class SendFaults : public SendFaultsFixture,
                   public ::testing::WithParamInterface<std::tuple<Command, std::size_t>> { };

// Send and Auto Send alone.
class SendCommands : public SendFaultsFixture, public ::testing::WithParamInterface<Command> { };
} // namespace

TEST_P(SendFaults, NeverPassesForAVerifiedSendAndIsToldOnce)
{
    const Command command = std::get<0>(GetParam());
    // Qt opens a few descriptors of its own on first use: one healthy send first, so that only
    // the faulty command is counted.
    NewEditedWindow(healthy.machine(), kPassword);
    Run(command);
    ASSERT_TRUE(ReadFileBytes(healthy.file("prog.c")) == kStored);

    {
        const Fault fault = SendFaultTable().at(std::get<1>(GetParam()));
        SCOPED_TRACE(fault.what);
        FtpServer server(fault.server);
        ASSERT_TRUE(server.started()) << server.error();
        WriteFileBytes(server.file("prog.c"), kRemoteBefore);
        WriteFileBytes(cache.file("prog.c.qlt"), "cached\r\n");
        WriteFileBytes(cache.file("old_prog.c.qlt"), "older\r\n");
        WriteFileBytes(localFile, "saved earlier\r\n");
        const auto cacheBefore = FilesBesideTemp(cache.path());
        const std::string typed = fault.wrongPassword ? kWrongPassword : kPassword;
        NewEditedWindow(server.machine(), typed);
        watch.Clear();
        const auto descriptors = OpenDescriptors();
        StandardErrorCapture trace;

        Run(command);

        const std::string stderrText = trace.Stop();
        EXPECT_EQ(DescriptorsLeftOpen(descriptors), std::vector<std::string> {});
        const std::vector<MessageBoxRequest>& shown = watch.messages.requests;
        ASSERT_EQ(shown.size(), fault.messageParts.size())
            << ::testing::PrintToString(watch.messages.Texts());
        for (std::size_t i = 0; i < shown.size(); ++i)
            EXPECT_NE(shown[i].text.find(WithPort(fault.messageParts[i], server.port())),
                std::string::npos)
                << shown[i].text;
        EXPECT_EQ(shown.back().icon == MsgIcon::Exclamation, fault.errorBox) << shown.back().text;
        for (const std::string& text : watch.recorded.texts)
            EXPECT_NE(text, "Sent and Compared OK.");
        for (const std::string& line : watch.status.lines)
            EXPECT_NE(line, "Sent and Compared OK.");
        ASSERT_FALSE(watch.status.lines.empty());
        EXPECT_EQ(watch.status.lines.back(), fault.lastStep);
        // Saved before any FTP work, and nothing else changed in the window.
        EXPECT_TRUE(window->Text() == kText);
        EXPECT_FALSE(window->doc.IsModified());
        EXPECT_TRUE(ReadFileBytes(localFile) == kText);
        EXPECT_EQ(window->doc.GetTitle(), "local-prog.c");
        EXPECT_EQ(FilesBesideTemp(cache.path()), cacheBefore);
        switch (fault.remote) {
        case Remote::Untouched:
            EXPECT_EQ(ReadFileBytes(server.file("prog.c")), kRemoteBefore);
            break;
        case Remote::Sent:
            EXPECT_TRUE(ReadFileBytes(server.file("prog.c")) == kStored);
            break;
        case Remote::Gone:
            EXPECT_FALSE(FileExists(server.file("prog.c")));
            break;
        case Remote::Other:
            EXPECT_TRUE(ReadFileBytes(server.file("prog.c")) != kStored);
            break;
        }
        EXPECT_EQ(watch.PlacesShowing(typed, stderrText), std::vector<std::string> {});
        ExpectCommandCleanedUp();

        // The same window sends to a healthy server at once, and that send is verified.
        SessionOf(window->view).remote.Machine = healthy.machine();
        SessionOf(window->view).remote.Password = kPassword;
        window->doc.SetTitle("prog.c.qlt");
        window->doc.SetModifiedFlag(true);
        watch.Clear();
        Run(command);
        EXPECT_EQ(watch.recorded.texts.back(), "Sent and Compared OK.");
        EXPECT_TRUE(ReadFileBytes(healthy.file("prog.c")) == kStored);
        EXPECT_EQ(window->doc.GetTitle(), "prog.c");
    }

    // Nor did it reach the settings file, which holds only its protected form.
    ExpectStoredPasswordOnlyProtected(kPassword);
}

TEST_P(SendCommands, RepliesInPiecesMultiLineAndOddTextsStillVerifyTheSend)
{
    FtpServer server(Server("odd-replies"));
    ASSERT_TRUE(server.started()) << server.error();
    NewEditedWindow(server.machine(), kPassword);
    StandardErrorCapture trace;

    Run(GetParam());

    const std::string stderrText = trace.Stop();
    EXPECT_TRUE(watch.messages.requests.empty())
        << ::testing::PrintToString(watch.messages.Texts());
    EXPECT_TRUE(ReadFileBytes(server.file("prog.c")) == kStored);
    EXPECT_EQ(watch.recorded.texts.back(), "Sent and Compared OK.");
    EXPECT_EQ(watch.PlacesShowing(kPassword, stderrText), std::vector<std::string> {});
    ExpectCommandCleanedUp();
}

INSTANTIATE_TEST_SUITE_P(Rows, SendFaults,
    ::testing::Combine(::testing::Values(Command::Send, Command::AutoSend),
        ::testing::Range(std::size_t { 0 }, SendFaultTable().size())),
    [](const ::testing::TestParamInfo<std::tuple<Command, std::size_t>>& info) {
        return NameOf(std::get<0>(info.param)) + "_"
            + TestNameOf(SendFaultTable().at(std::get<1>(info.param)).what);
    });

INSTANTIATE_TEST_SUITE_P(Commands, SendCommands,
    ::testing::Values(Command::Send, Command::AutoSend),
    [](const ::testing::TestParamInfo<Command>& info) { return NameOf(info.param); });
