#pragma once

#include <optional>
#include <string>

struct TransferWindow;

struct SubmittedJob {
    std::string id;
    std::string name;
};

// File > Submit Job: the window's text goes to JES on the machine of its remote file (asked
// for, as Send does, when the window has none) over SITE FILETYPE=JES and STOR in the text
// type, the connection then back to FILETYPE=SEQ. First the checks a job needs: TABs expanded
// as for Send, no line over 80 characters, a question for text past column 72 and for a text
// with no JOB card; the JOB card's name and the job id the host gave show in the Status
// window. The window's text and file are never changed by what the host does. The job
// submitted, or none.
std::optional<SubmittedJob> OnSubmitJob(const TransferWindow& window);
