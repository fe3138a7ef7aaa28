// The FTP connection on its own, as any caller may use it: made with events of the caller's own
// that pump nothing, against the real server. Every end comes back as a value with its text;
// nothing is shown and no Qt event runs while a call waits.
#include <QCoreApplication>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

#include "tests/support/FtpServer.h"
#include "tests/support/MessageRecorder.h"
#include "tests/support/StringSink.h"
#include "tests/support/TempDir.h"
#include "transfer/FtpConnect.h"

namespace {
// Counts or keeps what the connection reports, and through OnWait also steers it. Nothing is reset
// between calls, so the figures cover everything done with the fixture's events.
struct RecordingEvents : ConnectionEvents {
    void OnStatus(InternetStatus, const std::string&) override { ++statuses; }
    void OnCommandSent(const std::string& line) override { commands.push_back(line); }
    void OnReplyReceived(const std::string& reply) override { replies.push_back(reply); }
    void OnPassiveRetry() override { ++retries; }
    void OnCallBegin() override { ++calls; }
    void OnCallEnd() override { }
    // Keeps the latest figure instead of adding up, which is enough for OnWait to see that data
    // has begun to flow.
    void OnProgress(std::int64_t bytes, bool) override { moved = bytes; }
    // Returning true makes the waiting call give up with Cancelled; false lets it wait on. Asking
    // for moved bytes as well puts the stop in the middle of a transfer, not before its first
    // byte.
    bool OnWait() override
    {
        ++waits;
        return cancelOnceBytesMoved && moved > 0;
    }

    int statuses = 0;
    int retries = 0;
    int calls = 0;
    int waits = 0;
    std::int64_t moved = 0;
    bool cancelOnceBytesMoved = false;
    std::vector<std::string> commands;
    std::vector<std::string> replies;
};

// A Qt event posted before a call: it stays unrun unless the call pumps the event loop.
std::shared_ptr<bool> PostedEventRan()
{
    // Shared with the queued lambda, because the event may run after the test has returned and
    // must still find its flag.
    auto ran = std::make_shared<bool>(false);
    // The queued connection matters: a direct one would run the lambda at once on this thread and
    // set the flag without any event loop.
    QMetaObject::invokeMethod(
        QCoreApplication::instance(), [ran] { *ran = true; }, Qt::QueuedConnection);
    return ran;
}

// Connections are locals of the tests, so they are gone before the events object they were given.
class RemoteConnectionTest : public ::testing::Test {
protected:
    // Only builds the connection; the caller must still call Connect. The password is separate
    // from the server so that a wrong one can be tried.
    std::unique_ptr<RemoteConnection> Make(const FtpServer& on, const std::string& password)
    {
        ConnectionSettings settings;
        settings.dataMode = FtpDataMode::Passive;
        return MakeFtpConnection(
            *ParseMachine(on.machine()), on.user(), password, settings, FtpTimeouts(), events);
    }

    MessageRecorder messages;
    RecordingEvents events;
};
} // namespace

TEST_F(RemoteConnectionTest, StoresFetchesAndListsWithoutShowingOrPumpingAnything)
{
    FtpServer server;
    ASSERT_TRUE(server.started()) << server.error();
    // Posted before the first call, so it is pending throughout and any pumping would run it.
    const std::shared_ptr<bool> pumped = PostedEventRan();
    const std::unique_ptr<RemoteConnection> connection = Make(server, server.password());

    ASSERT_EQ(connection->Connect().outcome, RemoteOutcome::Ok);
    // Text goes in with CR LF and is stored with LF; Fetch gives the CR LF back.
    EXPECT_EQ(connection->Store("kept.txt", "one\r\ntwo\r\n").outcome, RemoteOutcome::Ok);
    EXPECT_EQ(ReadFileBytes(server.file("kept.txt")), "one\ntwo\n");
    EXPECT_TRUE(connection->LastReply().starts_with("226")) << connection->LastReply();

    StringSink whole;
    EXPECT_EQ(connection->Fetch("kept.txt", whole, 1000).outcome, RemoteOutcome::Ok);
    EXPECT_EQ(whole.text, "one\r\ntwo\r\n");
    StringSink cut;
    // The limit counts bytes of the CR LF text, not of the stored one: four bytes are "one" and
    // the CR, where the host's copy would give "one" and LF. Reaching the limit is still Ok.
    EXPECT_EQ(connection->Fetch("kept.txt", cut, 4).outcome, RemoteOutcome::Ok)
        << "a file longer than the limit fetches as its first bytes";
    EXPECT_EQ(cut.text, "one\r");

    std::string text;
    std::string where;
    EXPECT_EQ(connection->List("", ListCommand::Nlst, text, where).outcome, RemoteOutcome::Ok);
    EXPECT_NE(text.find("kept.txt"), std::string::npos) << text;
    EXPECT_EQ(where, "/");

    EXPECT_NE(std::find(events.commands.begin(), events.commands.end(), "RETR kept.txt"),
        events.commands.end());
    EXPECT_FALSE(events.replies.empty());
    EXPECT_GT(events.statuses, 0);
    EXPECT_GT(events.calls, 0);
    EXPECT_TRUE(messages.requests.empty()) << ::testing::PrintToString(messages.Texts());
    EXPECT_FALSE(*pumped) << "a call waited by running the Qt event loop";
    connection->Close();
    EXPECT_FALSE(connection->IsOpen());
    // A closed connection is not opened again behind the caller's back; the store comes back as
    // Refused.
    EXPECT_EQ(connection->Store("kept.txt", "late").outcome, RemoteOutcome::Refused);
}

TEST_F(RemoteConnectionTest, FailuresComeBackAsValuesWithTheTextToShow)
{
    FtpServer server;
    ASSERT_TRUE(server.started()) << server.error();

    // The connection is a temporary that ends with this statement, while the result keeps its own
    // text. That text must carry the server's 530 reply but not the password.
    const RemoteResult denied = Make(server, "not the password")->Connect();
    EXPECT_EQ(denied.outcome, RemoteOutcome::Error);
    EXPECT_NE(denied.errorText.find("530"), std::string::npos) << denied.errorText;
    EXPECT_EQ(denied.errorText.find("not the password"), std::string::npos) << denied.errorText;

    const std::unique_ptr<RemoteConnection> connection = Make(server, server.password());
    ASSERT_EQ(connection->Connect().outcome, RemoteOutcome::Ok);
    StringSink sink;
    const RemoteResult missing = connection->Fetch("no such file", sink, 1000);
    // A file the server will not give is Refused, unlike the failed login above, which is an
    // Error.
    EXPECT_EQ(missing.outcome, RemoteOutcome::Refused);
    EXPECT_TRUE(connection->LastReply().starts_with("550")) << connection->LastReply();
    EXPECT_EQ(sink.text, "");

    EXPECT_TRUE(messages.requests.empty()) << ::testing::PrintToString(messages.Texts());
}

TEST_F(RemoteConnectionTest, TheWaitCallbackStopsAFetchWithNoEventLoopRunning)
{
    FtpServer::Options options;
    // Slows the server down so that the fetch has to wait, and OnWait is asked, long before all
    // 400000 bytes are there.
    options.throttle = 20000;
    FtpServer server(options);
    ASSERT_TRUE(server.started()) << server.error();
    WriteFileBytes(server.file("big.txt"), std::string(400000, 'x'));
    const std::shared_ptr<bool> pumped = PostedEventRan();
    const std::unique_ptr<RemoteConnection> connection = Make(server, server.password());
    ASSERT_EQ(connection->Connect().outcome, RemoteOutcome::Ok);

    // Set after Connect, so that only the fetch can be stopped.
    events.cancelOnceBytesMoved = true;
    StringSink sink;
    // The limit is above the size of the file, so a short result can come only from the cancel.
    const RemoteResult fetched = connection->Fetch("big.txt", sink, 1000000);

    EXPECT_EQ(fetched.outcome, RemoteOutcome::Cancelled) << fetched.errorText;
    // Together with the next check this shows a stop in mid-transfer: what had arrived was
    // delivered, the rest was not.
    EXPECT_GT(sink.text.size(), 0u);
    EXPECT_LT(sink.text.size(), 400000u);
    EXPECT_GT(events.waits, 0);
    EXPECT_TRUE(messages.requests.empty()) << ::testing::PrintToString(messages.Texts());
    EXPECT_FALSE(*pumped) << "a call waited by running the Qt event loop";
}
