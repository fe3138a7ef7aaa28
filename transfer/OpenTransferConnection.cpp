#include "transfer/OpenTransferConnection.h"

#include "settings/WipeSecret.h"
#include "transfer/FtpSession.h"
#include "transfer/KeptPasswordWait.h"
#include "transfer/TransferModes.h"
#include "ui/ProgressLog.h"
#include "ui/StatusWindow.h"

std::unique_ptr<TransferConnection> OpenTransferConnection(FtpSession& session,
    const RemoteFileSpec& remote, StatusWindow& status, const ConnectionSettings& settings)
{
    if (!session.SetupTimeouts())
        return nullptr;
    session.SetConnectionSettings(settings);
    session.SetStatusWindow(&status);
    const std::optional<SecretString> kept
        = PasswordForLogin(remote, settings.storedPasswords, status);
    if (!kept) {
        ProgressLog::ReportFailure(
            status.Sink(), "Cancelled while reading the password from the desktop's keyring.");
        return nullptr;
    }
    ProgressLog::ReportStep(status, "FTP: Opening Connection...");
    // The connection keeps a copy of its own for the login and wipes it when it closes; this
    // one goes as soon as the connection has it.
    std::string password(kept->View());
    FtpConnectResult connect = session.GetFtpConnection(remote.Machine, remote.User, password);
    WipeSecret(password);
    // Only a plain refusal is told here; the internet exception has shown its own box.
    if (connect.result == FtpResult::Failed) {
        std::string text = "Could Not Establish FTP Connection!";
        if (!session.Unreached().empty())
            text += "\n" + session.Unreached();
        ProgressLog::ReportFailure(status.Sink(), text);
    }
    return connect.result == FtpResult::Ok ? std::move(connect.connection) : nullptr;
}
