// The Jobs window's following of one job: one connection asks after it every few seconds
// until it reaches OUTPUT.
#include "text/Format.h"
#include "transfer/FtpSession.h"
#include "transfer/JesClient.h"
#include "transfer/JobsWindow.h"
#include "transfer/OpenTransferConnection.h"
#include "ui/Latin1Text.h"
#include "ui/ProgressLog.h"
#include "ui/StatusWindow.h"

#include <QLabel>
#include <QPushButton>

// Opens the one connection that the later polls share, then asks the first question at once. A job
// followed before is given up first, even when the new id is then turned down.
void JobsWindow::Follow(const std::string& jobId, const std::string& jobName)
{
    CancelFollowing();
    if (!IsJesJobId(jobId) || m_busy)
        return;
    // Keeps WithJes, Poll and closeEvent from acting until the connection is settled.
    m_busy = true;
    {
        StatusWindow status(m_status);
        status.Create();
        m_followSession = std::make_unique<FtpSession>(m_status);
        m_followConnection
            = OpenTransferConnection(*m_followSession, m_remote, status, m_connection);
        // The questions that follow show in the note, not in a Status window of their own.
        m_followSession->SetStatusWindow(nullptr);
    }
    m_busy = false;
    // m_followed is still empty here, so Following() stays false and no poll is started.
    if (!m_followConnection) {
        m_followSession.reset();
        return;
    }
    m_followJes = std::make_unique<JesClient>(*m_followConnection);
    m_followed = Followed { jobId, jobName };
    UpdateButtons();
    Poll();
}

// Asks once, then either stops the following or starts the single-shot timer for the next round,
// so two questions never overlap.
void JobsWindow::Poll()
{
    if (!m_followed)
        return;
    // Another call is running; the question is put off by one interval.
    if (m_busy) {
        m_poll.start(FollowIntervalMs());
        return;
    }
    // A copy, because StopFollowing empties m_followed while the id and title are still needed.
    const Followed job = *m_followed;
    m_busy = true;
    SpoolListing listing;
    const JesResult result = m_followJes->ListJob(job.id, listing);
    m_level = m_followJes->Level();
    m_busy = false;
    const std::string title = job.name.empty() ? job.id : job.name + " " + job.id;
    // These two were already told and the connection is closed, so they get a note and do not go
    // through Told.
    if (result.outcome == JesOutcome::Exception || result.outcome == JesOutcome::Cancelled) {
        StopFollowing(Format("Following %s stopped: the connection to %s was lost. The job goes "
                             "on; Refresh shows where it stands.",
            title.c_str(), m_remote.Machine.c_str()));
        return;
    }
    const std::string user = UserId();
    // Checked before Told, so that the level 1 rule is given as the reason and not a general
    // failure.
    if (m_level < 2 && !job.name.empty() && !VisibleAtLevelOne(job.name, user)) {
        ProgressLog::ReportFailure(m_status, LevelOneRuleText(job.name, user));
        StopFollowing("Not following " + title + ": level 1 does not show it.");
        return;
    }
    // A call that went well but brought no job line ends the following too.
    if (!Told(result, "job " + job.id) || !listing.job) {
        StopFollowing("Following " + title + " stopped.");
        return;
    }
    const JesJob& now = *listing.job;
    if (now.status != JesStatus::Output) {
        m_note->setText(Latin1Text(Format("Following %s: %s (Cancel stops following, not the job).",
            title.c_str(), JesStatusName(now.status))));
        m_poll.start(FollowIntervalMs());
        return;
    }
    // Releases the following's connection before Refresh opens its own; the empty note leaves the
    // label alone.
    StopFollowing({});
    Refresh();
    SelectJob(job.id);
    // Set last, since Refresh writes its job count into the same label. Without a return code it
    // reads "JOE1 JOB01234 has ended: OUTPUT."
    m_note->setText(Latin1Text(Format("%s has ended: %s.", title.c_str(),
        now.returnCode.empty() ? "OUTPUT" : now.returnCode.c_str())));
}

// The client refers to the connection, which was opened on the session, so they are released in
// the reverse order of their making.
void JobsWindow::StopFollowing(const std::string& note)
{
    m_poll.stop();
    m_followed.reset();
    m_followJes.reset();
    m_followConnection.reset();
    m_followSession.reset();
    if (!note.empty())
        m_note->setText(Latin1Text(note));
    UpdateButtons();
}

// Does nothing when no job is followed, so Follow and closeEvent call it without asking first.
void JobsWindow::CancelFollowing()
{
    if (Following())
        StopFollowing("Following cancelled: the job goes on on the host.");
}
