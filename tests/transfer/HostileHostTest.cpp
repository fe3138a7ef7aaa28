// Receive, send and browse against a host that attacks: a data connection from a stranger, input
// that never ends, a password echoed back changed, control bytes in its replies. Each attack
// fails with one message saying why; the text of every window and the cache folder are as they
// were, nothing is left open, and the next command to a healthy host works.
#include <gtest/gtest.h>

#include "resources/CommandIds.h"
#include "settings/AppSettings.h"
#include "tests/support/FaultTestSupport.h"
#include "tests/support/FtpServer.h"
#include "tests/support/HostileFtpServer.h"
#include "tests/support/WindowSession.h"
#include "transfer/FtpSession.h"
#include "transfer/RemoteBrowserDialog.h"
#include "transfer/TransferCommands.h"
#include "transfer/TransferConnection.h"
#include "ui/TransferLog.h"

namespace {
const std::string kUser = "IBMUSER";
// Unlike any text the program or the server could show by chance.
const std::string kPassword = "Rv8-quiet-Pw3";
// The texts all differ, so a check of a window also tells whose text it holds: the edits, the
// other window's, the one sent or the one from the healthy host.
const std::string kEdits = "local edits, not yet saved\r\n";
const std::string kOtherText = "the other window's unsaved text\r\n";
const std::string kSentText = "the text to send, for the host's eyes only\r\n";
const std::string kHealthyText = "healthy\r\n";
const std::string kReplyStopped = "The host's reply was stopped after ";

enum class Command { Receive, Send, Browse };

const char* NameOf(Command command)
{
    switch (command) {
    case Command::Receive:
        return "receive";
    case Command::Send:
        return "send";
    case Command::Browse:
        return "browse";
    }
    return "?";
}

class HostileHost : public ::testing::Test {
protected:
    HostileHost()
    {
        // AppSettings is global: it is reset first and then set field by field, since a reset
        // afterwards would undo the fields. With WarnLen80 off a send asks nothing about long
        // lines, so that question cannot mix with the boxes being checked.
        AppSettings = AppSettingsRecord {};
        AppSettings.Template = "#";
        AppSettings.FilePath = cache.path();
        AppSettings.GlobalUserPass = 0;
        AppSettings.SafeSend = 0;
        AppSettings.ConvertTab = 0;
        AppSettings.WarnLen80 = 0;
        AppSettings.CheckRemoteChange = 0;
    }

    void SetUp() override
    {
        ASSERT_TRUE(healthy.started()) << healthy.error();
        ASSERT_TRUE(watch.pane.watching());
        // This window takes no part in the commands. Its text and modified flag show whether a
        // failed transfer spills over into another window.
        other.control().SetWindowText(kOtherText);
        other.doc.SetModifiedFlag(true);
        // Qt opens descriptors of its own on first use (fonts, the Status window, the dialog):
        // one healthy command of each kind first, so that only the attacks are counted.
        for (Command command : { Command::Receive, Command::Send, Command::Browse })
            ASSERT_TRUE(Healthy(command)) << NameOf(command);
    }

    // A window that has received before, so the Auto commands ask nothing, holding edits.
    void NewWindow(const std::string& machine)
    {
        // Every run gets a window of its own, and the one before is destroyed. Checks on `window`
        // must therefore come before the next Run or Healthy.
        window = std::make_unique<EditorWindow>(frame);
        TransferCommands::AttachTo(window->view, AppSettings, frame);
        ArrangePriorTransfer(window->view, machine, kUser, kPassword);
        SessionOf(window->view).connectNoted = true;
        window->control().SetWindowText(kEdits);
        window->doc.SetModifiedFlag(true);
        window->doc.SetTitle("prog.c");
    }

    // The command as the user gives it; for a browse, whether the login folder was listed.
    bool Run(Command command, const std::string& machine)
    {
        // The result tells of success only for a browse. For the other two, OnCommand says whether
        // the command was taken, not whether the transfer worked, so the tests judge those by
        // text, status and boxes.
        NewWindow(machine);
        switch (command) {
        case Command::Receive:
            watch.messages.answers = { Answer::Yes }; // the overwrite question
            return window->view.OnCommand(Cmd::FtpAutoReceive);
        case Command::Send:
            // Replaces the edits from NewWindow, which is why TextKept expects kSentText after a
            // failed send.
            window->control().SetWindowText(kSentText);
            window->doc.SetPathName(documents.file("prog.c"));
            return window->view.OnCommand(Cmd::FtpAutoSend);
        case Command::Browse: {
            // A copy, so that the dialog does not work on the session's own record.
            RemoteFileSpec remote = SessionOf(window->view).remote;
            RemoteBrowserDialog browse(remote, AppSettings, frame, &frame);
            return browse.ListPlace({});
        }
        }
        return false;
    }

    bool Healthy(Command command)
    {
        WriteFileBytes(healthy.file("prog.c"), kHealthyText); // a send before replaced it
        // Without this, the box of a failed command before it would make a healthy browse look
        // failed.
        watch.Clear();
        const bool listed = Run(command, healthy.machine());
        switch (command) {
        case Command::Receive:
            return window->Text() == kHealthyText && watch.recorded.texts.back() == "Received OK.";
        case Command::Send:
            return watch.recorded.texts.back() == "Sent and Compared OK.";
        case Command::Browse:
            return listed && watch.messages.requests.empty();
        }
        return false;
    }

    std::vector<std::string> Shown() const { return watch.Shown(); }

    // What the window must hold after a failed command.
    std::string TextKept(Command command) const
    {
        return command == Command::Send ? kSentText : kEdits;
    }

    void WriteCacheFiles()
    {
        // Written again for each host, because the healthy command at the end of the pass before
        // may have replaced them.
        WriteFileBytes(cache.file("prog.c.qlt"), "cached\r\n");
        WriteFileBytes(cache.file("old_prog.c.qlt"), "older\r\n");
    }

    // Declared first, so the short timeouts are set up before any server or window exists and stay
    // until the last of them is gone.
    ScopedSessionTimeouts timeouts { ShortTimeouts() };
    FtpServer healthy { FaultyServer(kUser, kPassword) };
    TempDir cache;
    TempDir documents;
    MainWindow frame;
    CommandWatch watch { frame };
    EditorWindow other { frame };
    std::unique_ptr<EditorWindow> window;
};
} // namespace

TEST_F(HostileHost, ADataConnectionFromAnotherAddressIsRefusedAndNothingMovesOverIt)
{
    for (Command command : { Command::Receive, Command::Send, Command::Browse }) {
        SCOPED_TRACE(NameOf(command));
        HostileFtpServer host("foreign-data", kUser, kPassword);
        ASSERT_TRUE(host.started()) << host.error();
        WriteCacheFiles();
        const auto cacheBefore = FolderFiles(cache.path());
        watch.Clear();
        // Taken after the host has started and the cache files are written, so that neither counts
        // as left open.
        const auto descriptors = OpenDescriptors();

        // Run stands on the left of && so that it is called for each command; its result counts
        // only for a browse.
        EXPECT_FALSE(Run(command, host.machine()) && command == Command::Browse);

        EXPECT_EQ(DescriptorsLeftOpen(descriptors), std::vector<std::string> {});
        EXPECT_EQ(Shown(),
            std::vector<std::string> { "A data connection came from 127.0.0.3, not from the host "
                                       "(127.0.0.1). It was refused: nothing was sent or received "
                                       "over it." });
        // For a send this is the telling check: the text would turn up here if the program wrote
        // to the connection before looking at its address.
        EXPECT_TRUE(host.foreignReceived().empty()) << host.foreignReceived();
        EXPECT_EQ(window->Text(), TextKept(command));
        EXPECT_EQ(other.Text(), kOtherText);
        EXPECT_EQ(FolderFiles(cache.path()), cacheBefore);
        // The whole list is gone through and not just the last line, so a success shown for a
        // moment and then overwritten fails too.
        for (const std::string& text : watch.recorded.texts) {
            EXPECT_NE(text, "Received OK.");
            EXPECT_NE(text, "Sent and Compared OK.");
        }
        ExpectCommandCleanedUp();
        // Comes last, because it builds a new window, clears the record and may change the cache
        // files.
        EXPECT_TRUE(Healthy(command)) << ::testing::PrintToString(Shown());
    }
}

TEST_F(HostileHost, InputThatNeverEndsIsCutOffWithOneMessageAndEveryWindowKeepsItsText)
{
    // The one message: how it starts and ends (the bytes of a reply read before the stop depend
    // on how the reads fell).
    struct Case {
        const char* mode;
        Command command;
        // For short lines the entry limit comes first: 1,000,000 entries of 2 bytes make 2,000,000
        // bytes. For long lines the byte limit does: 16,615 entries of 4,039 bytes make
        // 67,107,985, and 879 more bytes, less than another line, reach 67,108,864.
        std::string start;
        // The listing messages can be foretold to the last digit, so `start` holds them whole and
        // an empty `end` matches anything. For replies, the number of bytes read stands between
        // the two and is not checked.
        std::string end;
    } cases[] = {
        // Lines of 3 bytes and of 4,040, which reach the listing as 2 and 4,039 (libcurl's
        // ASCII mode of listings turns CR LF into LF).
        { "endless-list", Command::Browse,
            "The listing was stopped after 2000000 bytes and 1000000 entries: a listing may hold "
            "at most 67108864 bytes or 1000000 entries.",
            "" },
        { "endless-list-long", Command::Browse,
            "The listing was stopped after 67108864 bytes and 16615 entries: a listing may hold "
            "at most 67108864 bytes or 1000000 entries.",
            "" },
        { "endless-multiline-reply", Command::Receive, kReplyStopped,
            "the replies to one request may hold at most 262144 bytes." },
        { "endless-multiline-reply", Command::Send, kReplyStopped,
            "the replies to one request may hold at most 262144 bytes." },
        // A line that never ends reaches no callback: libcurl's own limit stops it.
        { "endless-reply-line", Command::Receive, kReplyStopped,
            "the replies to one request may hold at most 307200 bytes." },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.mode) + " " + NameOf(c.command));
        HostileFtpServer host(c.mode, kUser, kPassword);
        ASSERT_TRUE(host.started()) << host.error();
        WriteCacheFiles();
        const auto cacheBefore = FolderFiles(cache.path());
        watch.Clear();
        const auto descriptors = OpenDescriptors();

        EXPECT_FALSE(Run(c.command, host.machine()) && c.command == Command::Browse);

        EXPECT_EQ(DescriptorsLeftOpen(descriptors), std::vector<std::string> {});
        ASSERT_EQ(Shown().size(), 1u) << ::testing::PrintToString(Shown());
        EXPECT_TRUE(Shown()[0].starts_with(c.start)) << Shown()[0];
        EXPECT_TRUE(Shown()[0].ends_with(c.end)) << Shown()[0];
        EXPECT_EQ(window->Text(), TextKept(c.command));
        EXPECT_EQ(other.Text(), kOtherText);
        EXPECT_TRUE(other.doc.IsModified());
        EXPECT_EQ(FolderFiles(cache.path()), cacheBefore);
        ExpectCommandCleanedUp();
        EXPECT_TRUE(Healthy(c.command)) << ::testing::PrintToString(Shown());
    }
}

TEST_F(HostileHost, AFetchThatNeverEndsStopsOneBytePastTheLoadLimitAndTakesTheTooLargeRoad)
{
    HostileFtpServer host("endless-retr", kUser, kPassword);
    ASSERT_TRUE(host.started()) << host.error();
    WriteCacheFiles();
    // The fetch writes Temp.qlt, so the folder is compared without it; the size of that file is
    // checked on its own.
    const auto cacheBefore = FilesBesideTemp(cache.path());
    watch.Clear();
    const auto descriptors = OpenDescriptors();

    Run(Command::Receive, host.machine());

    EXPECT_EQ(DescriptorsLeftOpen(descriptors), std::vector<std::string> {});
    EXPECT_EQ(Shown(),
        std::vector<std::string> { "File Too Large. Load Stopped at 5M for safety.\n"
                                   "Do you trust Windows that much? I dont!" });
    // Shown to be read, as any file over the limit is; the cache files stay as they were.
    EXPECT_EQ(window->Text().size(), 5120001u);
    EXPECT_TRUE(window->doc.IsLoadStopped());
    EXPECT_EQ(ReadFileBytes(cache.file("Temp.qlt")).size(), 5120001u);
    EXPECT_EQ(FilesBesideTemp(cache.path()), cacheBefore);
    EXPECT_EQ(other.Text(), kOtherText);
    // The text is shown, yet the receive must not count as done.
    EXPECT_EQ(watch.status.lines.back(), "Receive Error.");
    ExpectCommandCleanedUp();
    EXPECT_TRUE(Healthy(Command::Receive)) << ::testing::PrintToString(Shown());
}

TEST_F(HostileHost, APasswordEchoedBackChangedIsShownNowhere)
{
    std::string upper = kPassword;
    for (char& c : upper)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    const std::string cut = kPassword.substr(0, kPassword.size() / 2);
    for (const char* mode : { "echo-password-upper", "echo-password-cut" }) {
        SCOPED_TRACE(mode);
        HostileFtpServer host(mode, kUser, kPassword);
        ASSERT_TRUE(host.started()) << host.error();
        TransferLog::Clear();
        watch.Clear();
        // Started before the command, so that whatever goes to standard error while it runs is
        // searched too.
        StandardErrorCapture trace;

        Run(Command::Receive, host.machine());

        const std::string stderrText = trace.Stop();
        EXPECT_EQ(Shown(), std::vector<std::string> { "Login denied\n530 ****" });
        // All three forms are looked for in both modes, since the program knows the password
        // itself and could show it unchanged whatever the host echoes.
        for (const std::string& form : { kPassword, upper, cut }) {
            EXPECT_EQ(watch.PlacesShowing(form, stderrText), std::vector<std::string> {}) << form;
            EXPECT_EQ(TransferLog::Text().find(form), std::string::npos) << TransferLog::Text();
        }
        EXPECT_EQ(window->Text(), kEdits);
        ExpectCommandCleanedUp();
    }
}

TEST_F(HostileHost, ControlBytesFromTheHostAreShownAsHexInTheBoxAndTheTransferLog)
{
    HostileFtpServer host("control-bytes", kUser, kPassword);
    ASSERT_TRUE(host.started()) << host.error();
    TransferLog::Clear();
    watch.Clear();

    Run(Command::Receive, host.machine());

    // Bytes that cannot be shown turn into their hex value in angle brackets. The %s, %d and %n
    // must come out as they went in, which shows that the reply was not used as a format string.
    const std::string shownReply = "Host<00>says<1B>[2J<07> %s %d %n 100% <FF><7F><01>end";
    ASSERT_EQ(Shown().size(), 1u) << ::testing::PrintToString(Shown());
    EXPECT_NE(Shown()[0].find("\n421 " + shownReply), std::string::npos) << Shown()[0];
    const std::string log = TransferLog::Text();
    EXPECT_NE(log.find("< 220 " + shownReply + "\n"), std::string::npos) << log;
    EXPECT_NE(log.find("< 421 " + shownReply + "\n"), std::string::npos) << log;
    for (const std::string& text : { Shown()[0], log })
        for (const char c : text) {
            // Where char is signed, bytes from 0x80 up would compare as negative, hence the cast.
            // Allowed are the line feed, 0x20 to 0x7E and 0x80 to 0xFE.
            const auto byte = static_cast<unsigned char>(c);
            EXPECT_TRUE(byte == '\n' || (byte >= 0x20 && byte != 0x7F && byte != 0xFF))
                << static_cast<int>(byte) << " in " << text;
        }
    EXPECT_EQ(window->Text(), kEdits);
    ExpectCommandCleanedUp();
    EXPECT_TRUE(Healthy(Command::Receive)) << ::testing::PrintToString(Shown());

    // The browse's own box of a refused listing.
    watch.Clear();
    // The result is checked directly here, since for a browse it says whether the folder was
    // listed. The same host answers this command with 550 where the receive got 421.
    EXPECT_FALSE(Run(Command::Browse, host.machine()));
    const std::vector<std::string> refused = Shown();
    ASSERT_EQ(refused.size(), 1u) << ::testing::PrintToString(refused);
    EXPECT_NE(refused[0].find("\n550 " + shownReply), std::string::npos) << refused[0];
    for (const char c : refused[0]) {
        const auto byte = static_cast<unsigned char>(c);
        EXPECT_TRUE(byte == '\n' || (byte >= 0x20 && byte != 0x7F && byte != 0xFF))
            << static_cast<int>(byte) << " in " << refused[0];
    }
}
