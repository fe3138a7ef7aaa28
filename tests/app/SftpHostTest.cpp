// An SFTP host through the window's own commands, against a real OpenSSH server: Receive, edit
// and Send with the cross-check, the host-key question, each login method, Browse, and each
// failure told once in plain words.
#include <QInputDialog>
#include <QTimer>
#include <QTreeView>
#include <filesystem>
#include <gtest/gtest.h>
#include <string>

#include "resources/CommandIds.h"
#include "settings/AppSettings.h"
#include "tests/support/BrowseRows.h"
#include "tests/support/EditorTestSupport.h"
#include "tests/support/FullLeakStacks.h"
#include "tests/support/MessageRecorder.h"
#include "tests/support/RefusingPort.h"
#include "tests/support/RemoteFilePrompt.h"
#include "tests/support/SshServer.h"
#include "tests/support/TempDir.h"
#include "transfer/RemoteBrowserDialog.h"
#include "transfer/TransferCommands.h"
#include "ui/MainWindow.h"
#include "ui/TransferLog.h"

namespace {
bool Holds(const std::string& text, const std::string& part)
{
    return text.find(part) != std::string::npos;
}

bool LogHolds(const std::string& part)
{
    return Holds(TransferLog::Text(), part);
}

// Each test gets its own SSH server, an empty folder for the user's SSH files and a temporary
// cache folder, with the transfer commands attached to an editor window. A test then chooses what
// the user already has: a known host, a key file, an agent or a password.
class SftpHost : public ::testing::Test {
protected:
    explicit SftpHost(const SshServer::Options& options = {})
        : server(options)
    {
        // The settings are filled in before the commands are attached, which are handed the
        // AppSettings object itself.
        AppSettings = AppSettingsRecord();
        AppSettings.Machine = server.machine();
        AppSettings.User = server.user();
        // Local copies of received and sent files end up in this folder, where the tests read them
        // as name + ".qlt".
        AppSettings.FilePath = cache.path();
        AppSettings.Template = "#";
        AppSettings.GlobalUserPass = 1;
        remote.Machine = server.machine();
        remote.User = server.user();
        window = std::make_unique<EditorWindow>(frame);
        TransferCommands::AttachTo(window->view, AppSettings, frame);
        // The log is shared by all tests; clearing it makes LogHolds speak for this test alone.
        TransferLog::Clear();
    }
    void SetUp() override
    {
        // Checked here because the ASSERT macros return from the function and cannot be used in a
        // constructor.
        ASSERT_TRUE(server.started()) << server.error();
        sshFolder = FreshSshFolder();
    }
    // Replaces the whole known_hosts file with the server's own line, so connecting brings no
    // host-key question.
    void TrustHost() const { WriteFileBytes(knownHosts(), server.knownHostsLine()); }
    // The server's key as the user's default key file.
    void UseDefaultKey() const
    {
        const std::string key = sshFolder + "/id_ed25519";
        // copy_file throws if the target exists, so this can be called once per test, on the fresh
        // folder.
        std::filesystem::copy_file(server.userKey(), key);
        // Left readable by the owner alone, as OpenSSH demands of private key files.
        std::filesystem::permissions(key, std::filesystem::perms::owner_read);
    }
    std::string knownHosts() const { return sshFolder + "/known_hosts"; }
    void Command(Cmd id) { ASSERT_TRUE(window->view.OnCommand(id)); }
    void Receive(const std::string& name)
    {
        // Arranged before the command, because the command itself puts up the prompt for the file
        // name and waits for it.
        AcceptPrompt(name);
        Command(Cmd::FtpReceive);
    }

    SshServer server;
    std::string sshFolder;
    TempDir cache;
    MainWindow frame;
    MessageRecorder messages;
    RemoteFileSpec remote;
    // Declared last and so destroyed first, while the frame, the cache folder and the server it
    // works with still exist.
    std::unique_ptr<EditorWindow> window;
};

class ReadOnlySftpHost : public SftpHost {
protected:
    ReadOnlySftpHost()
        : SftpHost(SshServer::Options { true })
    { }
};
} // namespace

TEST_F(SftpHost, ReceiveEditAndSendKeepTheBytesAndProveTheHostHoldsThem)
{
    TrustHost();
    UseDefaultKey();
    const std::string text = "line one\nline two\twith a tab\n";
    WriteFileBytes(server.file("notes.txt"), text);
    Receive("notes.txt");
    // The text is compared byte for byte, so a line end turned into CR LF or an expanded tab would
    // show up here.
    ASSERT_EQ(window->Text(), text)
        << "LF stays LF: " << ::testing::PrintToString(messages.Texts());
    EXPECT_EQ(frame.StatusText(), "Received OK.");
    EXPECT_TRUE(LogHolds("Logged in over SFTP as " + server.user() + " with the key file "
        + sshFolder + "/id_ed25519."))
        << TransferLog::Text();

    const std::string edited = "line one\nline 1.5\nline two    with a tab\n";
    window->control().SetWindowText(edited);
    AcceptPrompt("notes.txt");
    Command(Cmd::FtpSend);
    EXPECT_EQ(frame.StatusText(), "Sent and Compared OK.");
    // Read straight from the server's folder, so the result does not rest on the program's own
    // comparison.
    EXPECT_EQ(ReadFileBytes(server.file("notes.txt")), edited);
    EXPECT_FALSE(window->doc.IsModified());
    // Known host and key file together leave nothing to ask, so a box here would be an unexpected
    // question or an error.
    EXPECT_TRUE(messages.requests.empty()) << messages.Texts().front();
}

TEST_F(SftpHost, TheAutoCommandsReachTheSameFileWithoutAsking)
{
    TrustHost();
    UseDefaultKey();
    WriteFileBytes(server.file("auto.txt"), "one\n");
    // This first receive, with its prompt, settles which file the automatic commands below work
    // on.
    Receive("auto.txt");
    ASSERT_EQ(window->Text(), "one\n");
    window->control().SetWindowText("one\ntwo\n");
    // No prompt is arranged from here on, since these commands are to take the name from the
    // receive above.
    Command(Cmd::FtpAutoSend);
    EXPECT_EQ(frame.StatusText(), "Sent and Compared OK.");
    EXPECT_EQ(ReadFileBytes(server.file("auto.txt")), "one\ntwo\n");
    // Changed behind the editor's back, so the text checked next can have come only from the host.
    WriteFileBytes(server.file("auto.txt"), "changed on the host\n");
    Command(Cmd::FtpAutoReceive);
    EXPECT_EQ(window->Text(), "changed on the host\n");
    EXPECT_TRUE(messages.requests.empty()) << ::testing::PrintToString(messages.Texts());
}

TEST_F(SftpHost, TheFtpSecuritySettingHasNoSayOverAnSftpHost)
{
    TrustHost();
    UseDefaultKey();
    AppSettings.Security = 1;
    // Names a file that does not exist, so a receive that consulted the CA setting could be
    // expected to fail.
    AppSettings.CaFile = cache.file("no such CA file");
    WriteFileBytes(server.file("a.txt"), "over ssh\n");
    Receive("a.txt");
    EXPECT_EQ(window->Text(), "over ssh\n");
    EXPECT_TRUE(messages.requests.empty()) << ::testing::PrintToString(messages.Texts());
}

TEST_F(SftpHost, AFirstUseQuestionAcceptedAddsTheKeyAndIsNotAskedAgain)
{
    UseDefaultKey();
    WriteFileBytes(server.file("abs.txt"), "x\n");
    // An absolute path on the host is given as the name here, where other tests give a bare file
    // name.
    Receive(server.file("abs.txt"));
    ASSERT_EQ(messages.requests.size(), 1u);
    const MessageBoxRequest& question = messages.requests.front();
    // No answer is queued in this test; the recorder's own reply accepts the question, as the
    // received text shows.
    EXPECT_EQ(question.buttons, MsgButtons::YesNo);
    EXPECT_TRUE(Holds(question.text, server.fingerprint())) << question.text;
    EXPECT_TRUE(Holds(question.text, "ED25519")) << question.text;
    EXPECT_EQ(window->Text(), "x\n");
    // An exact match: the accepted key is written as a single line in the form known_hosts uses,
    // with nothing else added.
    EXPECT_EQ(ReadFileBytes(knownHosts()), server.knownHostsLine());

    Receive(server.file("abs.txt"));
    EXPECT_EQ(messages.requests.size(), 1u) << "the host is known now";
}

TEST_F(SftpHost, AFirstUseQuestionRefusedSendsNoLoginAndWritesNothing)
{
    UseDefaultKey();
    WriteFileBytes(server.file("a.txt"), "x\n");
    // Queued before the receive, because the question comes up while the command is running.
    messages.answers.push_back(Answer::No);
    Receive("a.txt");
    EXPECT_EQ(messages.requests.size(), 1u) << ::testing::PrintToString(messages.Texts());
    EXPECT_EQ(window->Text(), "");
    EXPECT_FALSE(FileExists(knownHosts()));
    // Asked of the server, which shows that the refusal took effect before a login was attempted
    // and not merely before the file was fetched.
    EXPECT_FALSE(server.loginTried()) << server.log();
}

TEST_F(SftpHost, AChangedHostKeyIsRefusedWithAWarningThatOffersNoWayOn)
{
    UseDefaultKey();
    const std::string other = server.otherKeyLine();
    // The host is on record with a different key, so this is a mismatch and not a first use.
    WriteFileBytes(knownHosts(), other);
    WriteFileBytes(server.file("a.txt"), "x\n");
    Receive("a.txt");
    ASSERT_EQ(messages.requests.size(), 1u);
    // With OK as the one button, the user has no way to accept the new key from this box.
    EXPECT_EQ(messages.requests.front().buttons, MsgButtons::Ok);
    EXPECT_TRUE(Holds(messages.requests.front().text, "CHANGED"));
    EXPECT_TRUE(Holds(messages.requests.front().text, server.fingerprint()));
    EXPECT_EQ(window->Text(), "");
    // The recorded key must survive the refusal; replacing it would let the next connection
    // through.
    EXPECT_EQ(ReadFileBytes(knownHosts()), other);
    EXPECT_FALSE(server.loginTried()) << server.log();
}

TEST_F(SftpHost, TheAgentLogsInWhenThereIsNoKeyFile)
{
    TrustHost();
    // A named object, so the agent keeps running until the receive is over. No key file is placed
    // in the SSH folder, which leaves the agent to do the login.
    const SshAgent agent(server.userKey());
    ASSERT_TRUE(agent.started());
    WriteFileBytes(server.file("a.txt"), "by agent\n");
    Receive("a.txt");
    EXPECT_EQ(window->Text(), "by agent\n");
    EXPECT_TRUE(LogHolds("with the SSH agent.")) << TransferLog::Text();
    EXPECT_TRUE(messages.requests.empty());
}

TEST_F(SftpHost, AKeyFileWithAPassphraseAsksForItAndLogsIn)
{
    const std::string key = sshFolder + "/id_ecdsa";
    bool made = false;
    RunTool(QStringLiteral("ssh-keygen"),
        { "-q", "-t", "ecdsa", "-N", "open sesame", "-f", QString::fromStdString(key) }, made);
    ASSERT_TRUE(made);
    // The server must accept the new public key; otherwise a correct passphrase would still end in
    // a refused login.
    server.Authorize(key + ".pub");
    WriteFileBytes(server.file("a.txt"), "by passphrase\n");
    QString asked;
    std::size_t boxesBefore = 0;
    WhenModal<QInputDialog>([&](QInputDialog* dialog) {
        asked = dialog->labelText();
        // Records how many message boxes had appeared when the passphrase was asked for. TrustHost
        // is left out on purpose, so 1 means that the host-key question came first.
        boxesBefore = messages.requests.size();
        dialog->setTextValue(QStringLiteral("open sesame"));
        dialog->accept();
    });
    Receive("a.txt");
    EXPECT_TRUE(asked.contains(QString::fromStdString(key))) << asked.toStdString();
    EXPECT_EQ(boxesBefore, 1u) << "the unknown host's key is judged before the passphrase";
    // Still 1 after the login: neither a second question nor an error followed the passphrase.
    ASSERT_EQ(messages.requests.size(), 1u) << ::testing::PrintToString(messages.Texts());
    EXPECT_TRUE(Holds(messages.requests.front().text, server.fingerprint()));
    EXPECT_EQ(window->Text(), "by passphrase\n");
    EXPECT_TRUE(LogHolds("with the key file " + key + ".")) << TransferLog::Text();
    // The log names the key file but must not reveal its passphrase.
    EXPECT_FALSE(Holds(TransferLog::Text(), "open sesame"));
}

TEST_F(SftpHost, ARefusedLoginIsToldOnceWithTheMethodsTried)
{
    TrustHost();
    // The test sets up neither a key file nor an agent, so the message has to name the password
    // among the methods tried.
    AppSettings.Password = "wrong";
    WriteFileBytes(server.file("a.txt"), "x\n");
    Receive("a.txt");
    ASSERT_EQ(messages.requests.size(), 1u) << ::testing::PrintToString(messages.Texts());
    EXPECT_TRUE(Holds(messages.requests.front().text, "refused the login"))
        << messages.requests.front().text;
    EXPECT_TRUE(Holds(messages.requests.front().text, "the password"));
    EXPECT_EQ(window->Text(), "");
}

TEST_F(SftpHost, AMissingFileIsToldInPlainWords)
{
    TrustHost();
    UseDefaultKey();
    Receive("missing.txt");
    ASSERT_EQ(messages.requests.size(), 1u);
    EXPECT_TRUE(Holds(messages.requests.front().text, "No such file or folder on the host."))
        << messages.requests.front().text;
}

TEST_F(SftpHost, AFullDiskOnTheHostFailsTheSendAndKeepsTheText)
{
    TrustHost();
    UseDefaultKey();
    WriteFileBytes(server.file("a.txt"), "x\n");
    Receive("a.txt");
    ASSERT_EQ(window->Text(), "x\n");
    // create_symlink fails if the name is already taken, so the real file goes first.
    std::filesystem::remove(server.file("a.txt"));
    // On Linux, a write to /dev/full fails with "no space left on device", which gives a full disk
    // without filling one.
    std::filesystem::create_symlink("/dev/full", server.file("a.txt"));
    window->control().SetWindowText("changed\n");
    AppSettings.CheckRemoteChange = 0;
    AcceptPrompt("a.txt");
    Command(Cmd::FtpSend);
    ASSERT_EQ(messages.requests.size(), 1u) << ::testing::PrintToString(messages.Texts());
    EXPECT_TRUE(
        Holds(messages.requests.front().text, "its disk may be full, or the connection was lost"))
        << messages.requests.front().text;
    EXPECT_NE(frame.StatusText(), "Sent and Compared OK.");
    EXPECT_EQ(window->Text(), "changed\n");
    // The local copy already holds the new text although the send failed, so the edit exists
    // outside the window as well.
    EXPECT_EQ(ReadFileBytes(cache.file("a.txt.qlt")), "changed\n") << "saved before the send";
}

TEST_F(ReadOnlySftpHost, APermissionDeniedSendIsToldInPlainWords)
{
    TrustHost();
    UseDefaultKey();
    // The text is set without a receive, so the send would have to create a new file on the host.
    window->control().SetWindowText("new\n");
    AcceptPrompt("new.txt");
    Command(Cmd::FtpSend);
    ASSERT_EQ(messages.requests.size(), 1u) << ::testing::PrintToString(messages.Texts());
    EXPECT_TRUE(Holds(messages.requests.front().text, "The host denied permission."))
        << messages.requests.front().text;
    EXPECT_NE(frame.StatusText(), "Sent and Compared OK.");
    EXPECT_EQ(window->Text(), "new\n");
    // Checks on the server's side that the refusal left no empty or partial file behind.
    EXPECT_FALSE(FileExists(server.file("new.txt")));
}

TEST_F(SftpHost, BrowseListsKindsSizesAndDatesAndGoesUp)
{
    TrustHost();
    UseDefaultKey();
    std::filesystem::create_directories(server.file("sub/deeper"));
    WriteFileBytes(server.file("top.txt"), "top\n");
    WriteFileBytes(server.file("sub/prog.c"), "int main()\n{\n}\n");
    // `frame` is passed twice, once to take the status messages and once as the dialog's parent.
    RemoteBrowserDialog browse(remote, AppSettings, frame, &frame);
    ASSERT_TRUE(browse.ListPlace({})) << ::testing::PrintToString(messages.Texts());
    // An empty place leads to the folder where the server starts its sessions.
    EXPECT_EQ(browse.Place(), server.root());
    ASSERT_TRUE(RowNamed(browse, "sub").isValid());
    EXPECT_EQ(RowText(RowNamed(browse, "sub"), 1), "folder");
    ASSERT_TRUE(RowNamed(browse, "top.txt").isValid());
    EXPECT_EQ(RowText(RowNamed(browse, "top.txt"), 1), "file");
    // Column 1 holds the kind, 2 the size in bytes and 3 the date: "top\n" is three letters and a
    // line end, hence 4.
    EXPECT_EQ(RowText(RowNamed(browse, "top.txt"), 2), "4");
    EXPECT_FALSE(RowText(RowNamed(browse, "top.txt"), 3).isEmpty()) << "a date";

    // The row is looked up afresh for each call, because a model index should not be kept across a
    // new listing.
    browse.OpenRow(RowNamed(browse, "sub"));
    EXPECT_EQ(browse.Place(), server.file("sub"));
    EXPECT_TRUE(RowNamed(browse, "prog.c").isValid());
    browse.GoUp();
    EXPECT_EQ(browse.Place(), server.root());
    // Opening a file row does not change the place as a folder row does; it picks the file, with
    // its full path on the host.
    browse.OpenRow(RowNamed(browse, "top.txt"));
    EXPECT_EQ(browse.PickedName(), server.file("top.txt"));
    EXPECT_TRUE(messages.requests.empty());
}

TEST_F(SftpHost, AHostThatIsNotThereIsToldAsForFtp)
{
    UseDefaultKey();
    // Kept alive for the whole test, so the port goes on refusing connections during the receive.
    const RefusingPort nobody;
    AppSettings.Machine = "sftp://" + nobody.machine();
    Receive("a.txt");
    ASSERT_EQ(messages.requests.size(), 1u) << ::testing::PrintToString(messages.Texts());
    EXPECT_EQ(messages.requests.front().text,
        "Could Not Establish FTP Connection!\nHost 127.0.0.1, port "
            + nobody.machine().substr(nobody.machine().rfind(':') + 1) + ": connection refused.");
}

TEST_F(SftpHost, AConnectionDroppedMidReceiveIsToldOnceAndKeepsTheWindowAndTheCache)
{
    TrustHost();
    UseDefaultKey();
    WriteFileBytes(server.file("a.txt"), "first\n");
    Receive("a.txt");
    ASSERT_EQ(window->Text(), "first\n");
    // Taken after the first receive succeeded, as the state that the broken one must leave behind.
    const std::string cacheBefore = ReadFileBytes(cache.file("a.txt.qlt"));
    // A file long enough to be caught on the way: the sessions end once its first bytes are in.
    WriteFileBytes(server.file("a.txt"), std::string(4 << 20, 'x'));
    QTimer watch;
    // The timer can fire during the receive because the command keeps events running while it
    // waits for the host.
    QObject::connect(&watch, &QTimer::timeout, [&] {
        // Incoming bytes are gathered in Temp.qlt, so a non-empty file there means that the
        // transfer is truly under way.
        if (FileExists(cache.file("Temp.qlt")) && !ReadFileBytes(cache.file("Temp.qlt")).empty()) {
            server.DropSessions();
            // Stopping the timer also serves as the flag that the sessions were dropped, which is
            // checked after the receive.
            watch.stop();
        }
    });
    watch.start(1);
    Receive("a.txt");
    // If the whole file had arrived between two ticks, nothing would have been cut off and the
    // checks below would prove nothing.
    ASSERT_FALSE(watch.isActive()) << "the receive ended before its bytes were seen";
    ASSERT_EQ(messages.requests.size(), 1u) << ::testing::PrintToString(messages.Texts());
    EXPECT_EQ(messages.requests.front().text, "The connection to the host was lost.");
    EXPECT_EQ(window->Text(), "first\n");
    // The partial data must not reach the file's own cache copy, which still holds the first
    // version.
    EXPECT_EQ(ReadFileBytes(cache.file("a.txt.qlt")), cacheBefore);
}
