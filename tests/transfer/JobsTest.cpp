// Submit Job and the Jobs window end to end: a real editor window, libcurl against the FTP
// fixture's JES host of either level, jobs moving from INPUT to OUTPUT on the fixture's clock.
#include <QApplication>
#include <QPrinter>
#include <QPushButton>
#include <filesystem>
#include <gtest/gtest.h>
#include <memory>

#include "editor/ByteEditor.h"
#include "resources/CommandIds.h"
#include "settings/AppSettings.h"
#include "tests/support/EditorTestSupport.h"
#include "tests/support/FtpServer.h"
#include "tests/support/MessageRecorder.h"
#include "tests/support/ServerSettings.h"
#include "tests/support/StatusLines.h"
#include "tests/support/TempDir.h"
#include "tests/support/WaitFor.h"
#include "transfer/JobOutputWindow.h"
#include "transfer/JobsWindow.h"
#include "transfer/TransferCommands.h"
#include "ui/HtmlView.h"
#include "ui/MainWindow.h"

namespace {
const std::string kJcl = "//JOE1     JOB (ACCT),'JOE',CLASS=A\n"
                         "//STEP1    EXEC PGM=IEFBR14\n";

FtpServer::Options Jes(int level, double step)
{
    FtpServer::Options options;
    options.jesLevel = level;
    options.jesStepSeconds = step;
    return options;
}

// Whether every switch to FILETYPE=JES is switched back before any command that is not the
// JES call's own, and the session ends on data sets.
::testing::AssertionResult BackToSeqEachTime(const std::vector<std::string>& commands)
{
    bool jes = false;
    for (const std::string& command : commands) {
        if (command == "SITE FILETYPE=JES" || command == "SITE FILETYPE=SEQ") {
            jes = command.ends_with("JES");
            continue;
        }
        // For a command without a space, find gives npos and substr takes the whole command.
        const std::string verb = command.substr(0, command.find(' '));
        // These may come between the two switches: the JES calls, the setup of their data
        // connections, and QUIT. A PWD there fails at once. A QUIT passes here but fails after the
        // loop, because the flag is still set.
        static const std::vector<std::string> own = { "SITE", "STAT", "STOR", "LIST", "RETR",
            "DELE", "TYPE", "PORT", "EPRT", "PASV", "EPSV", "QUIT" };
        if (jes && std::find(own.begin(), own.end(), verb) == own.end())
            return ::testing::AssertionFailure() << command << " was sent under FILETYPE=JES";
    }
    if (jes)
        return ::testing::AssertionFailure() << "the session was left under FILETYPE=JES";
    return ::testing::AssertionSuccess();
}

// Compares beginnings only, so a command counts whatever follows start.
std::size_t Count(const std::vector<std::string>& commands, const std::string& start)
{
    return static_cast<std::size_t>(std::count_if(commands.begin(), commands.end(),
        [&](const std::string& command) { return command.starts_with(start); }));
}

// Looks among the visible top-level windows, so a closed one is passed over. The result is null
// when no window has the name or when the one found is not a Widget.
template <typename Widget> Widget* Shown(const char* objectName)
{
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (widget->objectName() == QLatin1String(objectName) && widget->isVisible())
            return qobject_cast<Widget*>(widget);
    return nullptr;
}

class Jobs : public ::testing::Test {
protected:
    void Start(const FtpServer::Options& options)
    {
        server = std::make_unique<FtpServer>(options);
        ASSERT_TRUE(server->started()) << server->error();
        // These settings are global and outlive a test, so they are replaced for the new server
        // before the editor window is made and the commands are attached.
        AppSettings = SettingsReaching(*server, cache.path());
        AppSettings.ConvertTab = 1;
        window = std::make_unique<EditorWindow>(frame);
        window->view.GetDocument()->SetTitle("JOB.CNTL");
        TransferCommands::AttachTo(window->view, AppSettings, frame);
        // The interval belongs to the class, not to one window, so it can be set before any Jobs
        // window is open.
        JobsWindow::SetFollowIntervalMs(100);
    }
    // Replaces the whole text, then runs the command. OnCommand returns true even when the job is
    // refused, so a test has to look at the messages or the STOR commands to learn whether it was
    // sent.
    void Submit(const std::string& text)
    {
        window->control().SetWindowText(text);
        ASSERT_TRUE(window->view.OnCommand(Cmd::FileSubmitJob));
    }
    JobsWindow* JobsShown() { return Shown<JobsWindow>("jobsWindow"); }

    TempDir cache;
    MainWindow frame;
    MessageRecorder messages;
    StatusLines status;
    std::unique_ptr<FtpServer> server;
    // Declared last and so destroyed first: the editor window goes while the server, the
    // recorders, the frame and the cache folder still exist.
    std::unique_ptr<EditorWindow> window;
};
} // namespace

TEST_F(Jobs, ASubmittedJobIsFollowedUntilItsOutputIsThere)
{
    // The step of 1.5 seconds keeps the job unfinished when the command returns, so the test can
    // see it being followed before it ends.
    ASSERT_NO_FATAL_FAILURE(Start(Jes(2, 1.5)));
    Submit(kJcl);
    EXPECT_TRUE(status.Holds("Job Name: JOE1"));
    EXPECT_TRUE(status.Holds("Job Submitted: JOE1 JOB00101"));
    JobsWindow* jobs = JobsShown();
    ASSERT_TRUE(jobs);
    EXPECT_EQ(jobs->windowTitle(), "Quillet - Jobs");
    ASSERT_TRUE(jobs->Following());
    // The rest of the note depends on the job's status at this moment, so only its beginning is
    // compared.
    EXPECT_TRUE(jobs->Note().starts_with("Following JOE1 JOB00101: ")) << jobs->Note();
    ASSERT_EVENTUALLY(!jobs->Following());
    EXPECT_EQ(jobs->Note(), "JOE1 JOB00101 has ended: RC=0000.");
    ASSERT_EQ(jobs->Jobs().size(), 1u);
    EXPECT_EQ(jobs->Jobs()[0],
        (JesJob { "JOE1", "JOB00101", "JOE", JesStatus::Output, "A", "RC=0000", 4 }));
    // The streamed text is evaluated only on failure, when there is a first message; on success
    // front() is not called on the empty list.
    EXPECT_TRUE(messages.requests.empty()) << messages.Texts().front();
    const std::vector<std::string> commands = server->commands();
    EXPECT_TRUE(BackToSeqEachTime(commands));
    EXPECT_GE(Count(commands, "LIST JOB00101"), 2u) << "asked after more than once";
    // The text went as it is, in the text type.
    EXPECT_EQ(server->arguments("STOR"), (std::vector<std::string> { "QUILLET.JCL" }));
    EXPECT_EQ(window->Text(), kJcl);
}

TEST_F(Jobs, ASpoolFileOpensReadOnlyWithFindAndPrintAndTheJobIsPurged)
{
    ASSERT_NO_FATAL_FAILURE(Start(Jes(2, 0)));
    Submit(kJcl);
    JobsWindow* jobs = JobsShown();
    ASSERT_TRUE(jobs);
    // With a step of 0 the job has already ended when the command returns, so nothing is left to
    // follow.
    ASSERT_FALSE(jobs->Following());
    ASSERT_TRUE(jobs->SelectJob("JOB00101"));
    jobs->OpenSelectedJob();
    ASSERT_EQ(jobs->SpoolFiles().size(), 4u);
    EXPECT_EQ(jobs->SpoolFiles()[3], (SpoolFile { 4, "STEP1", "", "A", "SYSPRINT", 23 }));

    // The argument is the number of the spool file, not its index: 2 is JESJCL, just as
    // SpoolFiles()[3] above carries the number 4.
    jobs->OpenSpoolFile(2);
    JobOutputWindow* output = Shown<JobOutputWindow>("jobOutputWindow");
    ASSERT_TRUE(output);
    EXPECT_EQ(output->windowTitle(), "Quillet - JOE1 JOB00101 - JESJCL");
    EXPECT_NE(output->Text().find("//STEP1    EXEC PGM=IEFBR14"), std::string::npos);
    EXPECT_TRUE(output->View().isReadOnly());
    EXPECT_TRUE(output->FindNext("IEFBR14"));
    EXPECT_FALSE(output->FindNext("SYSIN"));
    const std::string pdf = cache.file("output.pdf");
    // The factory is set for the whole class and its lambda refers to the local pdf, so it must be
    // reset before this test ends. It sends the print to a PDF file in the cache folder.
    HtmlView::SetPrinterFactory([&] {
        auto printer = std::make_unique<QPrinter>();
        printer->setOutputFormat(QPrinter::PdfFormat);
        printer->setOutputFileName(QString::fromStdString(pdf));
        return printer;
    });
    output->findChild<QPushButton*>("printButton")->click();
    HtmlView::SetPrinterFactory({});
    // file_size throws when the file is missing, so the test also fails if nothing was printed at
    // all.
    EXPECT_GT(std::filesystem::file_size(pdf), 0u);
    // Closed so that the next Shown finds the window with all the output and not this one.
    output->close();

    jobs->OpenSpoolFile(std::nullopt);
    output = Shown<JobOutputWindow>("jobOutputWindow");
    ASSERT_TRUE(output);
    EXPECT_EQ(output->windowTitle(), "Quillet - JOE1 JOB00101 - all spool files");
    EXPECT_NE(output->Text().find("OUTPUT OF STEP STEP1"), std::string::npos);
    EXPECT_EQ(server->arguments("RETR"), (std::vector<std::string> { "JOB00101.2", "JOB00101.x" }));

    // Only the first purge has a scripted answer. The second gets the recorder's default, which
    // lets the purge go ahead.
    messages.answers = { Answer::No };
    jobs->PurgeSelectedJob();
    EXPECT_TRUE(server->arguments("DELE").empty()) << "not purged without a yes";
    jobs->PurgeSelectedJob();
    ASSERT_EQ(messages.requests.size(), 2u);
    EXPECT_TRUE(messages.requests[1].text.starts_with("Purge the job JOE1 JOB00101 from "));
    EXPECT_EQ(server->arguments("DELE"), (std::vector<std::string> { "JOB00101" }));
    EXPECT_TRUE(jobs->Jobs().empty());
    EXPECT_EQ(jobs->Note(), "JOE1 JOB00101 was purged.");
    EXPECT_TRUE(BackToSeqEachTime(server->commands()));
}

TEST_F(Jobs, CardsJesCannotReadAreCaughtBeforeAnythingIsSent)
{
    ASSERT_NO_FATAL_FAILURE(Start(Jes(2, 0)));
    // The lengths lie right at the limits. Two slashes and 79 X make 81 characters, one too many
    // for a card. The 10 characters of the DD statement and 62 blanks fill 72 columns, so the
    // digits start in column 73 and end in column 80: past the sequence limit, yet not too long.
    // The last two cases answer No, which must stop the submit.
    struct Case {
        std::string text;
        std::vector<Answer> answers;
        const char* message;
        const char* why;
    } cases[] = {
        { kJcl + "//" + std::string(79, 'X') + "\n", {},
            "Job Not Submitted: JES reads cards of 80 characters, and these lines are longer: 3.",
            "a card over 80" },
        { kJcl + "//DD1 DD *" + std::string(62, ' ') + "00000300\n", { Answer::No },
            "These lines have text past column 72: 3.", "text in the sequence field" },
        { "//STEP1 EXEC PGM=IEFBR14\n", { Answer::No }, "The text does not begin with a JOB card",
            "no JOB card" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        // The recorder and the server live through all the cases. Messages are cleared for each
        // one, while the STOR check after the loop covers them together.
        messages.requests.clear();
        messages.answers.assign(c.answers.begin(), c.answers.end());
        Submit(c.text);
        ASSERT_EQ(messages.requests.size(), 1u);
        EXPECT_TRUE(messages.requests[0].text.starts_with(c.message)) << messages.requests[0].text;
        EXPECT_EQ(window->Text(), c.text);
    }
    EXPECT_TRUE(server->arguments("STOR").empty());
    EXPECT_FALSE(JobsShown());
}

TEST_F(Jobs, TabsAreExpandedAsForSend)
{
    ASSERT_NO_FATAL_FAILURE(Start(Jes(2, 0)));
    // The tab follows the four characters of //S1 and reaches to the next multiple of eight, so it
    // becomes four spaces. The editor's own text is changed by this.
    Submit("//JOE1 JOB 1\n//S1\tEXEC PGM=IEFBR14\n");
    EXPECT_EQ(window->Text(), "//JOE1 JOB 1\n//S1    EXEC PGM=IEFBR14\n");
    EXPECT_TRUE(status.Holds("Checking for and Converting TABS..."));
    EXPECT_EQ(server->arguments("STOR").size(), 1u);
}

TEST_F(Jobs, AHostWithoutJesIsOneMessage)
{
    ASSERT_NO_FATAL_FAILURE(Start({}));
    Submit(kJcl);
    ASSERT_EQ(messages.requests.size(), 1u);
    EXPECT_NE(messages.requests[0].text.find("offers no JES interface"), std::string::npos)
        << messages.requests[0].text;
    EXPECT_TRUE(server->arguments("STOR").empty());
    // Submit opens the Jobs window only once the host has taken the job.
    EXPECT_FALSE(JobsShown());
    EXPECT_EQ(window->Text(), kJcl);
}

TEST_F(Jobs, ALevelOneHostHidesJobsNotNamedAfterTheUser)
{
    ASSERT_NO_FATAL_FAILURE(Start(Jes(1, 0)));
    // The host takes this job, but its list shows only names made of the user id and one
    // character, so the job could never be seen to end. One message explains that, and following
    // does not start.
    Submit("//PAYROLL JOB 1\n//S1 EXEC PGM=IEFBR14\n");
    EXPECT_TRUE(status.Holds("Job Submitted: PAYROLL JOB00101"));
    ASSERT_EQ(messages.requests.size(), 1u);
    // Refers into messages.requests, so it must not be used after the clear further down.
    const std::string& text = messages.requests[0].text;
    EXPECT_NE(text.find("level 1"), std::string::npos) << text;
    EXPECT_NE(text.find("JOE1"), std::string::npos) << text;
    JobsWindow* jobs = JobsShown();
    ASSERT_TRUE(jobs);
    EXPECT_FALSE(jobs->Following());
    EXPECT_EQ(jobs->Level(), 1);

    // A job named after the user is listed, and opens as all its output at once.
    messages.requests.clear();
    Submit(kJcl);
    ASSERT_FALSE(jobs->Following());
    // Two jobs were submitted by now; the list holds only the one whose name fits the user id.
    ASSERT_EQ(jobs->Jobs().size(), 1u);
    EXPECT_EQ(jobs->Jobs()[0].name, "JOE1");
    ASSERT_TRUE(jobs->SelectJob(jobs->Jobs()[0].id));
    jobs->OpenSelectedJob();
    EXPECT_TRUE(Shown<JobOutputWindow>("jobOutputWindow"));
    EXPECT_TRUE(messages.requests.empty());
    for (const std::string& site : server->arguments("SITE"))
        EXPECT_FALSE(site.starts_with("JES")) << "no filters at level 1: " << site;
}

TEST_F(Jobs, AJobTheHostDoesNotKnowIsOneMessage)
{
    ASSERT_NO_FATAL_FAILURE(Start(Jes(2, 0)));
    ASSERT_TRUE(window->view.OnCommand(Cmd::ViewJobs));
    JobsWindow* jobs = JobsShown();
    ASSERT_TRUE(jobs);
    EXPECT_EQ(jobs->Note(), "No jobs.");
    // No job with this id was submitted, so the host finds nothing, and following ends with one
    // message instead of asking again.
    jobs->Follow("JOB09999", "JOE9");
    ASSERT_EQ(messages.requests.size(), 1u);
    EXPECT_NE(messages.requests[0].text.find("has no job JOB09999"), std::string::npos)
        << messages.requests[0].text;
    EXPECT_FALSE(jobs->Following());
}

TEST_F(Jobs, CancelStopsFollowingButNeverTheJob)
{
    // A step of 30 seconds is far longer than the test takes, so it is the click that ends the
    // following and not the job.
    ASSERT_NO_FATAL_FAILURE(Start(Jes(2, 30)));
    Submit(kJcl);
    JobsWindow* jobs = JobsShown();
    ASSERT_TRUE(jobs);
    ASSERT_TRUE(jobs->Following());
    QPushButton* cancel = jobs->findChild<QPushButton*>("cancelButton");
    ASSERT_TRUE(cancel->isEnabled());
    cancel->click();
    EXPECT_FALSE(jobs->Following());
    EXPECT_FALSE(cancel->isEnabled());
    EXPECT_EQ(jobs->Note(), "Following cancelled: the job goes on on the host.");
    EXPECT_TRUE(server->arguments("DELE").empty());
    EXPECT_TRUE(messages.requests.empty());
}

TEST_F(Jobs, ADroppedConnectionWhileFollowingIsOneMessage)
{
    ASSERT_NO_FATAL_FAILURE(Start(Jes(2, 30)));
    Submit(kJcl);
    JobsWindow* jobs = JobsShown();
    ASSERT_TRUE(jobs);
    ASSERT_TRUE(jobs->Following());
    // Destroys the server while the job is still being followed, so a later poll fails. From here
    // on the pointer is null, and the checks use only the window and the messages.
    server.reset();
    ASSERT_EVENTUALLY(!jobs->Following());
    // Polls come every 100 ms, so following has to stop at the first failure, or each further poll
    // could bring up another box.
    EXPECT_EQ(messages.requests.size(), 1u);
    EXPECT_NE(jobs->Note().find("the connection to 127.0.0.1:"), std::string::npos) << jobs->Note();
    EXPECT_EQ(window->Text(), kJcl);
}
