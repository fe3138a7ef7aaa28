#include "transfer/PromptForRemoteFile.h"

#include "settings/AppSettings.h"
#include "transfer/CRemoteFileSpecDlg.h"

int PromptForRemoteFile(RemoteFileSpec& remote, int direction, QWidget* parent)
{
    if (AppSettings.GlobalUserPass) {
        remote.Machine = AppSettings.Machine;
        remote.User = AppSettings.User;
        remote.Password = AppSettings.Password;
    }

    CRemoteFileSpecDlg dialog(parent);
    dialog.m_strFileName = remote.FileName;
    dialog.m_strMachine = remote.Machine;
    dialog.m_strUser = remote.User;
    dialog.m_strPassword = remote.Password;
    dialog.m_strTemplate = remote.Template;
    dialog.m_strDirection = std::string(direction == 1 ? "RECEIVE" : "SEND") + "\r\nFILE";
    if (dialog.DoModal() != QDialog::Accepted)
        return 1;

    remote.FileName = dialog.m_strFileName;
    remote.Machine = dialog.m_strMachine;
    remote.User = dialog.m_strUser;
    remote.Password = dialog.m_strPassword;
    remote.Template = dialog.m_strTemplate;
    if (AppSettings.GlobalUserPass) {
        AppSettings.Machine = remote.Machine;
        AppSettings.User = remote.User;
        AppSettings.Password = remote.Password;
        AppSettings.Template = remote.Template;
    }
    return 0;
}
