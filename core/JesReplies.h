#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// What the z/OS FTP server's JES interface says, read without guessing: the job id of a
// submit, the interface level, the job list of either level and the spool files of one job.
// A line that fits no layout is kept as it came so it can be shown as the host sent it.

// A JES job id as JES gives it ("JOB01234", "J0000504", "TSU00028"): a letter, then letters
// and digits, eight at most. Nothing else is ever put into a command as a job id.
[[nodiscard]] bool IsJesJobId(std::string_view id);
// A job name: one to eight of A-Z, 0-9, @, # and $, not starting with a digit.
[[nodiscard]] bool IsJesJobName(std::string_view name);
// A job name or owner filter for SITE JESJOBNAME= / JESOWNER=: name characters and the
// wildcards * and ?, eight at most.
[[nodiscard]] bool IsJesNameFilter(std::string_view filter);

// The job id in the replies to a STOR under FILETYPE=JES ("250-It is known to JES as
// JOB01234", on some hosts in the 125 reply); none when no reply names a valid one.
[[nodiscard]] std::optional<std::string> JobIdOfSubmitReplies(
    const std::vector<std::string>& replies);
// The level a STAT reply gives ("211-JESINTERFACELEVEL is 2"); none when it names none.
[[nodiscard]] std::optional<int> JesInterfaceLevelOf(const std::vector<std::string>& replies);
// The host's "no jobs" answer to LIST ("550 No jobs found for JESJOBNAME=..."): an empty
// list, not a failure.
[[nodiscard]] bool RepliesSayNoJobs(const std::vector<std::string>& replies);

enum class JesStatus { Input, Active, Output };
[[nodiscard]] const char* JesStatusName(JesStatus status);

struct JesJob {
    std::string name;
    std::string id;
    // Empty at level 1, whose list has no owner and no class.
    std::string owner;
    JesStatus status = JesStatus::Input;
    std::string jobClass;
    // As the host words it: "RC=0000", "ABEND=S0C4", "JCL error", "CC 0004"; empty: none.
    std::string returnCode;
    std::optional<int> spoolFiles;

    bool operator==(const JesJob&) const = default;
};

struct JobListing {
    std::vector<JesJob> jobs;
    // The lines that are neither a job, a heading nor a summary, as they came.
    std::vector<std::string> unread;
};
// A LIST under FILETYPE=JES, of either level: "JOBNAME  JOBID    OWNER    STATUS CLASS"
// lines at level 2, "NAME ID STATUS [n Spool Files]" at level 1.
[[nodiscard]] JobListing ParseJobListing(std::string_view text);

struct SpoolFile {
    int number = 0;
    std::string step;
    std::string procStep;
    std::string spoolClass;
    std::string ddName;
    std::int64_t bytes = 0;

    bool operator==(const SpoolFile&) const = default;
};

struct SpoolListing {
    std::optional<JesJob> job;
    std::vector<SpoolFile> files;
    std::vector<std::string> unread;
};
// A LIST of one job (level 2): its job line, "--------", the heading
// "ID  STEPNAME PROCSTEP C DDNAME   BYTE-COUNT", one line per spool file, "n spool files".
[[nodiscard]] SpoolListing ParseSpoolListing(std::string_view text);

// At level 1 the host shows only the jobs whose name is the user ID and one character more.
[[nodiscard]] bool VisibleAtLevelOne(std::string_view jobName, std::string_view user);
