#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "core/JesReplies.h"

#include "transfer/TransferConnection.h"

// How a JES call ended. NoJesInterface: the host refused SITE FILETYPE=JES. NotFound: the host
// knows no such job (or no longer). Refused: the host refused the call otherwise; its reply
// says why. Exception and Cancelled as for every transfer call (already told); the connection
// is then closed.
enum class JesOutcome { Ok, NoJesInterface, NotFound, Refused, Exception, Cancelled };

struct JesResult {
    JesOutcome outcome = JesOutcome::Ok;
    // The host's last reply, its control bytes made visible.
    std::string hostReply;

    bool Ok() const { return outcome == JesOutcome::Ok; }
};

// Which jobs a level 2 list shows (SITE JESJOBNAME=, JESOWNER=, JESSTATUS=). Each filter is
// checked (IsJesNameFilter) before anything is sent.
struct JobFilter {
    std::string name = "*";
    std::string owner = "*";
    // Empty: all statuses.
    std::optional<JesStatus> status;
};

// The z/OS FTP server's JES interface over one logged-in connection. Each call switches the
// connection to SITE FILETYPE=JES and back to SITE FILETYPE=SEQ before it returns, so the
// session's other commands work on data sets as ever. Job ids are checked (IsJesJobId) before
// they go into a command.
class JesClient {
public:
    explicit JesClient(TransferConnection& connection);

    // The interface level the host gave (1 when it named none); known after the first call.
    int Level() const { return m_level.value_or(1); }

    // Submits the text as a job (STOR in the text type); `jobId` is the id the host gave, empty
    // when its replies name none (then the replies are the caller's to show).
    JesResult Submit(std::string_view jcl, std::string& jobId);
    // The host's replies to the last submit's STOR, as they came.
    const std::vector<std::string>& SubmitReplies() const { return m_submitReplies; }
    // The jobs the filter shows (level 2) or every job the host shows (level 1).
    JesResult ListJobs(const JobFilter& filter, JobListing& listing);
    // One job and its spool files (level 2; at level 1 the job line alone, from the list).
    JesResult ListJob(const std::string& jobId, SpoolListing& listing);
    // One spool file of a job (from 1), or all of them (none).
    JesResult FetchOutput(const std::string& jobId, std::optional<int> file, std::string& text);
    // Purges the job (DELE): its output is gone from the host.
    JesResult Purge(const std::string& jobId);

private:
    JesResult Enter();
    void Leave();
    JesResult Filtered(const JobFilter& filter);
    JesResult Ended(FtpResult ftpResult);
    JesResult Result(JesOutcome outcome) const;

    TransferConnection& m_connection;
    std::optional<int> m_level;
    std::vector<std::string> m_submitReplies;
};

// The message for a failed JES call, one per failure; `what` names the job or the list
// ("job JOB01234", "the job list"), `host` the machine.
[[nodiscard]] std::string JesFailureText(
    const JesResult& result, const std::string& what, const std::string& host);
// At level 1 the host shows only jobs named after the user ID and one character: why this job
// cannot be listed or fetched.
[[nodiscard]] std::string LevelOneRuleText(const std::string& jobName, const std::string& user);
