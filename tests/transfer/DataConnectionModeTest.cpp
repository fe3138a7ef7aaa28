/*
 * Receives and sends files against a test FTP server in each data connection mode, and reads from
 * the commands the server logged how the data connection was set up. Most tests go through
 * ReceiveAndSend, which makes one connection, fetches a file and sends the fetched copy back. The
 * server can be told to refuse active connections or never to make them, which separates the modes
 * by their results. The last test takes the same path through the editor window's commands and the
 * stored setting.
 */
#include <algorithm>
#include <cstdio>
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "editor/ByteEditor.h"
#include "resources/CommandIds.h"
#include "settings/AppSettings.h"
#include "tests/support/EditorTestSupport.h"
#include "tests/support/FtpServer.h"
#include "tests/support/MessageRecorder.h"
#include "tests/support/ServerSettings.h"
#include "tests/support/TempDir.h"
#include "tests/support/TransferTestSupport.h"
#include "tests/support/WindowSession.h"
#include "transfer/FtpSession.h"
#include "transfer/Receive.h"
#include "transfer/TransferCommands.h"
#include "ui/MainWindow.h"
#include "ui/MessageBox.h"
#include "ui/StatusWindow.h"

namespace {
// A text file as the host sends it in TYPE A, and as it stores what it gets back (CR LF
// becomes LF).
const std::string kText = "line one \xBA\xFF\r\nline two\r\n";
// The bytes BA and FF are not valid UTF-8, so the comparisons also show that the text passes
// through unconverted.
const std::string kStored = "line one \xBA\xFF\nline two\n";

FtpServer::Options ServerWithActive(const std::string& active)
{
    FtpServer::Options options;
    options.active = active;
    return options;
}

// Short data time-outs, so a host that never connects back ends quickly.
FtpTimeouts ShortTimeouts()
{
    FtpTimeouts timeouts;
    timeouts.dataReceiveMs = 1500;
    timeouts.dataSendMs = 1500;
    return timeouts;
}

class DataConnectionModeTest : public ::testing::Test {
protected:
    // Connects with this mode, receives "in.txt" into the local folder and sends it back as
    // "out.txt".
    struct RoundTrip {
        // A step that was not reached keeps Failed, so a test that finds put Ok knows that connect
        // and get succeeded as well.
        FtpResult connect = FtpResult::Failed;
        FtpResult get = FtpResult::Failed;
        FtpResult put = FtpResult::Failed;
    };
    // Both transfers run on the same connection, which lets a test see whether a mode settled
    // during the receive still holds for the send.
    RoundTrip ReceiveAndSend(FtpServer& server, FtpDataMode mode)
    {
        WriteFileBytes(server.file("in.txt"), kText);
        FtpSession session(frame, ShortTimeouts());
        EXPECT_TRUE(session.SetupTimeouts());
        session.SetConnectionSettings({ mode, FtpSecurity::None, {}, {} });
        StatusWindow status(frame);
        status.Create();
        session.SetStatusWindow(&status);
        RoundTrip trip;
        FtpConnectResult connect
            = session.GetFtpConnection(server.machine(), server.user(), server.password());
        trip.connect = connect.result;
        if (connect.result != FtpResult::Ok)
            return trip;
        trip.get = connect.connection->GetFile("in.txt", local.file("got"));
        if (trip.get != FtpResult::Ok)
            return trip;
        // Sends the file just fetched, so out.txt is right only if both directions kept the bytes.
        trip.put = connect.connection->PutFile(local.file("got"), "out.txt");
        return trip;
    }

    static bool Has(const std::vector<std::string>& verbs, const std::string& verb)
    {
        return std::find(verbs.begin(), verbs.end(), verb) != verbs.end();
    }
    static std::vector<std::string> Verbs(const FtpServer& server)
    {
        std::vector<std::string> verbs;
        // Without a space find returns npos and substr keeps the whole line: "TYPE A" gives
        // "TYPE", and "EPSV" stays "EPSV".
        for (const std::string& line : server.commands())
            verbs.push_back(line.substr(0, line.find(' ')));
        return verbs;
    }

    MainWindow frame;
    TempDir local;
    MessageRecorder messages;
    StatusWindowLines statusLines;
};
} // namespace

TEST_F(DataConnectionModeTest, PassiveReceivesAndSendsWithoutAnActiveConnection)
{
    // With active refused, a transfer that wrongly tried active first would leave EPRT or PORT in
    // the log.
    FtpServer server(ServerWithActive("refused"));
    ASSERT_TRUE(server.started());
    const RoundTrip trip = ReceiveAndSend(server, FtpDataMode::Passive);
    ASSERT_EQ(trip.connect, FtpResult::Ok);
    EXPECT_EQ(trip.get, FtpResult::Ok);
    EXPECT_EQ(trip.put, FtpResult::Ok);
    EXPECT_EQ(ReadFileBytes(local.file("got")), kText);
    // The fetched file has CR LF ends, and the server stores LF for a text upload.
    EXPECT_EQ(ReadFileBytes(server.file("out.txt")), kStored);
    const std::vector<std::string> verbs = Verbs(server);
    EXPECT_TRUE(Has(verbs, "EPSV"));
    EXPECT_FALSE(Has(verbs, "EPRT"));
    EXPECT_FALSE(Has(verbs, "PORT"));
    const std::vector<std::string> types = server.arguments("TYPE");
    EXPECT_EQ(std::count(types.begin(), types.end(), "A"), 2);
    EXPECT_TRUE(messages.requests.empty());
}

TEST_F(DataConnectionModeTest, ActiveIsTheDefaultAndSendsNoPassiveCommand)
{
    FtpServer server;
    ASSERT_TRUE(server.started());
    // Takes the mode from default settings instead of naming it, so a changed default makes this
    // test fail.
    const RoundTrip trip = ReceiveAndSend(server, ConnectionSettings().dataMode);
    EXPECT_EQ(trip.put, FtpResult::Ok);
    const std::vector<std::string> verbs = Verbs(server);
    // Either command asks for an active connection; which one is used is left open.
    EXPECT_TRUE(Has(verbs, "EPRT") || Has(verbs, "PORT"));
    EXPECT_FALSE(Has(verbs, "EPSV"));
    EXPECT_FALSE(Has(verbs, "PASV"));
}

TEST_F(DataConnectionModeTest, AHostRefusingActiveFailsInActiveAndSucceedsInActiveThenPassive)
{
    struct Case {
        const char* active;
        const char* why;
    } cases[] = {
        { "refused", "EPRT and PORT answered 500" },
        { "never-connects", "accepted, but the host never connects back" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        // The second block of the previous pass leaves this file behind, and it would break the
        // check that a failed receive creates none.
        std::remove(local.file("got").c_str());
        {
            // Each block has its own server, so its command log covers one mode only.
            FtpServer server(ServerWithActive(c.active));
            ASSERT_TRUE(server.started());
            messages.requests.clear();
            const RoundTrip trip = ReceiveAndSend(server, FtpDataMode::Active);
            ASSERT_EQ(trip.connect, FtpResult::Ok);
            // The trip ends here, with one message shown and no passive attempt made on the user's
            // behalf.
            EXPECT_EQ(trip.get, FtpResult::Exception);
            ASSERT_EQ(messages.requests.size(), 1u);
            EXPECT_FALSE(FileExists(local.file("got")));
            EXPECT_FALSE(Has(Verbs(server), "EPSV"));
        }
        {
            FtpServer server(ServerWithActive(c.active));
            ASSERT_TRUE(server.started());
            messages.requests.clear();
            // The retry line is counted below, so lines from earlier trips must go first.
            statusLines.lines.clear();
            const RoundTrip trip = ReceiveAndSend(server, FtpDataMode::ActiveThenPassive);
            // The active attempt fails in the same way as above, but the receive is repeated in
            // passive mode and the caller sees only the success, without a message.
            EXPECT_EQ(trip.get, FtpResult::Ok);
            EXPECT_EQ(trip.put, FtpResult::Ok);
            EXPECT_EQ(ReadFileBytes(local.file("got")), kText);
            EXPECT_EQ(ReadFileBytes(server.file("out.txt")), kStored);
            EXPECT_TRUE(messages.requests.empty());
            // Said once: the connection stays passive for the send that follows.
            const std::string said
                = "FTP: Active Data Connection Failed. Retrying in Passive Mode...";
            EXPECT_EQ(std::count(statusLines.lines.begin(), statusLines.lines.end(), said), 1);
            EXPECT_TRUE(Has(Verbs(server), "EPSV"));
        }
    }
}

TEST(DataConnectionModeSetting, ReceiveAndSendFollowTheStoredMode)
{
    MessageRecorder messages;
    // Active connections are refused, so the receive and send can succeed only if the stored mode
    // reaches the session.
    FtpServer server(ServerWithActive("refused"));
    ASSERT_TRUE(server.started());
    TempDir cache;
    MainWindow frame;
    AppSettings = SettingsReaching(server, cache.path());
    // With this value the transfers must use EPSV, as checked at the end; the default mode would
    // fail on this server.
    AppSettings.DataMode = 1;
    WriteFileBytes(server.file("prog.c"), "alpha\nbeta\n");
    EditorWindow window { frame };
    TransferCommands::AttachTo(window.view, AppSettings, frame);
    window.doc.SetTitle("prog.c");

    OnFtpReceive(WindowOf(window.view), RemoteNamePrompt::UseSpec);
    EXPECT_EQ(window.Text(), "alpha\r\nbeta\r\n");
    // The added line makes the sent text differ from the stored file, so the server's copy shows
    // that the upload took place.
    window.control().SetWindowText("alpha\r\nbeta\r\ngamma\r\n");
    ASSERT_TRUE(window.view.OnCommand(Cmd::FtpAutoSend));
    EXPECT_EQ(ReadFileBytes(server.file("prog.c")), "alpha\nbeta\ngamma\n");
    EXPECT_FALSE(server.arguments("EPSV").empty());
    // The streamed part is evaluated only when the expectation fails, so front() is never called
    // on an empty list.
    EXPECT_TRUE(messages.requests.empty()) << messages.Texts().front();
    EXPECT_EQ(frame.StatusText(), "Sent and Compared OK.");
}
