// Send and Auto Send end to end: a real editor window, the real prompt, libcurl against a real
// FTP server on 127.0.0.1 (well-behaved, or misbehaving as hosts do), and real files.
#include <QComboBox>
#include <QPushButton>
#include <QTest>
#include <algorithm>
#include <filesystem>
#include <gtest/gtest.h>

#include "editor/ByteEditor.h"
#include "resources/CommandIds.h"
#include "settings/AppSettings.h"
#include "tests/support/CommandPrinting.h"
#include "tests/support/EditorTestSupport.h"
#include "tests/support/FtpServer.h"
#include "tests/support/RemoteFilePrompt.h"
#include "tests/support/ServerSettings.h"
#include "tests/support/StatusLines.h"
#include "tests/support/TempDir.h"
#include "tests/support/TransferTestSupport.h"
#include "tests/support/WindowSession.h"
#include "transfer/RemoteFileDialog.h"
#include "transfer/TransferCommands.h"
#include "ui/ProgressLog.h"
#include "ui/StatusWindow.h"

namespace {
// What pyftpdlib keeps on disk of a text sent in ASCII type: its line ends as LF.
std::string StoredAscii(std::string text)
{
    std::string out;
    // A CR is dropped only when an LF follows it, so "a\r\n" becomes "a\n", while a lone CR or one
    // at the very end of the text is kept. The bound on i + 1 keeps the look-ahead inside the
    // string.
    for (std::size_t i = 0; i < text.size(); ++i)
        if (!(text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n'))
            out += text[i];
    return out;
}

// Finds the first command at or after `from` that begins with `start`. When none does, the result
// is commands.size(), which is greater than the index of every command found, so a "comes before"
// check on a missing command fails instead of passing.
std::size_t IndexOf(
    const std::vector<std::string>& commands, const std::string& start, std::size_t from = 0)
{
    for (std::size_t i = from; i < commands.size(); ++i)
        if (commands[i].rfind(start, 0) == 0)
            return i;
    return commands.size();
}

// Both lines are short, free of TABs and closed with CR LF, so the TAB conversion and the
// 80-character check that the fixture turns on change nothing and ask nothing.
const std::string kSource = "//EDIT JOB x\r\n    MOVE A TO B.\r\n";

// Each test gets its own server, cache folder and main window, plus one editor window that
// NewWindow or PriorWindow can replace. The recorders and the server outlive such a replacement,
// so a test that sends more than once clears what it wants to check afresh.
class Send : public ::testing::Test {
protected:
    Send()
    {
        // AppSettings is shared by the whole program, so it is filled anew here before the window
        // is attached to it. Tests change single fields later, before they run a command.
        AppSettings = SettingsReaching(server, cache.path());
        AppSettings.Template = "#";
        AppSettings.ConvertTab = 1;
        AppSettings.WarnLen80 = 1;
        AppSettings.SafeSend = 0;
        NewWindow();
    }
    // A fatal failure in SetUp keeps the test body from running, so no command is tried against a
    // server that did not start.
    void SetUp() override { ASSERT_TRUE(server.started()) << server.error(); }

    void NewWindow()
    {
        // The new window is built before the old one is destroyed, and it must exist before
        // AttachTo can connect its view to the transfer commands.
        window = std::make_unique<EditorWindow>(frame);
        TransferCommands::AttachTo(window->view, AppSettings, frame);
    }
    // A window that has sent or received `remoteName` before, holding `text` (modified).
    void PriorWindow(const std::string& remoteName, const std::string& text)
    {
        // The prior transfer is only simulated: the flag lets Auto Send go without a prompt, and
        // the title gives the remote name, from which the cache file "prog.c.qlt" follows for
        // "prog.c". A test with a server of its own must set remote.Machine afterwards.
        NewWindow();
        window->control().SetWindowText(text);
        SessionOf(view()).priorRemote = true;
        doc().SetTitle(remoteName);
    }
    // ASSERT_TRUE leaves only this helper: after a command that was not handled the test is marked
    // as failed, but its body goes on.
    void Command(Cmd id) { ASSERT_TRUE(window->view.OnCommand(id)); }

    Document& doc() { return window->doc; }
    EditorView& view() { return window->view; }

    // Members are destroyed in reverse order, so the editor window goes before the frame it was
    // built on, and the server goes last.
    FtpServer server;
    TempDir cache;
    MainWindow frame;
    MessageRecorder messages;
    StatusLines status;
    std::unique_ptr<EditorWindow> window;
};
} // namespace

TEST_F(Send, ReceiveEditAndSendProveTheServerHoldsTheText)
{
    // Quotes and parentheses are part of the name. It has to survive unchanged in the FTP
    // commands, in the cache file name and in the window title, all of which are compared below.
    const std::string member = "'USER.SRCE(MEMBER1)'";
    WriteFileBytes(server.file(member), StoredAscii(kSource));
    AcceptPrompt(member);
    Command(Cmd::FtpReceive);
    ASSERT_EQ(window->Text(), kSource);

    const std::string edited = kSource + "    DISPLAY B.\r\n";
    window->control().SetWindowText(edited);
    ASSERT_TRUE(doc().IsModified());
    // Drops the lines of the receive, so that the exact list below holds only those of the send.
    status.clear();
    AcceptPrompt(member);
    Command(Cmd::FtpSend);

    EXPECT_EQ(frame.StatusText(), "Sent and Compared OK.");
    // The streamed part is evaluated only when the check fails, that is when a box was shown, so
    // front() has an element to return.
    EXPECT_TRUE(messages.requests.empty()) << messages.Texts().front();
    EXPECT_EQ(ReadFileBytes(server.file(member)), StoredAscii(edited));
    const std::string cacheFile = cache.file(member + ".qlt");
    EXPECT_EQ(ReadFileBytes(cacheFile), edited);
    EXPECT_EQ(ReadFileBytes(cache.file("Temp.qlt")), edited) << "the fetched copy stays";
    EXPECT_EQ(doc().GetPathName(), cacheFile);
    EXPECT_EQ(doc().GetTitle(), member);
    EXPECT_FALSE(doc().IsModified());
    // The whole list is compared, so a missing, extra or misplaced step fails. The TAB and length
    // steps are there because the fixture turns both settings on, and the save step because the
    // document was modified.
    EXPECT_EQ(status.lines,
        (std::vector<std::string> { "Checking for and Converting TABS...",
            "Checking Lengths of Lines...", "Saving File to Local Disk...",
            "FTP: Establishing Internet Session...", "FTP: Opening Connection...",
            "FTP: Checking Remote File for Changes...", "FTP: Sending File...",
            "FTP: Retrieving File for Cross Check...", "Comparing Files...",
            "Sent and Compared OK." }))
        << "no slow-connection notice after the window's receive; the remote file is checked "
           "against what the window received";

    // The send road on the wire: ASCII type before the upload and before the fetch back, active
    // mode, the name byte for byte.
    const std::vector<std::string> commands = server.commands();
    const std::size_t stor = IndexOf(commands, "STOR ");
    ASSERT_LT(stor, commands.size());
    EXPECT_EQ(commands[stor], "STOR " + member);
    // The search starts at the STOR, so neither the receive nor the check for remote changes can
    // pass for the fetch back.
    const std::size_t retr = IndexOf(commands, "RETR ", stor);
    ASSERT_LT(retr, commands.size());
    EXPECT_EQ(commands[retr], "RETR " + member);
    // Starting just after the first RETR skips the TYPE A that belonged to the receive. The one
    // found must therefore have been sent between that receive and the upload.
    const std::size_t typeBeforeStor = IndexOf(commands, "TYPE A", IndexOf(commands, "RETR ") + 1);
    EXPECT_LT(typeBeforeStor, stor);
    EXPECT_LT(IndexOf(commands, "TYPE A", stor), retr);
    // The receive, the check for remote changes, the upload and the fetch back.
    EXPECT_EQ(server.arguments("PORT").size() + server.arguments("EPRT").size(), 4u);
    EXPECT_TRUE(server.arguments("PASV").empty());
    EXPECT_TRUE(server.arguments("EPSV").empty());
    for (const std::string& line : status.lines)
        EXPECT_EQ(line.find(server.password()), std::string::npos) << line;
    for (const std::string& text : status.pane)
        EXPECT_EQ(text.find(server.password()), std::string::npos) << text;
    ExpectCommandCleanedUp();
}

TEST_F(Send, FirstSendOfAWindowNotesTheSlowConnectionOnce)
{
    PriorWindow("prog.cbl", kSource);
    // Takes back the flag PriorWindow has just set, which makes this the window's first transfer.
    // The send itself must set it again, and the Auto Send below relies on that to run without a
    // prompt.
    SessionOf(view()).priorRemote = false;
    AcceptPrompt("prog.cbl");
    Command(Cmd::FtpSend);
    EXPECT_EQ(std::count(status.lines.begin(), status.lines.end(),
                  "(Initial connection on Win95 may be slow !?)"),
        1);
    EXPECT_EQ(frame.StatusText(), "Sent and Compared OK.");
    EXPECT_TRUE(SessionOf(view()).priorRemote);

    status.clear();
    Command(Cmd::FtpAutoSend);
    EXPECT_FALSE(status.Holds("(Initial connection on Win95 may be slow !?)"));
    EXPECT_EQ(frame.StatusText(), "Sent and Compared OK.");
}

TEST_F(Send, ServersWhoseCopyComesBackDifferentGetTheReportAndNoSuccess)
{
    const std::string text = "ab x\r\n" + std::string(90, 'L') + "\r\n";
    struct Case {
        const char* fault;
        std::string reportStart;
    } cases[] = {
        { "stor-alters-byte",
            "Files Differ at character offset 4 (aprox. Line 1, Col 4).\nMemcmp failed." },
        { "retr-alters-byte",
            "Files Differ at character offset 4 (aprox. Line 1, Col 4).\nMemcmp failed." },
        // The report names the first byte the host cut off, and the lengths.
        { "stor-cuts-lines-at-80",
            "Files Differ at character offset 87 (aprox. Line 2, Col 81).\nFile Lengths differ! "
            "(Tx:98/Rx:88)." },
    };
    // The second line has 90 characters, so the length check would otherwise ask a question before
    // the send.
    AppSettings.WarnLen80 = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fault);
        FtpServer::Options options;
        options.fault = c.fault;
        FtpServer host(options);
        ASSERT_TRUE(host.started()) << host.error();
        PriorWindow("prog.c", text);
        // Points the window at this row's faulty host. The fixture's own server takes no part in
        // this test.
        SessionOf(view()).remote.Machine = host.machine();
        messages.requests.clear();
        status.clear();

        Command(Cmd::FtpAutoSend);

        // The first box describes the difference, the second gives the verdict with the host's
        // reply. That reply is a 226, so only the comparison reveals the damage.
        ASSERT_EQ(messages.requests.size(), 2u);
        EXPECT_EQ(messages.requests[0].text.rfind(c.reportStart, 0), 0u)
            << messages.requests[0].text;
        EXPECT_EQ(messages.requests[1].text,
            "File Compare Failed. Send is Not Guaranteed!\nHost's reply to the upload: 226 "
            "Transfer complete.");
        // The pane has a single line, so the line break of the box appears there as a space.
        EXPECT_TRUE(status.PaneShowed("File Compare Failed. Send is Not Guaranteed! Host's reply "
                                      "to the upload: 226 Transfer complete."));
        EXPECT_FALSE(status.Holds("Sent and Compared OK."));
        EXPECT_EQ(window->Text(), text);
        EXPECT_EQ(ReadFileBytes(cache.file("prog.c.qlt")), text)
            << "the local file is what was sent";
        ExpectCommandCleanedUp();
    }
}

TEST_F(Send, AUnixTextGoesAsCrLfComesBackVerifiedAndKeepsItsOwnLineEnds)
{
    // A JCL member kept in a git checkout: LF line ends.
    TempDir work;
    const std::string local = work.file("job.jcl");
    WriteFileBytes(local, "//JOB1 JOB\n//S1 EXEC PGM=X\n");
    NewWindow();
    ASSERT_TRUE(doc().OnOpenDocument(local));
    // Ties the window to the local file, so the send saves into that file, whose bytes are
    // compared below.
    doc().SetPathName(local);
    // The caret goes to the end of the text, so the typed line becomes the last one, as `edited`
    // expects.
    window->control().SetSel(-1, -1);
    QTest::keyClicks(&window->control(), "//*");
    // Return is pressed as a real key, so the editor chooses the line end itself. In a text with
    // LF line ends it has to insert LF alone.
    QTest::keyClick(&window->control(), Qt::Key_Return);
    AppSettings.CheckRemoteChange = 1;
    AcceptPrompt("job.jcl");
    Command(Cmd::FtpSend);

    const std::string edited = "//JOB1 JOB\n//S1 EXEC PGM=X\n//*\n";
    ASSERT_EQ(frame.StatusText(), "Sent and Compared OK.")
        << ::testing::PrintToString(messages.Texts());
    EXPECT_TRUE(messages.requests.empty()) << ::testing::PrintToString(messages.Texts());
    EXPECT_EQ(ReadFileBytes(local), edited) << "saved as it was, but for the edit";
    EXPECT_EQ(window->Text(), edited);
    EXPECT_EQ(ReadFileBytes(server.file("job.jcl")), edited) << "the host took CR LF lines";
    const std::vector<std::string> commands = server.commands();
    EXPECT_LT(IndexOf(commands, "TYPE A"), IndexOf(commands, "STOR job.jcl"));

    // The next send finds the host's copy as this window left it: no question.
    window->control().SetSel(-1, -1);
    // No Return follows the X, so the text ends without a line end. The save adds one, and it must
    // be the LF this text uses: the file ends in "X\n".
    QTest::keyClicks(&window->control(), "X");
    status.clear();
    Command(Cmd::FtpAutoSend);
    EXPECT_TRUE(messages.requests.empty()) << ::testing::PrintToString(messages.Texts());
    EXPECT_EQ(frame.StatusText(), "Sent and Compared OK.");
    EXPECT_EQ(ReadFileBytes(local), edited + "X\n");
}

TEST_F(Send, AUnixTextCutByTheHostIsReportedAtItsPlaceInTheWindow)
{
    // The window holds 5 + 91 = 96 bytes. Each of the two LFs goes out as CR LF, which makes the
    // 98 sent bytes in the report.
    const std::string text = "ab x\n" + std::string(90, 'L') + "\n";
    FtpServer::Options options;
    options.fault = "stor-cuts-lines-at-80";
    FtpServer host(options);
    ASSERT_TRUE(host.started()) << host.error();
    AppSettings.WarnLen80 = 0;
    PriorWindow("prog.c", text);
    SessionOf(view()).remote.Machine = host.machine();
    Command(Cmd::FtpAutoSend);

    // On the wire line 1 ended in CR LF: the 81st L is byte 87 there, byte 86 in the window.
    ASSERT_EQ(messages.requests.size(), 2u) << ::testing::PrintToString(messages.Texts());
    const std::string report = messages.requests[0].text;
    EXPECT_EQ(report.rfind("Files Differ at character offset 87 (aprox. Line 2, Col 81).\nFile "
                           "Lengths differ! (Tx:98/Rx:88).",
                  0),
        0u)
        << report;
    EXPECT_FALSE(status.Holds("Sent and Compared OK."));
    EXPECT_EQ(window->Text(), text);
}

TEST_F(Send, RefusedOrFailedUploadsNeverPassForASend)
{
    // The text only has to occur somewhere in the box, because an error raised by the transfer has
    // other words in front of the server's reply.
    struct Case {
        const char* fault;
        std::string messageHolds;
    } cases[] = {
        { "stor-refused",
            "FTP Put Failed or Rejected.\nCould Not Send File!\nHost's reply to the upload: 553 "
            "Requested action not taken." },
        // The server's own words reach the user, as the internet exception.
        { "stor-fails-after-data", "451 Requested action aborted" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fault);
        FtpServer::Options options;
        options.fault = c.fault;
        FtpServer host(options);
        ASSERT_TRUE(host.started()) << host.error();
        PriorWindow("prog.c", kSource);
        SessionOf(view()).remote.Machine = host.machine();
        messages.requests.clear();
        status.clear();

        Command(Cmd::FtpAutoSend);

        ASSERT_EQ(messages.requests.size(), 1u);
        EXPECT_NE(messages.requests[0].text.find(c.messageHolds), std::string::npos)
            << messages.requests[0].text;
        EXPECT_NE(frame.StatusText(), "Sent and Compared OK.");
        EXPECT_FALSE(status.Holds("Sent and Compared OK."));
        // A failed upload ends the command before the fetch back is compared, so even the step's
        // own line must be missing.
        EXPECT_FALSE(status.Holds("Comparing Files..."));
        EXPECT_EQ(window->Text(), kSource);
        // The save comes before the upload, so the local file holds the text although the host
        // refused or failed to take it.
        EXPECT_EQ(ReadFileBytes(cache.file("prog.c.qlt")), kSource);
        // The save named the window after its file; the remote name reads back from it.
        EXPECT_EQ(doc().GetTitle(), "prog.c.qlt");
        ExpectCommandCleanedUp();
    }
}

TEST_F(Send, AutoSendAsksBeforeOverwritingWhenSafeSendIsOn)
{
    AppSettings.SafeSend = 1;
    PriorWindow("prog.c", kSource);
    // With No the command ends at the question: no status line, no connection and no remote file.
    messages.answers = { Answer::No };
    Command(Cmd::FtpAutoSend);
    EXPECT_EQ(messages.Texts(),
        std::vector<std::string> { "This Will OVERWRITE the Remote File!\nContinue?" });
    EXPECT_EQ(messages.requests[0].buttons, MsgButtons::YesNo);
    EXPECT_TRUE(status.lines.empty());
    EXPECT_TRUE(server.commands().empty());
    EXPECT_FALSE(FileExists(server.file("prog.c")));

    // Without this the first question would still be in the list, and the comparison with exactly
    // one text would fail.
    messages.requests.clear();
    messages.answers = { Answer::Yes };
    Command(Cmd::FtpAutoSend);
    EXPECT_EQ(messages.Texts(),
        std::vector<std::string> { "This Will OVERWRITE the Remote File!\nContinue?" });
    EXPECT_EQ(ReadFileBytes(server.file("prog.c")), StoredAscii(kSource));
    EXPECT_EQ(frame.StatusText(), "Sent and Compared OK.");

    AppSettings.SafeSend = 0;
    messages.requests.clear();
    Command(Cmd::FtpAutoSend);
    EXPECT_TRUE(messages.requests.empty());
    EXPECT_EQ(frame.StatusText(), "Sent and Compared OK.");
}

TEST_F(Send, AutoSendWithoutAPriorTransferSaysSoAndPrompts)
{
    PriorWindow("prog.c", kSource);
    SessionOf(view()).priorRemote = false;
    bool prompted = false;
    // The handler has to be in place before the command runs, because the modal dialog holds up
    // OnCommand until it is closed. The flag proves that the prompt really appeared.
    WhenModal<RemoteFileDialog>([&](RemoteFileDialog* dialog) {
        prompted = true;
        dialog->reject();
    });
    Command(Cmd::FtpAutoSend);
    EXPECT_TRUE(prompted);
    ASSERT_FALSE(status.pane.empty());
    EXPECT_EQ(status.pane.front(), "NO PRIOR Remote Operation! Using Normal Send.");
    EXPECT_TRUE(server.commands().empty());
    EXPECT_TRUE(doc().IsModified()) << "a cancelled prompt saves nothing";
    ExpectCommandCleanedUp();
}

TEST_F(Send, AnEmptyWindowIsRefusedWithoutAStatusWindow)
{
    // The window is still as the fixture made it, without text. No handler for the prompt is set,
    // so the refusal has to come before Send would open its dialog.
    for (const Cmd command : { Cmd::FtpSend, Cmd::FtpAutoSend }) {
        SCOPED_TRACE(command);
        messages.requests.clear();
        Command(command);
        EXPECT_EQ(messages.Texts(), std::vector<std::string> { "Document is Empty!" });
        EXPECT_TRUE(status.lines.empty());
        EXPECT_TRUE(server.commands().empty());
    }
}

TEST_F(Send, UnmodifiedDocumentGoesFromItsCacheFileAsItIsOnDisk)
{
    PriorWindow("prog.c", kSource);
    // An unmodified document is not saved before the send, so the bytes come from the cache file.
    // That file is given a different text here, to tell the two sources apart.
    doc().SetModifiedFlag(false);
    WriteFileBytes(cache.file("prog.c.qlt"), "on disk\r\n");
    AppSettings.WarnLen80 = 0;
    Command(Cmd::FtpAutoSend);
    EXPECT_EQ(ReadFileBytes(server.file("prog.c")), "on disk\n");
    EXPECT_FALSE(status.Holds("Saving File to Local Disk..."));

    // The window's text and the file differ, but the file is what was sent and checked.
    EXPECT_EQ(frame.StatusText(), "Sent and Compared OK.");

    // Now there is no file to upload. The box has the same two lines as for a refused STOR, but no
    // reply line, since the host was never asked to store anything.
    std::filesystem::remove(cache.file("prog.c.qlt"));
    messages.requests.clear();
    Command(Cmd::FtpAutoSend);
    EXPECT_EQ(messages.Texts(),
        std::vector<std::string> { "FTP Put Failed or Rejected.\nCould Not Send File!" });
}

TEST_F(Send, DocumentOpenedFromALocalFileIsSavedIntoItAndTakesTheRemoteTitle)
{
    TempDir work;
    const std::string local = work.file("prog.c");
    WriteFileBytes(local, "old\r\n");
    NewWindow();
    ASSERT_TRUE(doc().OnOpenDocument(local));
    doc().SetPathName(local);
    window->control().SetWindowText("new text");
    AcceptPrompt("/u/joe/prog.c");
    // The folder has to exist below the server's root first, or the STOR to /u/joe/prog.c would
    // have nowhere to go.
    std::filesystem::create_directories(server.file("u/joe"));
    Command(Cmd::FtpSend);

    EXPECT_EQ(frame.StatusText(), "Sent and Compared OK.");
    EXPECT_EQ(ReadFileBytes(local), "new text\r\n") << "the save adds the last line end";
    EXPECT_EQ(window->Text(), "new text\r\n");
    EXPECT_EQ(ReadFileBytes(server.file("u/joe/prog.c")), "new text\n");
    EXPECT_EQ(doc().GetPathName(), local);
    EXPECT_EQ(doc().GetTitle(), "/u/joe/prog.c");
    // This is the name the cache file would have had, with each slash written as %. A document
    // with a local file of its own is saved there and leaves no copy in the cache.
    EXPECT_FALSE(FileExists(cache.file("%u%joe%prog.c.qlt")));
}

TEST_F(Send, SaveThatCannotBeWrittenStopsTheSendBeforeAnyFtp)
{
    PriorWindow("prog.c", kSource);
    // The folder is missing, so the file cannot be created and the save fails. The text stays
    // marked as modified, and the server sees no command at all.
    doc().SetPathName(cache.file("no such folder/prog.c"), false);
    Command(Cmd::FtpAutoSend);
    ASSERT_FALSE(messages.requests.empty());
    EXPECT_EQ(messages.requests.back().text, "Problem Saving File!");
    EXPECT_TRUE(status.PaneShowed("Problem Saving File!"));
    EXPECT_TRUE(server.commands().empty());
    EXPECT_TRUE(doc().IsModified());
    ExpectCommandCleanedUp();
}

TEST_F(Send, TabsAreExpandedBeforeSendingAndALongLineCanBeDeclined)
{
    PriorWindow("prog.c", "a\tb\r\n");
    Command(Cmd::FtpAutoSend);
    // TAB stops are 8 columns apart: after the a in column 1, the TAB becomes 7 spaces and b lands
    // in column 9. The window takes the expanded text too.
    EXPECT_EQ(ReadFileBytes(server.file("prog.c")), "a       b\n");
    EXPECT_EQ(window->Text(), "a       b\r\n");

    const std::string longLine = "ok\r\n" + std::string(81, 'x') + "\r\n";
    PriorWindow("long.c", longLine);
    messages.answers = { Answer::No };
    status.clear();
    Command(Cmd::FtpAutoSend);
    EXPECT_EQ(messages.Texts(),
        std::vector<std::string> { "Line 2 is Longer than 80 Chars!\nContinue?" });
    EXPECT_FALSE(FileExists(server.file("long.c")));
    // IndexOf gives the size of the list when nothing matches, so this equality means that no STOR
    // for long.c was sent.
    EXPECT_EQ(IndexOf(server.commands(), "STOR long.c"), server.commands().size());
    EXPECT_TRUE(doc().IsModified());
    // The check is over: the pane no longer says it is checking.
    EXPECT_EQ(frame.StatusText(), "Ready");
    ExpectCommandCleanedUp();
}

TEST_F(Send, ACancelledPromptLeavesTheTextAsItWasTabsAndModifiedMarkIncluded)
{
    const std::string tabbed = "a\tb\r\n\tindented\r\n";
    struct Case {
        const char* why;
        bool modified;
    } cases[] = {
        { "a window as received: unmodified", false },
        { "a window with unsaved edits", true },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        PriorWindow("prog.c", tabbed);
        SessionOf(view()).priorRemote = false;
        // PriorWindow leaves the document modified, so only the unmodified case needs a change
        // here.
        if (!c.modified)
            doc().SetModifiedFlag(false);
        // The selection covers the CR LF after the b, behind the first TAB. With that TAB expanded
        // the same characters would be at 9 to 11, so finding 3 and 5 again shows that the
        // selection fits the restored text.
        window->control().SetSel(3, 5);
        WhenModal<RemoteFileDialog>([](RemoteFileDialog* dialog) { dialog->reject(); });
        Command(Cmd::FtpSend);

        EXPECT_EQ(window->Text(), tabbed) << "the TABs are back";
        EXPECT_EQ(doc().IsModified(), c.modified);
        long start = 0, end = 0;
        window->control().GetSel(start, end);
        EXPECT_EQ(start, 3);
        EXPECT_EQ(end, 5);
        EXPECT_TRUE(server.commands().empty());
        ExpectCommandCleanedUp();
    }
}

TEST_F(Send, AnExpansionPastTheTextLimitStopsTheSendBeforeAnythingIsSavedOrSent)
{
    // 656,250 TABs expand to 5,250,000 spaces: past the limit only at the last block.
    const std::string tabs(656250, '\t');
    PriorWindow("prog.c", tabs);
    AppSettings.WarnLen80 = 0;
    Command(Cmd::FtpAutoSend);
    EXPECT_EQ(messages.Texts(),
        std::vector<std::string> {
            "Expanded Document Too Large!\nIm not going to risk >5M in Windows" });
    // The TAB step is the only line, so the command stopped before the length check, the save and
    // any FTP step.
    EXPECT_EQ(status.lines, std::vector<std::string> { "Checking for and Converting TABS..." });
    EXPECT_TRUE(server.commands().empty());
    EXPECT_FALSE(FileExists(cache.file("prog.c.qlt"))) << "nothing saved";
    EXPECT_EQ(window->Text(), tabs);
    EXPECT_TRUE(doc().IsModified());
    EXPECT_FALSE(status.Holds("Sent and Compared OK."));
    ExpectCommandCleanedUp();
}

TEST_F(Send, ATextCutAtTheLoadLimitIsNeverSentOverItsRemoteFile)
{
    TempDir work;
    const std::string big = work.file("prog.c.qlt");
    WriteFileBytes(big, std::string(5120001, 'x'));
    NewWindow();
    // Opening the oversized file brings up a box of its own, which needs an answer. It is cleared
    // from the record before each command below.
    messages.answers = { Answer::Ok };
    ASSERT_TRUE(doc().OnOpenDocument(big));
    ASSERT_TRUE(doc().IsLoadStopped());
    // With a prior transfer and a remote title in place, Auto Send would have all it needs to
    // overwrite prog.c. Only the stopped load holds it back.
    SessionOf(view()).priorRemote = true;
    doc().SetTitle("prog.c");
    for (const Cmd command : { Cmd::FtpAutoSend, Cmd::FtpSend }) {
        SCOPED_TRACE(command);
        messages.requests.clear();
        Command(command);
        ASSERT_EQ(messages.requests.size(), 1u);
        EXPECT_EQ(messages.requests[0].text.rfind(
                      "Not Sent: only the first part of\nprog.c\nwas loaded.", 0),
            0u)
            << messages.requests[0].text;
        EXPECT_TRUE(status.lines.empty());
        EXPECT_TRUE(server.commands().empty());
        // The file keeps its full length. Had the command saved the window first, the shorter
        // loaded part would have replaced it.
        EXPECT_EQ(ReadFileBytes(big).size(), 5120001u);
    }
}
