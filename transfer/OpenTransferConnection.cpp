#include "transfer/OpenTransferConnection.h"

#include "settings/AppSettings.h"
#include "transfer/CStatusInternetSession.h"
#include "transfer/TransferModes.h"
#include "ui/ProgressLog.h"

std::unique_ptr<CFtpConnection> OpenTransferConnection(
    CStatusInternetSession& session, const RemoteFileSpec& remote, CStatusDlg& status)
{
    if (!session.SetupTimeouts())
        return nullptr;
    session.SetTransferModes(TransferModesFrom(AppSettings));
    session.SetStatusWindow(&status);
    ProgressLog::ReportStep(status, "FTP: Opening Connection...");
    FtpConnectResult connect
        = session.GetFtpConnection(remote.Machine, remote.User, remote.Password);
    // Only a plain refusal is told here; the internet exception has shown its own box.
    if (connect.result == FtpResult::Failed)
        ProgressLog::ReportFailure("Could Not Establish FTP Connection!");
    return connect.result == FtpResult::Ok ? std::move(connect.connection) : nullptr;
}
