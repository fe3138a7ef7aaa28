/*
 * Runs the remote file dialog on a copy of the caller's values and writes them back only on
 * acceptance. With GlobalUserPass set, the login travels from the settings into the spec before
 * the dialog and back into the settings after it.
 */
#include "transfer/PromptForRemoteFile.h"

#include "core/History.h"
#include "settings/AppSettings.h"
#include "settings/StoredPasswords.h"
#include "transfer/RemoteFileDialog.h"

RemoteFileAnswer PromptForRemoteFile(RemoteFileSpec& remote, TransferDirection direction,
    AppSettingsRecord& settings, StatusSink& status, QWidget* parent, bool* machineAdded)
{
    // Taken before the dialog runs, since the dialog itself extends the history.
    const std::size_t machinesBefore = settings.MachineHistory.size();
    // Cleared at once so that a cancelled prompt also leaves it false.
    if (machineAdded)
        *machineAdded = false;
    if (settings.GlobalUserPass) {
        remote.Machine = settings.Machine;
        remote.User = settings.User;
        remote.Password = settings.Password;
    }

    RemoteFileDialog dialog(parent);
    dialog.m_strFileName = remote.FileName;
    dialog.m_strMachine = remote.Machine;
    dialog.m_strUser = remote.User;
    dialog.m_strPassword = remote.Password;
    dialog.m_strTemplate = remote.Template;
    dialog.m_strDirection
        = std::string(direction == TransferDirection::Receive ? "RECEIVE" : "SEND") + "\r\nFILE";
    if (dialog.DoModal(settings, status) != QDialog::Accepted)
        return RemoteFileAnswer::Cancelled;

    remote.FileName = dialog.m_strFileName;
    remote.Machine = dialog.m_strMachine;
    remote.User = dialog.m_strUser;
    remote.Password = dialog.m_strPassword;
    remote.Template = dialog.m_strTemplate;
    // Growth marks a new machine: 3 entries before and 4 after give true, 3 and 3 give false.
    if (machineAdded)
        *machineAdded = settings.MachineHistory.size() > machinesBefore;
    if (settings.GlobalUserPass) {
        settings.Machine = remote.Machine;
        settings.User = remote.User;
        settings.Password = remote.Password;
        settings.Template = remote.Template;
        // Comes after the assignments above, because it is handed the record holding the new
        // login.
        if (settings.Passwords)
            settings.Passwords->KeepRecordPassword(settings);
    }
    return RemoteFileAnswer::Accepted;
}

void ForgetUnreachedMachine(
    AppSettingsRecord& settings, const RemoteFileSpec& remote, bool machineAdded, bool unreached)
{
    // Both must hold: a machine that was listed before this prompt stays, even when unreached.
    if (machineAdded && unreached)
        TakeBackNewest(settings.MachineHistory, remote.Machine);
}
