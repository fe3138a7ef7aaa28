#pragma once

#include <memory>

#include "settings/RemoteFileSpec.h"
#include "transfer/TransferConnection.h"
#include "transfer/TransferModes.h"

class StatusWindow;
class FtpSession;

// The first steps of every transfer command: the session's time-outs, its data connection
// mode and security (as the caller read them from the settings), its Status window (for the
// bytes line and Cancel), then "FTP: Opening Connection..." and the login with the window's
// machine, user ID and password. Null when there is no connection; the step that failed has
// told the user. The connection lives within the session, which must outlive it.
[[nodiscard]] std::unique_ptr<TransferConnection> OpenTransferConnection(FtpSession& session,
    const RemoteFileSpec& remote, StatusWindow& status, const ConnectionSettings& settings);
