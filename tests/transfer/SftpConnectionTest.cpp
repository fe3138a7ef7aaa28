// The SFTP connection on its own against a real OpenSSH server: bytes both ways as they are,
// listings, the host key checked before any login, each login method, and each refusal as a
// value with its words. Nothing is shown.
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <unistd.h>

#include "tests/support/FullLeakStacks.h"
#include "tests/support/MessageRecorder.h"
#include "tests/support/SshServer.h"
#include "tests/support/StringSink.h"
#include "tests/support/TempDir.h"
#include "transfer/HostKeyFingerprint.h"
#include "transfer/SftpConnect.h"

namespace {
// Stands in for the program's listener. It keeps the command lines and, when a test arms it, cuts
// the server's sessions from inside a progress report, which puts the drop in the middle of a
// transfer without timers or threads in the test.
struct SftpEvents : ConnectionEvents {
    void OnStatus(InternetStatus, const std::string&) override { }
    void OnCommandSent(const std::string& line) override { commands.push_back(line); }
    void OnReplyReceived(const std::string&) override { }
    void OnPassiveRetry() override { }
    void OnCallBegin() override { }
    void OnCallEnd() override { }
    void OnProgress(std::int64_t bytes, bool) override
    {
        // Reports with zero bytes are passed over, so the cut comes only once data has moved.
        // Clearing the pointer makes it happen once, however many reports follow.
        if (bytes > 0 && dropOnBytes) {
            dropOnBytes->DropSessions();
            dropOnBytes = nullptr;
        }
    }
    bool OnWait() override { return false; }

    // Not owned; null means no drop. Tests set it after connecting, so the connect itself is not
    // cut.
    const SshServer* dropOnBytes = nullptr;
    std::vector<std::string> commands;
};

// Every byte value, lone CR and lone LF among them.
std::string AllByteValues()
{
    std::string bytes;
    // The counter is an int because a char cannot hold 256, so a char loop would never end. The
    // first byte is NUL, which std::string keeps like any other.
    for (int i = 0; i < 256; ++i)
        bytes += static_cast<char>(i);
    // Within the 256 values CR and LF never touch. The tail adds the CR LF pair and a final lone
    // CR, making 271 bytes in all, so any newline translation would change the content.
    return bytes + "line\nline\r\nend\r";
}

class SftpConnectionTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A failed ASSERT here makes gtest skip the test body, so no test runs against a server
        // that did not start.
        ASSERT_TRUE(server.started()) << server.error();
        sshFolder = FreshSshFolder();
    }

    // The starting point for every login in these tests. It returns a fresh value, so a test can
    // change the method, key or secret without touching the others. It names known_hosts but does
    // not write it: that is left to the test.
    SftpLogin KeyLogin() const
    {
        SftpLogin login;
        login.method = SshLoginMethod::KeyFile;
        login.user = server.user();
        login.keyFile = server.userKey();
        login.knownHosts = sshFolder + "/known_hosts";
        return login;
    }
    // Call this before connecting, or the host key is unknown and Connect ends in an error.
    void TrustHost() const { WriteFileBytes(sshFolder + "/known_hosts", server.knownHostsLine()); }

    // Uses EXPECT because gtest's ASSERT cannot be used in a function that returns a value. A
    // connection whose Connect failed is therefore still returned, with the failure recorded. The
    // connection goes on reporting to the fixture's events, so a test may arm them after this
    // returns.
    std::unique_ptr<SftpConnection> Connected(const SftpLogin& login)
    {
        auto connection
            = MakeSftpConnection(*ParseMachine(server.machine()), login, FtpTimeouts(), events);
        const RemoteResult result = connection->Connect();
        EXPECT_EQ(result.outcome, RemoteOutcome::Ok) << result.errorText;
        return connection;
    }

    SshServer server;
    std::string sshFolder;
    SftpEvents events;
    MessageRecorder messages;
};
} // namespace

TEST_F(SftpConnectionTest, MovesEveryByteAsItIsAndListsTheLoginFolder)
{
    TrustHost();
    const auto connection = Connected(KeyLogin());
    ASSERT_TRUE(connection->IsOpen());
    EXPECT_FALSE(connection->TextType());
    EXPECT_EQ(connection->LoginFolder(), server.root());

    const std::string bytes = AllByteValues();
    // Stored by relative name and fetched below by absolute name, so both forms must resolve to
    // the same file. Reading it straight from the server's disk checks the upload apart from the
    // download.
    ASSERT_EQ(connection->Store("all bytes.bin", bytes).outcome, RemoteOutcome::Ok)
        << "a relative name lands in the login folder";
    EXPECT_EQ(ReadFileBytes(server.file("all bytes.bin")), bytes);
    StringSink fetched;
    // The limit of 10000 is well above the 271 bytes stored, so the whole file must arrive.
    ASSERT_EQ(
        connection->Fetch(server.file("all bytes.bin"), fetched, 10000).outcome, RemoteOutcome::Ok)
        << "an absolute name names the same file";
    EXPECT_EQ(fetched.text, bytes);
    // Reaching the limit is a success, not an error: with a limit of 5 the sink holds just the
    // bytes 0 to 4.
    StringSink cut;
    EXPECT_EQ(connection->Fetch("all bytes.bin", cut, 5).outcome, RemoteOutcome::Ok);
    EXPECT_EQ(cut.text, bytes.substr(0, 5));

    ::mkdir(server.file("sub").c_str(), 0755);
    WriteFileBytes(server.file("sub/inner.txt"), "12345");
    std::string text;
    std::string where;
    // An empty path lists the login folder, and the folder actually listed comes back in the last
    // argument as an absolute path.
    ASSERT_EQ(connection->List("", ListCommand::List, text, where).outcome, RemoteOutcome::Ok);
    EXPECT_EQ(where, server.root());
    EXPECT_NE(text.find("all bytes.bin"), std::string::npos) << text;
    EXPECT_EQ(text.front(), 'd') << "long form, as ls -l: " << text;
    ASSERT_EQ(connection->List("sub", ListCommand::List, text, where).outcome, RemoteOutcome::Ok);
    EXPECT_EQ(where, server.file("sub"));
    // The size column of inner.txt, which holds the five bytes 12345.
    EXPECT_NE(text.find(" 5 "), std::string::npos) << text;
    // The folder reported back is resolved: "sub/.." must come out as the root itself, not as the
    // root with "/sub/.." on the end.
    ASSERT_EQ(
        connection->List("sub/..", ListCommand::Nlst, text, where).outcome, RemoteOutcome::Ok);
    EXPECT_EQ(where, server.root());
    EXPECT_TRUE(messages.requests.empty());
}

TEST_F(SftpConnectionTest, AnUnknownHostKeyEndsTheConnectBeforeAnyLogin)
{
    auto connection
        = MakeSftpConnection(*ParseMachine(server.machine()), KeyLogin(), FtpTimeouts(), events);
    EXPECT_EQ(connection->Connect().outcome, RemoteOutcome::Error);
    // ASSERT, since the lines below dereference the value.
    ASSERT_TRUE(connection->HostKey().has_value());
    EXPECT_EQ(connection->HostKey()->check, HostKeyCheck::Unknown);
    EXPECT_EQ(Sha256Fingerprint(connection->HostKey()->blob), server.fingerprint());
    EXPECT_EQ(KeyTypeOfBlob(connection->HostKey()->blob), "ssh-ed25519");
    // Tells this failure apart from a refused login, since both give the Error outcome.
    EXPECT_FALSE(connection->LoginDenied());

    // The key the user accepted, although not written: the next connect takes it.
    SftpLogin login = KeyLogin();
    login.acceptedKey = connection->HostKey()->blob;
    EXPECT_TRUE(Connected(login)->IsOpen());
}

// With a different key on record the check must say Changed, not Unknown, so a caller can tell a
// new host from one whose key no longer matches.
TEST_F(SftpConnectionTest, AChangedHostKeyIsReportedAsChanged)
{
    WriteFileBytes(sshFolder + "/known_hosts", server.otherKeyLine());
    auto connection
        = MakeSftpConnection(*ParseMachine(server.machine()), KeyLogin(), FtpTimeouts(), events);
    EXPECT_EQ(connection->Connect().outcome, RemoteOutcome::Error);
    ASSERT_TRUE(connection->HostKey().has_value());
    EXPECT_EQ(connection->HostKey()->check, HostKeyCheck::Changed);
}

TEST_F(SftpConnectionTest, AHashedKnownHostsEntryIsRecognised)
{
    TrustHost();
    bool hashed = false;
    RunTool(QStringLiteral("ssh-keygen"),
        { "-H", "-f", QString::fromStdString(sshFolder + "/known_hosts") }, hashed);
    ASSERT_TRUE(hashed);
    // Proves that the host name really was hashed. Without this the test could pass on the plain
    // entry that TrustHost wrote.
    ASSERT_TRUE(ReadFileBytes(sshFolder + "/known_hosts").starts_with("|1|"));
    EXPECT_TRUE(Connected(KeyLogin())->IsOpen());
}

TEST_F(SftpConnectionTest, LogsInThroughTheAgent)
{
    TrustHost();
    // Must outlive the connect below, since the agent holds the only key this login can use.
    const SshAgent agent(server.userKey());
    ASSERT_TRUE(agent.started());
    SftpLogin login = KeyLogin();
    login.method = SshLoginMethod::Agent;
    // With no key file named, a login that succeeds must have come through the agent.
    login.keyFile.clear();
    EXPECT_TRUE(Connected(login)->IsOpen());
}

TEST_F(SftpConnectionTest, AWrongPasswordIsALoginDenied)
{
    TrustHost();
    SftpLogin login = KeyLogin();
    login.method = SshLoginMethod::Password;
    login.secret = "not the password";
    auto connection
        = MakeSftpConnection(*ParseMachine(server.machine()), login, FtpTimeouts(), events);
    const RemoteResult result = connection->Connect();
    EXPECT_EQ(result.outcome, RemoteOutcome::Error);
    EXPECT_TRUE(connection->LoginDenied()) << result.errorText;
    // The host key was trusted, so there is nothing to ask about it and the failure belongs to the
    // login alone.
    EXPECT_FALSE(connection->HostKey().has_value());
}

TEST_F(SftpConnectionTest, RefusalsOfTheHostComeBackInPlainWords)
{
    TrustHost();
    const auto connection = Connected(KeyLogin());
    StringSink sink;
    // A refusal is its own outcome, apart from Error, and its words are read from LastReply.
    EXPECT_EQ(connection->Fetch("missing.txt", sink, 100).outcome, RemoteOutcome::Refused);
    EXPECT_EQ(connection->LastReply(), "No such file or folder on the host.");

    std::string text;
    std::string where;
    EXPECT_EQ(connection->List("no-such-folder", ListCommand::List, text, where).outcome,
        RemoteOutcome::Refused);

    // A full disk: writes to /dev/full fail as a full file system does.
    ASSERT_EQ(::symlink("/dev/full", server.file("full.txt").c_str()), 0);
    const RemoteResult full = connection->Store("full.txt", "bytes");
    EXPECT_EQ(full.outcome, RemoteOutcome::Refused) << full.errorText;
    EXPECT_EQ(connection->LastReply(),
        "The host stopped writing the file: its disk may be full, or the connection was lost.");
}

TEST_F(SftpConnectionTest, AReadOnlyHostDeniesPermission)
{
    // A second server with its own keys, so known_hosts and the login's key file must both come
    // from it rather than from the fixture's server.
    SshServer readOnly(SshServer::Options { true });
    ASSERT_TRUE(readOnly.started()) << readOnly.error();
    WriteFileBytes(sshFolder + "/known_hosts", readOnly.knownHostsLine());
    SftpLogin login = KeyLogin();
    login.keyFile = readOnly.userKey();
    auto connection
        = MakeSftpConnection(*ParseMachine(readOnly.machine()), login, FtpTimeouts(), events);
    ASSERT_TRUE(connection->Connect().Ok());
    EXPECT_EQ(connection->Store("new.txt", "bytes").outcome, RemoteOutcome::Refused);
    EXPECT_EQ(connection->LastReply(), "The host denied permission.");
    // The refusal must not leave even an empty file behind.
    EXPECT_FALSE(FileExists(readOnly.file("new.txt")));
}

TEST_F(SftpConnectionTest, AConnectionDroppedMidTransferIsAnError)
{
    TrustHost();
    // 4 MiB, so that plenty is left to send when the first progress report cuts the session. The
    // fetch limit of 8 MiB is higher, so the limit cannot be what ends the transfer.
    WriteFileBytes(server.file("big.bin"), std::string(4 << 20, 'x'));
    const auto connection = Connected(KeyLogin());
    events.dropOnBytes = &server;
    StringSink sink;
    const RemoteResult result = connection->Fetch("big.bin", sink, 8 << 20);
    EXPECT_EQ(result.outcome, RemoteOutcome::Error);
    // Fewer bytes than the file holds shows that the cut came before the end.
    EXPECT_LT(sink.text.size(), std::size_t { 4 << 20 });
    EXPECT_EQ(result.errorText, "The connection to the host was lost.");
}

TEST_F(SftpConnectionTest, AConnectionDroppedMidUploadFailsTheStore)
{
    TrustHost();
    const auto connection = Connected(KeyLogin());
    events.dropOnBytes = &server;
    const RemoteResult result = connection->Store("big.bin", std::string(8 << 20, 'y'));
    ASSERT_FALSE(result.Ok());
    // The words sit in a different place for each outcome: LastReply for a refusal, errorText for
    // an error.
    const std::string words
        = result.outcome == RemoteOutcome::Refused ? connection->LastReply() : result.errorText;
    // The drop reaches libcurl either while it sends (the connection lost) or as the host's
    // refusal of the write (a full disk or the connection lost): both name the lost connection.
    EXPECT_TRUE(words == "The connection to the host was lost."
        || words.find("or the connection was lost") != std::string::npos)
        << words;
}
