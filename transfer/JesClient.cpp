/*
 * Submits, lists, fetches and purges z/OS batch jobs over an FTP connection switched to its JES
 * interface. Each operation calls Enter, does its work if that succeeded, and calls Leave to
 * switch the connection back to ordinary files. Ended turns each FtpResult into a JesOutcome, and
 * Result adds the host's last reply. Leave sends a command of its own, so replies that matter are
 * read before it. The interface level found by Enter decides how jobs can be filtered and looked
 * up.
 */
#include "transfer/JesClient.h"

#include "text/Format.h"
#include "text/VisibleControlBytes.h"
#include "transfer/TransferConnection.h"

namespace {
// Spool output is read as a text: at most this much of it.
constexpr std::int64_t kOutputLimit = 64 * 1024 * 1024;

// Only the last reply counts, and only its first digit: 1 or 2 is positive, so "200 ..." passes
// and "500 ..." does not.
bool ReplyIsPositive(const std::vector<std::string>& replies)
{
    return !replies.empty() && !replies.back().empty()
        && (replies.back()[0] == '2' || replies.back()[0] == '1');
}

bool ReplySaysNotFound(const std::vector<std::string>& replies)
{
    return !replies.empty() && replies.back().starts_with("550");
}

std::string StatusFilter(const std::optional<JesStatus>& status)
{
    return status ? JesStatusName(*status) : "ALL";
}
} // namespace

JesClient::JesClient(TransferConnection& connection)
    : m_connection(connection)
{ }

JesResult JesClient::Result(JesOutcome outcome) const
{
    const std::vector<std::string>& replies = m_connection.LastReplies();
    return { outcome, replies.empty() ? std::string() : VisibleControlBytes(replies.back()) };
}

// Closes the connection after an exception or a cancel, which also makes the Leave that follows do
// nothing.
JesResult JesClient::Ended(FtpResult ftpResult)
{
    switch (ftpResult) {
    case FtpResult::Ok:
        return Result(JesOutcome::Ok);
    case FtpResult::Failed:
        return Result(ReplySaysNotFound(m_connection.LastReplies()) ? JesOutcome::NotFound
                                                                    : JesOutcome::Refused);
    case FtpResult::Exception:
        // Told already; nothing more goes over a connection that failed.
        m_connection.Close();
        return Result(JesOutcome::Exception);
    case FtpResult::Cancelled:
        m_connection.Close();
        return Result(JesOutcome::Cancelled);
    }
    return Result(JesOutcome::Refused);
}

JesResult JesClient::Enter()
{
    JesResult entered = Ended(m_connection.SendCommand("SITE FILETYPE=JES"));
    if (!entered.Ok())
        return entered;
    // An Ok from SendCommand is not taken as the host's consent; the reply itself must be positive
    // too.
    if (!ReplyIsPositive(m_connection.LastReplies()))
        return Result(JesOutcome::NoJesInterface);
    // STAT is asked once per client and its level kept. Replies that name no level count as level
    // 1, the more limited one.
    if (!m_level) {
        JesResult stat = Ended(m_connection.SendCommand("STAT"));
        if (!stat.Ok())
            return stat;
        m_level = JesInterfaceLevelOf(m_connection.LastReplies()).value_or(1);
    }
    return entered;
}

// Runs even when Enter failed, as the file type may have been switched before STAT went wrong. Its
// own result is dropped so that the operation's outcome stands.
void JesClient::Leave()
{
    if (m_connection.IsOpen())
        (void)m_connection.SendCommand("SITE FILETYPE=SEQ");
}

JesResult JesClient::Submit(std::string_view jcl, std::string& jobId)
{
    jobId.clear();
    JesResult result = Enter();
    if (result.Ok()) {
        // The name is the host's to ignore: JES reads the text, not a data set.
        result = Ended(m_connection.StoreText("QUILLET.JCL", jcl));
        // A 550 here answers the storing of a text, so there is no job that could be missing: the
        // host refused it.
        if (result.outcome == JesOutcome::NotFound)
            result.outcome = JesOutcome::Refused;
        m_submitReplies = m_connection.LastReplies();
        // A submit can succeed without a recognisable job id; jobId is then empty while the result
        // stays Ok.
        if (result.Ok())
            jobId = JobIdOfSubmitReplies(m_submitReplies).value_or("");
    }
    Leave();
    return result;
}

JesResult JesClient::Filtered(const JobFilter& filter)
{
    // Level 1 gets no filter at all, and the listing then holds whatever the host chooses to show.
    if (Level() < 2)
        return Result(JesOutcome::Ok);
    // Checked before sending because the values go into the SITE line as they are, where a space
    // would begin another parameter.
    if (!IsJesNameFilter(filter.name) || !IsJesNameFilter(filter.owner))
        return { JesOutcome::Refused,
            "A job name or owner filter holds other than A-Z, 0-9, "
            "@, #, $, * and ? or is longer than 8 characters." };
    // Name PAY*, owner * and no status give "SITE JESJOBNAME=PAY* JESOWNER=* JESSTATUS=ALL".
    return Ended(m_connection.SendCommand("SITE JESJOBNAME=" + filter.name
        + " JESOWNER=" + filter.owner + " JESSTATUS=" + StatusFilter(filter.status)));
}

JesResult JesClient::ListJobs(const JobFilter& filter, JobListing& listing)
{
    listing = {};
    JesResult result = Enter();
    if (result.Ok())
        result = Filtered(filter);
    std::string text;
    if (result.Ok())
        result = Ended(m_connection.ListBy("LIST", text));
    // "550 No jobs found ...": an empty list.
    if (result.outcome == JesOutcome::NotFound && RepliesSayNoJobs(m_connection.LastReplies()))
        result.outcome = JesOutcome::Ok;
    if (result.Ok())
        listing = ParseJobListing(text);
    Leave();
    return result;
}

JesResult JesClient::ListJob(const std::string& jobId, SpoolListing& listing)
{
    listing = {};
    if (!IsJesJobId(jobId))
        return { JesOutcome::NotFound, {} };
    JesResult result = Enter();
    std::string text;
    // From level 2 the host is asked for the one job, and the reply is read as a spool listing.
    if (result.Ok() && Level() >= 2) {
        // Any name and owner: the job is asked for by its id.
        result = Filtered(JobFilter {});
        if (result.Ok())
            result = Ended(m_connection.ListBy("LIST " + jobId, text));
        if (result.Ok())
            listing = ParseSpoolListing(text);
    } else if (result.Ok()) {
        // At level 1 the whole list is fetched and searched for the id, so only listing.job is
        // filled and files stays empty.
        result = Ended(m_connection.ListBy("LIST", text));
        if (result.Ok())
            for (JesJob& job : ParseJobListing(text).jobs)
                if (job.id == jobId)
                    listing.job = std::move(job);
    }
    // A listing that succeeded but shows neither the job nor a file means that the host does not
    // know the id.
    if (result.Ok() && !listing.job && listing.files.empty())
        result.outcome = JesOutcome::NotFound;
    Leave();
    return result;
}

JesResult JesClient::FetchOutput(
    const std::string& jobId, std::optional<int> file, std::string& text)
{
    text.clear();
    // An id or file number that cannot exist is answered without using the connection, so there is
    // no host reply to show.
    if (!IsJesJobId(jobId) || (file && *file <= 0))
        return { JesOutcome::NotFound, {} };
    JesResult result = Enter();
    // JOB00042 with file 3 asks for "JOB00042.3"; without a file number it asks for "JOB00042.x".
    const std::string name = jobId + "." + (file ? std::to_string(*file) : std::string("x"));
    if (result.Ok())
        result = Ended(m_connection.FetchText(name, text, kOutputLimit));
    Leave();
    return result;
}

JesResult JesClient::Purge(const std::string& jobId)
{
    if (!IsJesJobId(jobId))
        return { JesOutcome::NotFound, {} };
    JesResult result = Enter();
    if (result.Ok()) {
        result = Ended(m_connection.SendCommand("DELE " + jobId));
        // Ended maps only the FtpResult, so a negative reply that came with Ok is sorted here: 550
        // means no such job, others a refusal.
        if (result.Ok() && !ReplyIsPositive(m_connection.LastReplies()))
            result.outcome = ReplySaysNotFound(m_connection.LastReplies()) ? JesOutcome::NotFound
                                                                           : JesOutcome::Refused;
    }
    Leave();
    return result;
}

std::string JesFailureText(
    const JesResult& result, const std::string& what, const std::string& host)
{
    std::string text;
    switch (result.outcome) {
    case JesOutcome::NoJesInterface:
        text = Format("%s offers no JES interface: it refused SITE FILETYPE=JES. Jobs can be "
                      "submitted this way only to a z/OS FTP server.",
            host.c_str());
        break;
    case JesOutcome::NotFound:
        text = Format("%s has no %s: it may have been purged, or it belongs to someone else.",
            host.c_str(), what.c_str());
        break;
    case JesOutcome::Refused:
        text = Format("%s refused %s.", host.c_str(), what.c_str());
        break;
    // Ok, Exception and Cancelled give an empty text; an exception has already been reported to
    // the user.
    default:
        return {};
    }
    if (!result.hostReply.empty())
        text += "\nHost's reply: " + result.hostReply;
    return text;
}

std::string LevelOneRuleText(const std::string& jobName, const std::string& user)
{
    // The user ID fills the first and last places and the job name the middle one: for user USERA
    // the example reads USERA1.
    return Format("The host's JES interface is at level 1, where only jobs named after your user "
                  "ID and one character more (such as %s1) can be listed or fetched. The job %s "
                  "cannot be followed or read from here: name it %s and one character to see it.",
        user.c_str(), jobName.c_str(), user.c_str());
}
