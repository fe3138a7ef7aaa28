/*
 * Takes the text of an editor window through local checks and then submits it to JES as a job. The
 * steps run in a fixed order: expand TABs, read the text, check the cards, settle the machine, and
 * only then connect, so a job stopped early never touches the host. A step that returns false ends
 * the command. The result carries a job only when the host's reply named its id, because the id is
 * what a caller can follow the job by.
 */
#include "transfer/SubmitJob.h"

#include "core/JclChecks.h"
#include "editor/EditorView.h"
#include "editor/GetWholeText.h"
#include "settings/AppSettings.h"
#include "text/Format.h"
#include "text/VisibleControlBytes.h"
#include "transfer/FtpSession.h"
#include "transfer/JesClient.h"
#include "transfer/OpenTransferConnection.h"
#include "transfer/PromptForRemoteFile.h"
#include "transfer/RemoteSession.h"
#include "transfer/TransferWindow.h"
#include "transfer/UnsendableText.h"
#include "ui/BusyCursor.h"
#include "ui/MessageBox.h"
#include "ui/ProgressLog.h"
#include "ui/StatusWindow.h"

using ProgressLog::ReportFailure;
using ProgressLog::ReportStep;

namespace {

// TABs as Send expands them; the text as it then stands. False: stop (told already).
bool PreparedText(const TransferWindow& window, StatusWindow& status, std::string& text)
{
    // This changes the editor's own text and must come before GetWholeText, so that the column
    // checks measure the lines as they will be sent.
    if (window.settings.ConvertTab) {
        ReportStep(status, "Checking for and Converting TABS...");
        if (window.view.ExpandTabs() == TabExpansionResult::GaveUp)
            return false;
    }
    return GetWholeText(text, window.view.GetRichEditCtrl(), window.status);
}

// What JES needs of the cards: 80 columns at most (refused), JCL within 72 (asked), a JOB card
// first (asked). The JOB card's name, or "" when there is none.
bool CardsFit(const TransferWindow& window, StatusWindow& status, const std::string& text,
    std::string& jobName)
{
    ReportStep(status, "Checking Lengths of Lines...");
    // A line of 81 characters ends the submit here without a question. A line of 75 passes this
    // test and is caught by the column 72 question below.
    const std::vector<LineRange> tooLong = LinesLongerThan(text, 80);
    if (!tooLong.empty()) {
        ReportFailure(window.status,
            Format("Job Not Submitted: JES reads cards of 80 characters, and these lines are "
                   "longer: %s.",
                LineRangesText(tooLong, 5).c_str()));
        return false;
    }
    const std::vector<LineRange> past72 = LinesWithTextPastColumn72(text);
    // Any answer but Yes cancels, here and in the JOB card question.
    if (!past72.empty()
        && MessageBox(Format("These lines have text past column 72: %s.\nJES does not read "
                             "columns 73 to 80 of JCL (they are for sequence numbers).\nSubmit "
                             "the job anyway?",
                          LineRangesText(past72, 5).c_str()),
               MsgButtons::YesNo)
            != Answer::Yes) {
        ReportStep(status, "Submit Cancelled.");
        return false;
    }
    // An empty name is allowed through once the user agrees, so code after this must cope with a
    // job that has no name.
    jobName = JobCardName(text).value_or("");
    if (jobName.empty()
        && MessageBox("The text does not begin with a JOB card (//name JOB ...): JES will "
                      "reject it or take it as another job's.\nSubmit it anyway?",
               MsgButtons::YesNo)
            != Answer::Yes) {
        ReportStep(status, "Submit Cancelled.");
        return false;
    }
    ReportStep(status, jobName.empty() ? "Job has no JOB card." : "Job Name: " + jobName);
    return true;
}

// The machine to submit to: the window's, or asked for as Send asks.
bool MachineKnown(const TransferWindow& window, bool& machineAdded)
{
    // A reference into the window's session: a machine given in the prompt stays there for later
    // commands.
    RemoteFileSpec& remote = window.session.remote;
    if (remote.Machine.empty()
        && PromptForRemoteFile(remote, TransferDirection::Send, window.settings, window.status,
               &window.view, &machineAdded)
            != RemoteFileAnswer::Accepted)
        return false;
    // Runs for a machine that was already set too, not only for one just typed.
    return CheckSendable(window.status, remote);
}

void ReportSubmitFailure(const TransferWindow& window, const JesResult& result)
{
    // An empty text means no report is made.
    const std::string text = JesFailureText(result, "the job", window.session.remote.Machine);
    if (!text.empty())
        ReportFailure(window.status, "Job Not Submitted.\n" + text);
}

} // namespace

std::optional<SubmittedJob> OnSubmitJob(const TransferWindow& window)
{
    if (window.view.GetRichEditCtrl().GetTextLength() == 0) {
        MessageBox("Document is Empty!", MsgButtons::Ok);
        return std::nullopt;
    }
    StatusWindow status(window.status);
    status.Create();
    std::string text;
    SubmittedJob job;
    bool machineAdded = false;
    // The order matters: || stops at the first failure, so the machine is asked for only once the
    // cards are accepted.
    if (!PreparedText(window, status, text) || !CardsFit(window, status, text, job.name)
        || !MachineKnown(window, machineAdded))
        return std::nullopt;
    BusyCursor busy;
    // Declared before the connection so that it is destroyed after it: the connection's destructor
    // still calls Forget on the session.
    FtpSession session(window.status);
    const std::unique_ptr<TransferConnection> connection = OpenTransferConnection(
        session, window.session.remote, status, ConnectionSettingsFrom(window.settings));
    // Comes before the null test because a failed open is the very case in which the session can
    // name an unreached machine.
    ForgetUnreachedMachine(
        window.settings, window.session.remote, machineAdded, !session.Unreached().empty());
    if (!connection)
        return std::nullopt;
    ReportStep(status, "FTP: Submitting Job to JES...");
    JesClient jes(*connection);
    const JesResult result = jes.Submit(text, job.id);
    if (!result.Ok()) {
        ReportSubmitFailure(window, result);
        return std::nullopt;
    }
    if (job.id.empty()) {
        // Taken, but the host's words name no job id: they are shown as they came.
        std::string replies;
        for (const std::string& reply : jes.SubmitReplies())
            replies += "\n" + VisibleControlBytes(reply);
        ReportFailure(
            window.status, "The host took the job, but its reply names no job id:" + replies);
        // The host has the job, yet none is returned, so the caller does not try to follow an
        // empty id.
        return std::nullopt;
    }
    // Name PAYJOB with id JOB00123 shows "PAYJOB JOB00123"; without a name the id stands alone.
    ReportStep(status, "Job Submitted: " + (job.name.empty() ? job.id : job.name + " " + job.id));
    return job;
}
