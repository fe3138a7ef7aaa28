/*
 * Routes the transfer commands of one editor window to the functions that carry them out, and
 * holds the remote session those functions share. A command and its enabled state are answered by
 * two switches over the same ids, which have to be kept in step. Submitting a job and viewing jobs
 * both end in the Jobs window, opened on the session's remote file.
 */
#include "transfer/TransferCommands.h"

#include "editor/ChangesWindow.h"
#include "editor/EditorView.h"
#include "editor/GetWholeText.h"
#include "resources/CommandIds.h"
#include "settings/AppSettings.h"
#include "transfer/JobsWindow.h"
#include "transfer/OldCopyChanges.h"
#include "transfer/PromptForRemoteFile.h"
#include "transfer/Receive.h"
#include "transfer/Send.h"
#include "transfer/SubmitJob.h"
#include "transfer/UnsendableText.h"
#include "ui/MessageBox.h"

TransferCommands& TransferCommands::AttachTo(
    EditorView& view, AppSettingsRecord& settings, StatusSink& status)
{
    // Not deleted here: the constructor passes the view as QObject parent, and the view deletes
    // its children. The returned reference is good only as long as the view.
    auto* commands = new TransferCommands(view, settings, status);
    view.AddCommandHandler(commands);
    return *commands;
}

TransferCommands* TransferCommands::Of(const EditorView& view)
{
    // Direct children only, so a handler belonging to a view nested deeper is not taken for this
    // one's.
    return view.findChild<TransferCommands*>(QString(), Qt::FindDirectChildrenOnly);
}

TransferCommands::TransferCommands(
    EditorView& view, AppSettingsRecord& settings, StatusSink& status)
    : QObject(&view)
    , m_view(view)
    , m_settings(settings)
    , m_status(status)
{
    // Set once, at construction; prompts later change the session's remote file, not these
    // starting values.
    m_session.remote.Machine = settings.Machine;
    m_session.remote.User = settings.User;
    m_session.remote.Password = settings.Password;
    m_session.remote.Template = settings.Template;
}

TransferWindow TransferCommands::Window()
{
    return { m_view, m_session, m_settings, m_status };
}

// True means the id belongs here, even when the command itself failed or was cancelled; false
// leaves it to others.
bool TransferCommands::OnCommand(Cmd id)
{
    switch (id) {
    case Cmd::FtpReceive:
        OnFtpReceive(Window(), RemoteNamePrompt::Ask);
        return true;
    case Cmd::FtpAutoReceive:
        OnFtpAutoReceive(Window());
        return true;
    case Cmd::FtpSend:
        OnFtpSend(Window(), RemoteNamePrompt::Ask);
        return true;
    case Cmd::FtpAutoSend:
        OnFtpAutoSend(Window());
        return true;
    case Cmd::FileSubmitJob:
        OnSubmitJob();
        return true;
    case Cmd::ViewJobs:
        OnViewJobs();
        return true;
    case Cmd::ViewChangesSinceReceive:
        OnChangesSinceReceive();
        return true;
    case Cmd::ViewChangesSinceOldCopy:
        OldCopyChanges::Show(m_view, m_settings.FilePath);
        return true;
    default:
        return false;
    }
}

bool TransferCommands::OnUpdateCommand(Cmd id, CommandState& state)
{
    switch (id) {
    case Cmd::FtpReceive:
    case Cmd::FtpAutoReceive:
    case Cmd::FtpSend:
    case Cmd::FtpAutoSend:
    case Cmd::FileSubmitJob:
    case Cmd::ViewJobs:
        // Enabled without looking at the text or the machine: the commands check these when they
        // run.
        state.enabled = true;
        return true;
    case Cmd::ViewChangesSinceReceive:
        // The same condition OnChangesSinceReceive tests before it compares.
        state.enabled = m_session.transferredText.has_value();
        return true;
    case Cmd::ViewChangesSinceOldCopy:
        state.enabled = OldCopyChanges::Available(m_view, m_settings.FilePath);
        return true;
    default:
        return false;
    }
}

void TransferCommands::OnSubmitJob()
{
    // The :: is needed: inside the class the plain name finds this member, which hides the free
    // function.
    const std::optional<SubmittedJob> job = ::OnSubmitJob(Window());
    if (job)
        OpenJobsWindow()->Follow(job->id, job->name);
}

void TransferCommands::OnViewJobs()
{
    RemoteFileSpec& remote = m_session.remote;
    // As for a submit, a machine is asked for only when the session has none, and any answer but
    // Accepted ends the command.
    if (remote.Machine.empty()
        && PromptForRemoteFile(remote, TransferDirection::Receive, m_settings, m_status, &m_view)
            != RemoteFileAnswer::Accepted)
        return;
    if (!CheckSendable(m_status, remote))
        return;
    JobsWindow* jobs = OpenJobsWindow();
    // A window that is following a job is left as it is; otherwise its list is refreshed.
    if (!jobs->Following())
        jobs->Refresh();
}

JobsWindow* TransferCommands::OpenJobsWindow()
{
    return JobsWindow::Open(
        m_session.remote, ConnectionSettingsFrom(m_settings), m_status, m_view.window());
}

void TransferCommands::OnChangesSinceReceive()
{
    // Guards the dereference below, should the command arrive while its menu entry is disabled.
    if (!m_session.transferredText) {
        MessageBox("Nothing to compare: this window has not received or sent its text yet.",
            MsgButtons::Ok);
        return;
    }
    std::string now;
    if (!GetWholeText(now, m_view.GetRichEditCtrl(), m_status))
        return;
    ChangesWindow::Show(*m_session.transferredText, now, "Quillet - Changes Since Receive", &m_view,
        m_view.Encoding());
}
