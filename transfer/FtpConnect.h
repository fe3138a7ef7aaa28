#pragma once

#include <memory>
#include <string>

#include "core/RemoteName.h"
#include "transfer/RemoteConnection.h"
#include "transfer/TransferModes.h"

// An FTP or FTPS connection to `address` (not yet connected: Connect logs in). The events go
// to `events`, which must outlive the connection.
[[nodiscard]] std::unique_ptr<RemoteConnection> MakeFtpConnection(const FtpAddress& address,
    const std::string& user, const std::string& password, const ConnectionSettings& settings,
    const FtpTimeouts& timeouts, ConnectionEvents& events);
