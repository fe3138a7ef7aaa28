/*
 * Runs one login and one fetch against a local test server, then reads the transfer log and looks
 * for the exact command and reply lines, with the password nowhere among them. The log is shared
 * static state, so it is cleared before the session starts and again at the end.
 */
#include <algorithm>
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "tests/support/EditorTestSupport.h"
#include "tests/support/FtpServer.h"
#include "tests/support/TempDir.h"
#include "transfer/FtpSession.h"
#include "ui/MainWindow.h"
#include "ui/TransferLog.h"

TEST(FtpConversationLog, EveryCommandAndReplyIsLoggedWithThePasswordMasked)
{
    MessageRecorder messages;
    FtpServer server;
    ASSERT_TRUE(server.started());
    WriteFileBytes(server.file("prog.c"), "text\n");
    TempDir local;
    TransferLog::Clear();
    {
        // The session ends with this block, before the log is read. The check of the last line
        // below therefore also covers what closing might have added.
        FtpSession session(NoStatusSink());
        ASSERT_TRUE(session.SetupTimeouts());
        FtpConnectResult connect
            = session.GetFtpConnection(server.machine(), server.user(), server.password());
        ASSERT_EQ(connect.result, FtpResult::Ok);
        EXPECT_EQ(connect.connection->GetFile("prog.c", local.file("got")), FtpResult::Ok);
    }
    std::vector<std::string> lines;
    // The first nine characters of each line are cut off before comparing; a shorter line would
    // make substr throw.
    for (const TransferLog::Entry& entry : TransferLog::Entries())
        lines.push_back(TransferLog::Line(entry).substr(9));
    const std::string text = TransferLog::Text();
    // The full text is searched, so lines that no check below names are covered too.
    EXPECT_EQ(text.find(server.password()), std::string::npos) << text;
    const auto has = [&lines](const std::string& line) {
        return std::find(lines.begin(), lines.end(), line) != lines.end();
    };
    EXPECT_TRUE(has("127.0.0.1 < 220 Quillet test server ready.")) << text;
    EXPECT_TRUE(has("127.0.0.1 > USER joe")) << text;
    EXPECT_TRUE(has("127.0.0.1 > PASS ****")) << text;
    // The reply to PASS keeps only its code: a host may echo the password in it, changed.
    EXPECT_TRUE(has("127.0.0.1 < 230 ****")) << text;
    EXPECT_TRUE(has("127.0.0.1 prog.c > TYPE A")) << text;
    EXPECT_TRUE(has("127.0.0.1 prog.c > RETR prog.c")) << text;
    EXPECT_TRUE(has("127.0.0.1 prog.c < 226 Transfer complete.")) << text;
    // Newest last: the fetch's end closes the log.
    EXPECT_EQ(lines.back(), "127.0.0.1 prog.c < 226 Transfer complete.") << text;
    TransferLog::Clear();
}
