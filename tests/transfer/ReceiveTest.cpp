// Receive and Auto Receive end to end: a real editor window, the real prompt, libcurl against
// a real FTP server on 127.0.0.1, and real files in a cache folder of the test's own.
#include <QComboBox>
#include <QFileDialog>
#include <QPushButton>
#include <QTest>
#include <filesystem>
#include <gtest/gtest.h>

#include "editor/ByteEditor.h"
#include "resources/CommandIds.h"
#include "settings/AppSettings.h"
#include "tests/support/DocumentChecks.h"
#include "tests/support/EditorTestSupport.h"
#include "tests/support/FtpServer.h"
#include "tests/support/RefusingPort.h"
#include "tests/support/RemoteFilePrompt.h"
#include "tests/support/ServerSettings.h"
#include "tests/support/StatusLines.h"
#include "tests/support/TempDir.h"
#include "tests/support/TransferTestSupport.h"
#include "tests/support/WindowSession.h"
#include "transfer/RemoteFileDialog.h"
#include "transfer/TransferCommands.h"
#include "ui/ProgressLog.h"
#include "ui/RecentFileList.h"
#include "ui/StatusWindow.h"

namespace {
std::string Shown(const QComboBox* box)
{
    return box->currentText().toLatin1().toStdString();
}

class Receive : public ::testing::Test {
protected:
    Receive()
    {
        AppSettings = SettingsReaching(server, cache.path());
        AppSettings.Template = "#";
        AppSettings.ConvertPipe = 1;
        AppSettings.ConvertUnprint = 1;
        AppSettings.TextStyle = 3;
        window = std::make_unique<EditorWindow>(frame);
        TransferCommands::AttachTo(window->view, AppSettings, frame);
    }

    void SetUp() override { ASSERT_TRUE(server.started()) << server.error(); }

    void ServerFile(const std::string& name, const std::string& bytes)
    {
        const std::filesystem::path path = server.file(name);
        std::filesystem::create_directories(path.parent_path());
        WriteFileBytes(path.string(), bytes);
    }

    void Command(Cmd id) { ASSERT_TRUE(window->view.OnCommand(id)); }

    Document& doc() { return window->doc; }
    EditorView& view() { return window->view; }

    FtpServer server;
    TempDir cache;
    MainWindow frame;
    MessageRecorder messages;
    StatusLines status;
    std::unique_ptr<EditorWindow> window;
};

const std::string kProgram = "int main()\r\n{\r\n    return 0;\r\n}\r\n";

} // namespace

TEST_F(Receive, FirstReceiveCachesTheBytesAndOpensThemUnderTheRemoteName)
{
    ServerFile("u/joe/prog.c", kProgram);
    AcceptPrompt("/u/joe/prog.c", [](RemoteFileDialog* dialog) {
        EXPECT_EQ(dialog->findChild<QWidget*>("directionLabel")->property("plainText").toString(),
            "RECEIVE\nFILE");
    });
    Command(Cmd::FtpReceive);

    const std::string cacheFile = cache.file("%u%joe%prog.c.qlt");
    EXPECT_EQ(ReadFileBytes(cacheFile), kProgram);
    EXPECT_FALSE(FileExists(cache.file("old_%u%joe%prog.c.qlt")));
    EXPECT_FALSE(FileExists(cache.file("Temp.qlt")));
    EXPECT_EQ(window->Text(), kProgram);
    EXPECT_EQ(doc().GetTitle(), "/u/joe/prog.c");
    EXPECT_EQ(doc().GetPathName(), cacheFile);
    EXPECT_FALSE(doc().IsModified());
    EXPECT_TRUE(SessionOf(view()).priorRemote);
    EXPECT_EQ(RecentFiles().Entries().front(), cacheFile);
    EXPECT_EQ(frame.StatusText(), "Received OK.");
    EXPECT_EQ(status.lines,
        (std::vector<std::string> { "FTP: Establishing Internet Session...",
            "(Initial connection may be slow!?)", "FTP: Opening Connection...",
            "FTP: Downloading File...", "Renaming Local Files...", "Reading From Disk...",
            "Checking for Bad Characters...", "Received OK." }));
    EXPECT_TRUE(messages.requests.empty());
    ExpectCommandCleanedUp();
}

TEST_F(Receive, SecondReceiveKeepsTheFirstCopyAsTheOldOneAndNotesTheSlowConnectionOnce)
{
    ServerFile("u/joe/prog.c", "first\r\n");
    AcceptPrompt("/u/joe/prog.c");
    Command(Cmd::FtpReceive);
    ServerFile("u/joe/prog.c", "second\r\n");
    status.lines.clear();
    Command(Cmd::FtpAutoReceive); // no prompt: the window has received before

    EXPECT_EQ(ReadFileBytes(cache.file("%u%joe%prog.c.qlt")), "second\r\n");
    EXPECT_EQ(ReadFileBytes(cache.file("old_%u%joe%prog.c.qlt")), "first\r\n");
    EXPECT_EQ(window->Text(), "second\r\n");
    ASSERT_GE(status.lines.size(), 2u);
    EXPECT_EQ(status.lines[1], "FTP: Opening Connection...");
    EXPECT_EQ(
        server.arguments("RETR"), (std::vector<std::string> { "/u/joe/prog.c", "/u/joe/prog.c" }));
}

TEST_F(Receive, AutoReceiveWithoutAPriorTransferSaysSoAndPrompts)
{
    ServerFile("notes.txt", "n\r\n");
    bool prompted = false;
    AcceptPrompt("notes.txt", [&](RemoteFileDialog*) {
        prompted = true;
        EXPECT_EQ(frame.StatusText(), "NO PRIOR Remote Operation! Using Normal Receive.");
    });
    Command(Cmd::FtpAutoReceive);
    EXPECT_TRUE(prompted);
    EXPECT_EQ(doc().GetTitle(), "notes.txt");
}

TEST_F(Receive, ADocumentOpenedFromItsCacheFileOffersTheRemoteName)
{
    ServerFile("u/joe/prog.c", kProgram);
    doc().SetTitle("%u%joe%prog.c.qlt");
    AcceptPrompt("/u/joe/prog.c", [](RemoteFileDialog* dialog) {
        EXPECT_EQ(Shown(dialog->findChild<QComboBox*>("fileNameBox")), "/u/joe/prog.c");
    });
    Command(Cmd::FtpReceive);
    EXPECT_EQ(doc().GetTitle(), "/u/joe/prog.c");
}

TEST_F(Receive, ModifiedDocumentAsksBeforeOverwriting)
{
    ServerFile("a.txt", "remote\r\n");
    window->control().SetWindowText("mine\r\n");
    doc().SetModifiedFlag(true);
    SessionOf(view()).priorRemote = true;
    doc().SetTitle("a.txt");

    messages.answers = { Answer::No };
    Command(Cmd::FtpAutoReceive);
    ASSERT_EQ(messages.Texts(),
        (std::vector<std::string> {
            "This will OVERWRITE your changes.\nDo you wish to continue?" }));
    EXPECT_EQ(messages.requests[0].buttons, MsgButtons::YesNo);
    EXPECT_EQ(frame.StatusText(), "FTP: User Aborted.");
    EXPECT_TRUE(status.lines.empty());
    EXPECT_EQ(window->Text(), "mine\r\n");
    EXPECT_TRUE(server.commands().empty());

    messages.answers = { Answer::Yes };
    Command(Cmd::FtpAutoReceive);
    EXPECT_EQ(window->Text(), "remote\r\n");
    EXPECT_FALSE(doc().IsModified());
}

TEST_F(Receive, ConvertsAndReportsCharactersBySetting)
{
    // Two bad pipes, three control bytes and one accented letter.
    const std::string received = std::string("a\xBA"
                                             "b\x01\x02\r\n\xE9\x7F\xBA\r\n");
    struct Case {
        int convertPipe;
        int convertUnprint;
        std::string text;
        std::string warning;
    } cases[] = {
        { 1, 1, "a|b@@\r\n@@|\r\n",
            "Warning:\n4 Non Printable chars Converted to @.\n2 MVS Bad Pipe chars Converted to "
            "Pipes.\n" },
        { 0, 1, "a@b@@\r\n@@@\r\n",
            "Warning:\n4 Non Printable chars Converted to @.\n2 MVS Bad Pipe chars Converted to "
            "@.\n" },
        { 0, 0, received,
            "Warning:\n4 Non Printable chars Detected.\n2 MVS Bad Pipe chars Detected.\n" },
    };
    ServerFile("mvs.txt", received);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        AppSettings.ConvertPipe = c.convertPipe;
        AppSettings.ConvertUnprint = c.convertUnprint;
        messages.requests.clear();
        SessionOf(view()).priorRemote = true;
        doc().SetTitle("mvs.txt");
        Command(Cmd::FtpAutoReceive);
        EXPECT_EQ(window->Text(), c.text);
        EXPECT_EQ(messages.Texts(), std::vector<std::string> { c.warning });
        // What the window shows differs from the cache file: a later save or send must write
        // the converted text, so the document counts as changed.
        EXPECT_EQ(doc().IsModified(), c.convertPipe || c.convertUnprint);
        doc().SetModifiedFlag(false);
        // The cache keeps what the server sent; only the window is converted.
        EXPECT_EQ(ReadFileBytes(cache.file("mvs.txt.qlt")), received);
    }
}

TEST_F(Receive, NoWarnUnprintConvertsWithoutABox)
{
    ServerFile("mvs.txt", "x\xBA\r\n");
    AppSettings.NoWarnUnprint = 1;
    SessionOf(view()).priorRemote = true;
    doc().SetTitle("mvs.txt");
    Command(Cmd::FtpAutoReceive);
    EXPECT_EQ(window->Text(), "x|\r\n");
    EXPECT_TRUE(messages.requests.empty());
    EXPECT_EQ(frame.StatusText(), "Received OK.");
}

TEST_F(Receive, NamesReachTheServerVerbatimInAsciiTypeAndActiveMode)
{
    const std::string member = "'USER.SRCE(MEMBER1)'";
    ServerFile(member, "//JOB\r\n");
    AcceptPrompt(member);
    Command(Cmd::FtpReceive);

    EXPECT_EQ(ReadFileBytes(cache.file(member + ".qlt")), "//JOB\r\n");
    EXPECT_EQ(doc().GetTitle(), member);
    EXPECT_EQ(server.arguments("RETR"), std::vector<std::string> { member });
    const std::vector<std::string> types = server.arguments("TYPE");
    EXPECT_NE(std::find(types.begin(), types.end(), "A"), types.end());
    EXPECT_EQ(server.arguments("PORT").size() + server.arguments("EPRT").size(), 1u);
    EXPECT_TRUE(server.arguments("PASV").empty());
    EXPECT_TRUE(server.arguments("EPSV").empty());
}

TEST_F(Receive, ANameWithALineBreakIsRefusedBeforeAnyConnection)
{
    SessionOf(view()).priorRemote = true;
    doc().SetTitle("a.txt\r\nDELE b.txt");
    Command(Cmd::FtpAutoReceive);
    ASSERT_EQ(messages.requests.size(), 1u);
    EXPECT_NE(
        messages.requests[0].text.find("cannot be sent to the FTP server"), std::string::npos);
    EXPECT_TRUE(status.lines.empty());
    EXPECT_TRUE(server.commands().empty());
}

// The ways out that leave the window and the cache as they were.
TEST_F(Receive, FailuresLeaveTheDocumentAndTheCacheFilesAlone)
{
    const RefusingPort refusing;
    struct Case {
        const char* what;
        std::function<void(RemoteFileSpec&)> arrange;
        std::string remoteName;
        std::vector<std::string> messageStarts;
    } cases[] = {
        { "no server listening", [&](RemoteFileSpec& r) { r.Machine = refusing.machine(); },
            "prog.c",
            { "Could Not Establish FTP Connection!\nHost 127.0.0.1, port "
                + refusing.machine().substr(refusing.machine().find(':') + 1)
                + ": connection refused." } },
        { "wrong password", [](RemoteFileSpec& r) { r.Password = "wrong"; }, "prog.c",
            { "Login denied" } },
        { "missing remote file", [](RemoteFileSpec&) {}, "missing.c",
            { "FTP Get Failed or Rejected.\nCould Not Retrieve File!" } },
    };
    ServerFile("prog.c", "remote\r\n");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        window = std::make_unique<EditorWindow>(frame);
        TransferCommands::AttachTo(view(), AppSettings, frame);
        window->control().SetWindowText("local\r\n");
        doc().SetModifiedFlag(false);
        WriteFileBytes(cache.file(c.remoteName + ".qlt"), "cached");
        WriteFileBytes(cache.file("old_" + c.remoteName + ".qlt"), "older");
        c.arrange(SessionOf(view()).remote);
        SessionOf(view()).priorRemote = true;
        doc().SetTitle(c.remoteName);
        messages.requests.clear();
        status.lines.clear();

        Command(Cmd::FtpAutoReceive);

        ASSERT_EQ(messages.requests.size(), c.messageStarts.size());
        for (std::size_t i = 0; i < c.messageStarts.size(); ++i)
            EXPECT_EQ(messages.requests[i].text.rfind(c.messageStarts[i], 0), 0u)
                << messages.requests[i].text;
        EXPECT_EQ(window->Text(), "local\r\n");
        EXPECT_EQ(doc().GetTitle(), c.remoteName);
        EXPECT_EQ(ReadFileBytes(cache.file(c.remoteName + ".qlt")), "cached");
        EXPECT_EQ(ReadFileBytes(cache.file("old_" + c.remoteName + ".qlt")), "older");
        EXPECT_NE(frame.StatusText(), "Received OK.");
        EXPECT_EQ(std::count(status.lines.begin(), status.lines.end(), "Received OK."), 0);
        ExpectCommandCleanedUp();
    }
}

TEST_F(Receive, ALostServerDuringTheFetchIsReportedOnceAndChangesNothing)
{
    FtpServer::Options options;
    options.stall = "RETR"; // the fetch gets no answer: the control time-out ends it
    FtpServer stalled(options);
    ASSERT_TRUE(stalled.started()) << stalled.error();
    WriteFileBytes(stalled.file("prog.c"), "remote\r\n");
    WriteFileBytes(cache.file("prog.c.qlt"), "cached");
    window->control().SetWindowText("local\r\n");
    doc().SetModifiedFlag(false);
    SessionOf(view()).remote.Machine = stalled.machine();
    SessionOf(view()).priorRemote = true;
    doc().SetTitle("prog.c");

    Command(Cmd::FtpAutoReceive);

    ASSERT_EQ(messages.requests.size(), 1u);
    EXPECT_EQ(messages.requests[0].icon, MsgIcon::Exclamation);
    EXPECT_EQ(messages.requests[0].text.rfind("Timeout was reached", 0), 0u);
    EXPECT_EQ(window->Text(), "local\r\n");
    EXPECT_EQ(ReadFileBytes(cache.file("prog.c.qlt")), "cached");
    EXPECT_EQ(status.lines.back(), "FTP: Downloading File...");
    ExpectCommandCleanedUp();
}

TEST_F(Receive, AnOldCopyThatCannotBeRemovedStopsTheRotation)
{
    ServerFile("prog.c", "new\r\n");
    WriteFileBytes(cache.file("prog.c.qlt"), "cached");
    // A non-empty folder in the old copy's place cannot be removed, not even by root.
    std::filesystem::create_directory(cache.file("old_prog.c.qlt"));
    WriteFileBytes(cache.file("old_prog.c.qlt/keep"), "k");
    SessionOf(view()).priorRemote = true;
    doc().SetTitle("prog.c");

    Command(Cmd::FtpAutoReceive);

    ASSERT_EQ(messages.requests.size(), 1u);
    EXPECT_EQ(messages.requests[0].text.rfind(
                  "Removal of " + cache.file("old_prog.c.qlt") + "\nFailed (", 0),
        0u);
    EXPECT_EQ(ReadFileBytes(cache.file("prog.c.qlt")), "cached");
    EXPECT_EQ(ReadFileBytes(cache.file("old_prog.c.qlt/keep")), "k");
    EXPECT_EQ(ReadFileBytes(cache.file("Temp.qlt")), "new\r\n");
    EXPECT_EQ(window->Text(), "");
    EXPECT_EQ(status.lines.back(), "Renaming Local Files...");
    ExpectCommandCleanedUp();
}

// What a window held before a receive that must leave it alone.
struct WindowState {
    std::string text, title, path;
    bool modified, priorRemote;
    bool operator==(const WindowState&) const = default;
};

static WindowState StateOf(EditorWindow& window)
{
    return { window.Text(), window.doc.GetTitle(), window.doc.GetPathName(),
        window.doc.IsModified(), SessionOf(window.view).priorRemote };
}

TEST_F(Receive, AReadErrorAfterTheRotationFailsAndLeavesTheWindowAsItWas)
{
    ServerFile("prog.c", "remote\r\n");
    TempDir local;
    WriteFileBytes(local.file("mine.qlt"), "mine\r\n");
    ASSERT_TRUE(doc().OnOpenDocument(local.file("mine.qlt")));
    doc().SetPathName(local.file("mine.qlt"), false);
    const WindowState before = StateOf(*window);
    const std::vector<std::string> recent = RecentFiles().Entries();
    // Another program puts a folder in the cache file's place just after the rotation: the
    // file opens, and its reading fails.
    const std::string cacheFile = cache.file("prog.c.qlt");
    status.onLine = [&](const std::string& line) {
        if (line != "Reading From Disk...")
            return;
        std::filesystem::remove(cacheFile);
        std::filesystem::create_directory(cacheFile);
    };
    AcceptPrompt("prog.c");
    Command(Cmd::FtpReceive);

    EXPECT_EQ(messages.Texts(),
        (std::vector<std::string> {
            "Read Failed (Is a directory) !", "Could Not Read File from Local Disk!" }));
    EXPECT_EQ(StateOf(*window), before);
    EXPECT_NE(frame.StatusText(), "Received OK.");
    EXPECT_EQ(status.lines.back(), "Reading From Disk...");
    EXPECT_EQ(std::count(status.lines.begin(), status.lines.end(), "Received OK."), 0);
    EXPECT_EQ(RecentFiles().Entries(), recent);
    EXPECT_EQ(ReadFileBytes(local.file("mine.qlt")), "mine\r\n");
    ExpectCommandCleanedUp();
}

TEST_F(Receive, AFileBeyondTheLoadLimitIsShownButTheReceiveFailsAndTheCacheStaysAsItWas)
{
    const std::string remote = LinesOfText(6000000, 'r');
    // The fetch stops one byte past the load limit: that much is over it, and all that loads.
    const std::string fetched = remote.substr(0, 5120001);
    ServerFile("big.txt", remote);
    WriteFileBytes(cache.file("big.txt.qlt"), "cached\r\n");
    WriteFileBytes(cache.file("old_big.txt.qlt"), "older\r\n");
    TempDir local;
    WriteFileBytes(local.file("mine.qlt"), "mine\r\n");
    ASSERT_TRUE(doc().OnOpenDocument(local.file("mine.qlt")));
    doc().SetPathName(local.file("mine.qlt"), false);
    const WindowState before = StateOf(*window);
    const std::vector<std::string> recent = RecentFiles().Entries();
    AcceptPrompt("big.txt");
    Command(Cmd::FtpReceive);

    EXPECT_EQ(messages.Texts(),
        std::vector<std::string> { "File Too Large. Load Stopped at 5M for safety.\n"
                                   "Do you trust Windows that much? I dont!" });
    EXPECT_TRUE(SameBytes(window->Text(), fetched)) << "shown to be read";
    EXPECT_EQ(doc().GetTitle(), before.title);
    EXPECT_EQ(doc().GetPathName(), before.path);
    EXPECT_FALSE(doc().IsModified());
    EXPECT_FALSE(SessionOf(view()).priorRemote);
    EXPECT_TRUE(doc().IsLoadStopped());
    EXPECT_EQ(RecentFiles().Entries(), recent);
    // Nothing in the cache is replaced by a part of the file; the fetch stays where it came.
    EXPECT_EQ(ReadFileBytes(cache.file("big.txt.qlt")), "cached\r\n");
    EXPECT_EQ(ReadFileBytes(cache.file("old_big.txt.qlt")), "older\r\n");
    EXPECT_TRUE(SameBytes(ReadFileBytes(cache.file("Temp.qlt")), fetched));
    EXPECT_NE(frame.StatusText(), "Received OK.");
    ASSERT_GE(status.lines.size(), 3u);
    EXPECT_EQ(std::vector<std::string>(status.lines.end() - 3, status.lines.end()),
        (std::vector<std::string> {
            "FTP: Downloading File...", "Reading From Disk...", "Receive Error." }));
    ExpectCommandCleanedUp();

    // Save asks for a new name: neither the file the window had nor the fetch is replaced.
    window->control().SetSel(0, 100);
    QTest::keyClick(&window->control(), Qt::Key_Delete);
    ASSERT_TRUE(doc().IsModified());
    bool asked = false;
    WhenModal<QFileDialog>([&](QFileDialog* dialog) {
        asked = true;
        dialog->reject();
    });
    EXPECT_TRUE(doc().OnCommand(Cmd::FileSave));
    EXPECT_TRUE(asked);
    EXPECT_EQ(ReadFileBytes(local.file("mine.qlt")), "mine\r\n");
    EXPECT_TRUE(SameBytes(ReadFileBytes(cache.file("Temp.qlt")), fetched));
}

TEST_F(Receive, ARemoteTempIsReceivedAndKeepsItsCopies)
{
    ServerFile("Temp", "one\r\n");
    AcceptPrompt("Temp");
    Command(Cmd::FtpReceive);
    EXPECT_EQ(frame.StatusText(), "Received OK.");
    ServerFile("Temp", "two\r\n");
    Command(Cmd::FtpAutoReceive);

    EXPECT_EQ(frame.StatusText(), "Received OK.");
    EXPECT_EQ(window->Text(), "two\r\n");
    EXPECT_EQ(doc().GetTitle(), "Temp");
    EXPECT_EQ(ReadFileBytes(cache.file("%Temp%.qlt")), "two\r\n");
    EXPECT_EQ(ReadFileBytes(cache.file("old_%Temp%.qlt")), "one\r\n");
    EXPECT_FALSE(FileExists(cache.file("Temp.qlt"))) << "the temporary file was moved into place";

    window->control().SetSel(0, 0);
    QTest::keyClicks(&window->control(), "3");
    EXPECT_TRUE(doc().OnCommand(Cmd::FileSave));
    EXPECT_EQ(ReadFileBytes(cache.file("%Temp%.qlt")), "3two\r\n");
    EXPECT_FALSE(FileExists(cache.file("Temp.qlt")));
    EXPECT_TRUE(messages.requests.empty());
}

TEST_F(Receive, ReceivingXLeavesWhatWasKeptForOldX)
{
    ServerFile("old_X", "for old_X\r\n");
    AcceptPrompt("old_X");
    Command(Cmd::FtpReceive);
    window->control().SetSel(0, 0);
    QTest::keyClicks(&window->control(), "saved ");
    EXPECT_TRUE(doc().OnCommand(Cmd::FileSave));
    ASSERT_EQ(ReadFileBytes(cache.file("%old_X%.qlt")), "saved for old_X\r\n");

    for (const char* text : { "x1\r\n", "x2\r\n" }) {
        ServerFile("X", text);
        AcceptPrompt("X");
        Command(Cmd::FtpReceive);
        EXPECT_EQ(frame.StatusText(), "Received OK.");
    }
    EXPECT_EQ(ReadFileBytes(cache.file("X.qlt")), "x2\r\n");
    EXPECT_EQ(ReadFileBytes(cache.file("old_X.qlt")), "x1\r\n");
    EXPECT_EQ(ReadFileBytes(cache.file("%old_X%.qlt")), "saved for old_X\r\n");

    ServerFile("old_X", "old_X again\r\n");
    AcceptPrompt("old_X");
    Command(Cmd::FtpReceive);
    EXPECT_EQ(doc().GetTitle(), "old_X");
    EXPECT_EQ(ReadFileBytes(cache.file("%old_X%.qlt")), "old_X again\r\n");
    EXPECT_EQ(ReadFileBytes(cache.file("old_%old_X%.qlt")), "saved for old_X\r\n");
    EXPECT_EQ(ReadFileBytes(cache.file("X.qlt")), "x2\r\n");
    EXPECT_EQ(ReadFileBytes(cache.file("old_X.qlt")), "x1\r\n");
    EXPECT_TRUE(messages.requests.empty());
}

TEST_F(Receive, ACacheFileThatGrewPastTheLoadLimitBeforeItsReadingFailsTheReceive)
{
    ServerFile("prog.c", "remote\r\n");
    const std::string grown = LinesOfText(6000000, 'g');
    // Another program writes a large file in the cache file's place just after the rotation.
    status.onLine = [&](const std::string& line) {
        if (line == "Reading From Disk...")
            WriteFileBytes(cache.file("prog.c.qlt"), grown);
    };
    AcceptPrompt("prog.c");
    Command(Cmd::FtpReceive);

    EXPECT_EQ(messages.Texts(),
        std::vector<std::string> { "File Too Large. Load Stopped at 5M for safety.\n"
                                   "Do you trust Windows that much? I dont!" });
    EXPECT_TRUE(SameBytes(window->Text(), grown.substr(0, 5200000)));
    EXPECT_EQ(doc().GetTitle(), "");
    EXPECT_EQ(doc().GetPathName(), "");
    EXPECT_FALSE(SessionOf(view()).priorRemote);
    EXPECT_EQ(status.lines.back(), "Receive Error.");
    EXPECT_EQ(std::count(status.lines.begin(), status.lines.end(), "Received OK."), 0);
    EXPECT_TRUE(SameBytes(ReadFileBytes(cache.file("prog.c.qlt")), grown));
    ExpectCommandCleanedUp();
}

TEST_F(Receive, TheRemoteNameChoosesTheWindowsLanguage)
{
    // Nothing in the text tells: the name does.
    ServerFile("u/joe/sort.jcl", "  SORT FIELDS=(1,8,CH,A)\r\n");
    AcceptPrompt("/u/joe/sort.jcl");
    Command(Cmd::FtpReceive);
    EXPECT_EQ(doc().GetTitle(), "/u/joe/sort.jcl");
    EXPECT_EQ(view().TextLanguage().Current(), Language::Jcl);
}
