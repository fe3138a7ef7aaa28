/*
 * Drives a JesClient over an FTP login to a server fixture that plays a JES host of level 1 or 2,
 * or a host with no JES. Each test picks the host through its options and calls Start, which
 * brings up the server, logs in and builds the client on the open connection. The client's results
 * are checked first, then the server's command log, which shows what was really sent. That log
 * proves that the session returns to data sets after a call and that malformed ids send no JES
 * command.
 */
#include <QThread>
#include <gtest/gtest.h>
#include <memory>

#include "tests/support/FtpServer.h"
#include "tests/support/MessageRecorder.h"
#include "transfer/FtpSession.h"
#include "transfer/JesClient.h"
#include "ui/MainWindow.h"

namespace {
// Two steps give five spool files in the listings below, three for the job and one for each step.
// The name JOE1 is the user id plus one character, the form a level 1 host lists.
const char* const kJcl = "//JOE1     JOB (ACCT),'JOE',CLASS=B\n"
                         "//STEP1    EXEC PGM=IEFBR14\n"
                         "//STEP2    EXEC PGM=IEBGENER\n";

// A step of 0 puts a job in OUTPUT at once, and shortIds makes the first id J0000101 instead of
// JOB00101.
FtpServer::Options Jes(int level, double step = 0, bool shortIds = false)
{
    FtpServer::Options options;
    options.jesLevel = level;
    options.jesStepSeconds = step;
    options.jesShortIds = shortIds;
    return options;
}

class JesClientTest : public ::testing::Test {
protected:
    // The server of these options started and logged in to.
    void Start(const FtpServer::Options& options)
    {
        server = std::make_unique<FtpServer>(options);
        // A fatal assertion leaves only this function, so the tests wrap the call in
        // ASSERT_NO_FATAL_FAILURE; otherwise they would go on to dereference a null jes.
        ASSERT_TRUE(server->started()) << server->error();
        connection = session.GetFtpConnection(server->machine(), server->user(), server->password())
                         .connection;
        ASSERT_TRUE(connection);
        jes = std::make_unique<JesClient>(*connection);
    }

    // The commands after the login (USER, PASS and the first PWD left out).
    static std::vector<std::string> JesCommands(const FtpServer& server)
    {
        std::vector<std::string> commands;
        for (const std::string& command : server.commands())
            if (command.starts_with("SITE") || command.starts_with("STAT")
                || command.starts_with("STOR") || command.starts_with("LIST")
                || command.starts_with("RETR") || command.starts_with("DELE"))
                commands.push_back(command);
        return commands;
    }

    MainWindow frame;
    // Takes frame, so it is declared after it. Destruction runs the other way: the client goes
    // before its connection, and the connection before the server.
    FtpSession session { frame };
    MessageRecorder messages;
    std::unique_ptr<FtpServer> server;
    std::unique_ptr<TransferConnection> connection;
    std::unique_ptr<JesClient> jes;
};
} // namespace

TEST_F(JesClientTest, ASubmittedJobIsListedWithItsSpoolFilesAndOutput)
{
    ASSERT_NO_FATAL_FAILURE(Start(Jes(2)));
    std::string id;
    ASSERT_EQ(jes->Submit(kJcl, id).outcome, JesOutcome::Ok);
    EXPECT_EQ(id, "JOB00101");
    EXPECT_EQ(jes->Level(), 2);
    // Every call goes back to data sets before the next.
    EXPECT_EQ(JesCommands(*server),
        (std::vector<std::string> {
            "SITE FILETYPE=JES", "STAT", "STOR QUILLET.JCL", "SITE FILETYPE=SEQ" }));

    JobListing jobs;
    ASSERT_TRUE(jes->ListJobs({ "JOE*", "JOE", JesStatus::Output }, jobs).Ok());
    ASSERT_EQ(jobs.jobs.size(), 1u);
    EXPECT_EQ(
        jobs.jobs[0], (JesJob { "JOE1", "JOB00101", "JOE", JesStatus::Output, "B", "RC=0000", 5 }));
    EXPECT_EQ(server->arguments("SITE").back(), "FILETYPE=SEQ");
    // The last SITE is the switch back to SEQ, so the filters are in the one before it.
    EXPECT_EQ(server->arguments("SITE").end()[-2], "JESJOBNAME=JOE* JESOWNER=JOE JESSTATUS=OUTPUT");

    SpoolListing spool;
    ASSERT_TRUE(jes->ListJob(id, spool).Ok());
    ASSERT_EQ(spool.files.size(), 5u);
    EXPECT_EQ(spool.files[1].ddName, "JESJCL");
    EXPECT_EQ(spool.files[4].step, "STEP2");

    std::string jcl;
    // Spool numbers start at 1 and the vector at 0: number 2 is files[1], the JESJCL file, fetched
    // as JOB00101.2. Without a number the whole output is fetched as JOB00101.x.
    ASSERT_TRUE(jes->FetchOutput(id, 2, jcl).Ok());
    EXPECT_NE(jcl.find("//STEP2    EXEC PGM=IEBGENER"), std::string::npos) << jcl;
    std::string all;
    ASSERT_TRUE(jes->FetchOutput(id, std::nullopt, all).Ok());
    EXPECT_NE(all.find("$HASP395 JOE1 ENDED - RC=0000"), std::string::npos) << all;
    EXPECT_NE(all.find("OUTPUT OF STEP STEP2"), std::string::npos) << all;
    EXPECT_EQ(server->arguments("RETR"), (std::vector<std::string> { "JOB00101.2", "JOB00101.x" }));

    ASSERT_TRUE(jes->Purge(id).Ok());
    EXPECT_EQ(jes->ListJob(id, spool).outcome, JesOutcome::NotFound);
    EXPECT_TRUE(messages.requests.empty());
}

TEST_F(JesClientTest, AJobMovesFromInputToActiveToOutput)
{
    ASSERT_NO_FATAL_FAILURE(Start(Jes(2, 1.5)));
    std::string id;
    ASSERT_TRUE(jes->Submit(kJcl, id).Ok());
    std::vector<JesStatus> seen;
    SpoolListing spool;
    // A step of 1.5 seconds spans about fifteen polls of 100 ms, so a status is not missed between
    // two polls. Only changes are recorded, and the limit of 100 polls turns a stuck job into a
    // failed comparison instead of an endless loop.
    for (int poll = 0; poll < 100 && (seen.empty() || seen.back() != JesStatus::Output); ++poll) {
        ASSERT_TRUE(jes->ListJob(id, spool).Ok());
        ASSERT_TRUE(spool.job);
        if (seen.empty() || seen.back() != spool.job->status)
            seen.push_back(spool.job->status);
        QThread::msleep(100);
    }
    EXPECT_EQ(
        seen, (std::vector<JesStatus> { JesStatus::Input, JesStatus::Active, JesStatus::Output }));
}

TEST_F(JesClientTest, LevelOneListsOnlyTheUserIdAndOneCharacter)
{
    ASSERT_NO_FATAL_FAILURE(Start(Jes(1, 0, true)));
    std::string id;
    ASSERT_TRUE(jes->Submit(kJcl, id).Ok());
    EXPECT_EQ(id, "J0000101");
    std::string other;
    ASSERT_TRUE(jes->Submit("//PAYROLL JOB 1\n//S EXEC PGM=X\n", other).Ok());
    EXPECT_EQ(jes->Level(), 1);
    JobListing jobs;
    ASSERT_TRUE(jes->ListJobs({}, jobs).Ok());
    // PAYROLL is on the host too, but it is not JOE plus one character. For the job that is
    // listed, owner, class and return code stay empty at this level.
    ASSERT_EQ(jobs.jobs.size(), 1u);
    EXPECT_EQ(jobs.jobs[0], (JesJob { "JOE1", "J0000101", "", JesStatus::Output, "", "", 5 }));
    // No level 2 filters at level 1.
    for (const std::string& site : server->arguments("SITE"))
        EXPECT_FALSE(site.starts_with("JES")) << site;
    SpoolListing spool;
    EXPECT_EQ(jes->ListJob(other, spool).outcome, JesOutcome::NotFound);
    std::string output;
    EXPECT_EQ(jes->FetchOutput(other, std::nullopt, output).outcome, JesOutcome::NotFound);
}

TEST_F(JesClientTest, AHostWithoutJesRefusesTheFileType)
{
    ASSERT_NO_FATAL_FAILURE(Start({}));
    std::string id;
    const JesResult result = jes->Submit(kJcl, id);
    EXPECT_EQ(result.outcome, JesOutcome::NoJesInterface);
    EXPECT_TRUE(result.hostReply.starts_with("500")) << result.hostReply;
    // A STOR after the refused SITE would write the JCL to a data set, so Submit has to stop
    // before it.
    EXPECT_TRUE(server->arguments("STOR").empty());
    EXPECT_TRUE(messages.requests.empty());
    // The connection still works for data sets.
    EXPECT_TRUE(connection->IsOpen());
}

TEST_F(JesClientTest, AJobIdOfTheHostsNeverReachesACommandUnchecked)
{
    ASSERT_NO_FATAL_FAILURE(Start(Jes(2)));
    SpoolListing spool;
    std::string text;
    // Inside a command, the space would add a second argument, and the CR LF would end the line
    // and start a DELE of its own.
    for (const char* id : { "JOB1 JOB2", "JOB1\r\nDELE JOB2", "../x", "" }) {
        EXPECT_EQ(jes->ListJob(id, spool).outcome, JesOutcome::NotFound);
        EXPECT_EQ(jes->FetchOutput(id, 1, text).outcome, JesOutcome::NotFound);
        EXPECT_EQ(jes->Purge(id).outcome, JesOutcome::NotFound);
    }
    EXPECT_TRUE(JesCommands(*server).empty());
    JobListing jobs;
    EXPECT_EQ(jes->ListJobs({ "JOE* X", "JOE", {} }, jobs).outcome, JesOutcome::Refused);
    for (const std::string& site : server->arguments("SITE"))
        EXPECT_FALSE(site.starts_with("JES")) << site;
}
