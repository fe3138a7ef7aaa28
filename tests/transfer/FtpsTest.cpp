/*
 * Runs FtpSession against a local FTP server with TLS required and checks which commands reach the
 * server, what files end up on either side and which message boxes appear. Connect sets the
 * timeouts, then the connection settings, then opens the connection; the tests afterwards read the
 * server's command record through Verbs, Has and PasswordNeverSent. A login that succeeds is
 * followed by a receive and a send. One that fails must give FtpResult::Exception, a single box,
 * and a command record that agrees with what the box says.
 */
#include <algorithm>
#include <gtest/gtest.h>
#include <string>
#include <sys/stat.h>
#include <vector>

#include "tests/support/EditorTestSupport.h"
#include "tests/support/FtpServer.h"
#include "tests/support/MessageRecorder.h"
#include "tests/support/TempDir.h"
#include "transfer/FtpSession.h"
#include "ui/MainWindow.h"
#include "ui/MessageBox.h"

namespace {
// The 0xBA byte lies outside ASCII, so a transfer that changed or dropped high bytes would show.
// kStored is the same text as the server's disk holds it after a send, with each CR LF down to LF.
const std::string kText = "secret plans \xBA\r\nline two\r\n";
const std::string kStored = "secret plans \xBA\nline two\n";

FtpServer::Options TlsServer(const std::string& subjectAltName)
{
    FtpServer::Options options;
    options.tlsSubjectAltName = subjectAltName;
    return options;
}

class FtpsTest : public ::testing::Test {
protected:
    // Uses EXPECT and not ASSERT because gtest's ASSERT macros need a function that returns void.
    // With an empty caFile the test server's own CA is not trusted, so verification fails.
    FtpConnectResult Connect(FtpSession& session, const FtpServer& server,
        const std::string& caFile, FtpDataMode mode = FtpDataMode::Passive)
    {
        EXPECT_TRUE(session.SetupTimeouts());
        session.SetConnectionSettings({ mode, FtpSecurity::RequireTls, caFile, {} });
        return session.GetFtpConnection(server.machine(), server.user(), server.password());
    }

    // A command without an argument has no space: find gives npos and substr keeps the whole line,
    // so "EPSV" stays "EPSV" while "USER joe" becomes "USER".
    static std::vector<std::string> Verbs(const FtpServer& server)
    {
        std::vector<std::string> verbs;
        for (const std::string& line : server.commands())
            verbs.push_back(line.substr(0, line.find(' ')));
        return verbs;
    }
    static bool Has(const std::vector<std::string>& verbs, const std::string& verb)
    {
        return std::find(verbs.begin(), verbs.end(), verb) != verbs.end();
    }
    // True when the password never reached the server in any form it could read.
    static bool PasswordNeverSent(const FtpServer& server)
    {
        // The raw lines are searched for the password's text anywhere; the PASS verb is then
        // looked for as well, which catches a password sent in a changed form. The password must
        // not be empty, since an empty string is found in every line.
        for (const std::string& line : server.rawCommands()) {
            if (line.find(server.password()) != std::string::npos)
                return false;
        }
        return !Has(Verbs(server), "PASS");
    }

    // Returns void so that it can use ASSERT. A failed one leaves this method only, and the loop
    // that calls it goes on to the next mode.
    void ReceiveAndSendOverTls(FtpDataMode mode);

    MainWindow frame;
    TempDir local;
    MessageRecorder messages;
};
} // namespace

TEST_F(FtpsTest, AVerifiedHostReceivesAndSendsOverProtectedConnections)
{
    for (FtpDataMode mode :
        { FtpDataMode::Passive, FtpDataMode::Active, FtpDataMode::ActiveThenPassive }) {
        SCOPED_TRACE(static_cast<int>(mode));
        ReceiveAndSendOverTls(mode);
    }
}

void FtpsTest::ReceiveAndSendOverTls(FtpDataMode mode)
{
    messages.requests.clear();
    FtpServer server(TlsServer("IP:127.0.0.1"));
    ASSERT_TRUE(server.started());
    WriteFileBytes(server.file("in.txt"), kText);
    FtpSession session(frame);
    FtpConnectResult connect = Connect(session, server, server.caFile(), mode);
    ASSERT_EQ(connect.result, FtpResult::Ok)
        << (messages.requests.empty() ? "" : messages.requests[0].text);
    EXPECT_EQ(connect.connection->GetFile("in.txt", local.file("got")), FtpResult::Ok);
    EXPECT_EQ(ReadFileBytes(local.file("got")), kText);
    EXPECT_EQ(connect.connection->PutFile(local.file("got"), "out.txt"), FtpResult::Ok);
    EXPECT_EQ(ReadFileBytes(server.file("out.txt")), kStored);
    EXPECT_TRUE(messages.requests.empty());

    const std::vector<std::string> commands = server.commands();
    ASSERT_GE(commands.size(), 2u);
    EXPECT_EQ(commands[0], "AUTH TLS");
    EXPECT_EQ(commands[1], "USER joe");
    // Comparing the whole argument lists also shows that PBSZ and PROT were each sent once for the
    // connection, though two files were moved over it.
    EXPECT_EQ(server.arguments("PBSZ"), std::vector<std::string> { "0" });
    EXPECT_EQ(server.arguments("PROT"), std::vector<std::string> { "P" });
    // Whatever the mode, protected data connections are passive.
    EXPECT_TRUE(Has(Verbs(server), "EPSV"));
    EXPECT_FALSE(Has(Verbs(server), "EPRT"));
    EXPECT_FALSE(Has(Verbs(server), "PORT"));
}

TEST_F(FtpsTest, ACertificateThatFailsVerificationIsRefusedWithItsReason)
{
    // Each case breaks one condition and keeps the other: the first has the right address but no
    // CA file, the second a trusted CA but the wrong name. The reason in the box can then have
    // only one cause.
    struct Case {
        const char* why;
        std::string subjectAltName;
        bool trustServerCa;
        const char* reason;
    } cases[] = {
        { "issued by a CA the system does not trust", "IP:127.0.0.1", false,
            "SSL certificate problem: unable to get local issuer certificate" },
        { "made out to another host", "DNS:elsewhere.invalid", true,
            "no alternative certificate subject name matches target host name '127.0.0.1'" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        messages.requests.clear();
        FtpServer server(TlsServer(c.subjectAltName));
        ASSERT_TRUE(server.started());
        FtpSession session(frame);
        const FtpConnectResult connect
            = Connect(session, server, c.trustServerCa ? server.caFile() : std::string());
        EXPECT_EQ(connect.result, FtpResult::Exception);
        EXPECT_EQ(connect.connection, nullptr);
        ASSERT_EQ(messages.requests.size(), 1u);
        EXPECT_NE(messages.requests[0].text.find(c.reason), std::string::npos)
            << messages.requests[0].text;
        // The certificate is checked during the TLS handshake, before the login, so not even the
        // user ID may show up.
        EXPECT_FALSE(Has(Verbs(server), "USER"));
        EXPECT_TRUE(PasswordNeverSent(server));
    }
}

TEST_F(FtpsTest, AHostWithoutTlsIsRefusedBeforeTheUserIdIsSent)
{
    FtpServer server;
    ASSERT_TRUE(server.started());
    FtpSession session(frame);
    const FtpConnectResult connect = Connect(session, server, {});
    EXPECT_EQ(connect.result, FtpResult::Exception);
    ASSERT_EQ(messages.requests.size(), 1u);
    EXPECT_NE(messages.requests[0].text.find(
                  "The host does not offer TLS: the user ID and password were not sent."),
        std::string::npos)
        << messages.requests[0].text;
    const std::vector<std::string> verbs = Verbs(server);
    // AUTH shows that TLS was asked for; without it, the missing USER could also mean that no
    // connection came about.
    EXPECT_TRUE(Has(verbs, "AUTH"));
    EXPECT_FALSE(Has(verbs, "USER"));
    EXPECT_TRUE(PasswordNeverSent(server));
}

// libcurl ends both with the one code; the box must not say the password stayed home when it
// went, over TLS.
TEST_F(FtpsTest, AHostThatRefusesToProtectTheDataSaysTheLoginWentOverTls)
{
    FtpServer::Options options = TlsServer("IP:127.0.0.1");
    // The certificate is in order, so TLS and the login succeed and the failure comes only at
    // PROT, after PASS.
    options.fault = "prot-refused";
    FtpServer server(options);
    ASSERT_TRUE(server.started());
    FtpSession session(frame);
    const FtpConnectResult connect = Connect(session, server, server.caFile());
    EXPECT_EQ(connect.result, FtpResult::Exception);
    ASSERT_EQ(messages.requests.size(), 1u);
    const std::string& text = messages.requests[0].text;
    EXPECT_NE(text.find("The host refused to protect the data connections (PROT P): the user ID "
                        "and password were sent, over TLS, but no file can be moved."),
        std::string::npos)
        << text;
    EXPECT_NE(text.find("\n534 Protected data connections are not offered."), std::string::npos)
        << text;
    EXPECT_EQ(text.find("were not sent"), std::string::npos) << text;
    const std::vector<std::string> verbs = Verbs(server);
    ASSERT_FALSE(verbs.empty());
    EXPECT_EQ(verbs.front(), "AUTH");
    EXPECT_TRUE(Has(verbs, "PASS"));
    EXPECT_TRUE(Has(verbs, "PROT"));
}

// Anything but a regular file as the CA file is refused before a connection is tried: a FIFO
// would hold the TLS connect for ever, where Cancel does not reach.
TEST_F(FtpsTest, ACaFileThatIsNoRegularFileIsRefusedBeforeAnyConnection)
{
    const std::string fifo = local.file("ca-fifo");
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    ::mkdir(local.file("ca-folder").c_str(), 0700);
    struct Case {
        std::string caFile;
        std::string message;
    } cases[] = {
        { fifo,
            "The CA certificate file " + fifo
                + " is not a regular file.\nNo connection was made." },
        { local.file("ca-folder"),
            "The CA certificate file " + local.file("ca-folder")
                + " is not a regular file.\nNo connection was made." },
        { local.file("missing.pem"),
            "The CA certificate file " + local.file("missing.pem")
                + " cannot be read (No such file or directory).\nNo connection was made." },
    };
    // One server serves all the cases: its command list must still be empty after the last one, so
    // a single check at the end covers them together.
    FtpServer server(TlsServer("IP:127.0.0.1"));
    ASSERT_TRUE(server.started());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.caFile);
        messages.requests.clear();
        FtpSession session(frame);
        const FtpConnectResult connect = Connect(session, server, c.caFile);
        EXPECT_EQ(connect.result, FtpResult::Exception);
        EXPECT_EQ(connect.connection, nullptr);
        EXPECT_EQ(messages.Texts(), std::vector<std::string> { c.message });
    }
    EXPECT_TRUE(server.commands().empty());
}
