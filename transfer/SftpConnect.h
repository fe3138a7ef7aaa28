#pragma once

#include <memory>

#include "core/RemoteName.h"
#include "transfer/SftpConnection.h"

// An SFTP connection to `address` that logs in by `login` (not yet connected). The events go
// to `events`, which must outlive the connection.
[[nodiscard]] std::unique_ptr<SftpConnection> MakeSftpConnection(const FtpAddress& address,
    const SftpLogin& login, const FtpTimeouts& timeouts, ConnectionEvents& events);
