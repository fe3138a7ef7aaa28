#pragma once

#include <string>
#include <vector>

struct AppSettingsRecord;
class StoredPasswords;

// How the data connection of a transfer is made (the stored DataMode's numbers).
enum class FtpDataMode {
    // PORT/EPRT: the host connects back to us.
    Active = 0,
    // EPSV, then PASV: we connect to the host.
    Passive = 1,
    // Active; a transfer whose active data connection the host refuses, or never makes within
    // the data time-out, is tried once more in passive mode.
    ActiveThenPassive = 2,
};

// How the connection is protected (the stored Security's numbers, 0 and 1).
enum class FtpSecurity {
    None = 0,
    // AUTH TLS before the login and protected data connections; a host that does not offer
    // TLS is refused before the user ID is sent.
    RequireTls = 1,
    // The stored Security value is neither of its two (damaged, or written by hand): no
    // connection is made at all, rather than one less safe than the user may have chosen.
    Damaged,
};

// The transfer settings a connection is made with, filled by whoever starts the transfer.
struct ConnectionSettings {
    FtpDataMode dataMode = FtpDataMode::Active;
    FtpSecurity security = FtpSecurity::None;
    // The CA certificate file the host's certificate is verified against; empty: the system's
    // trust store.
    std::string caFile;
    // Sent after "TYPE A" before each transfer, in order: the host's conversion for the
    // window's code page and encoding (CodePageCommands); none for the host's default.
    std::vector<std::string> codePageCommands;
    // Where a login with no password typed looks for one kept in the desktop's keyring; null:
    // nowhere.
    StoredPasswords* storedPasswords = nullptr;

    // TLS is asked for (a damaged value asks for it too: nothing less safe is ever made).
    bool RequiresTls() const { return security != FtpSecurity::None; }
};

// The settings record's values; a data mode out of range keeps the default, a Security value
// out of range is damaged (TLS required, and nothing connects).
[[nodiscard]] ConnectionSettings ConnectionSettingsFrom(const AppSettingsRecord& settings);

// The time-outs of a connection, in milliseconds; 0: libcurl's own default.
struct FtpTimeouts {
    long connectMs = 30000;
    long controlSendMs = 15000;
    long controlReceiveMs = 15000;
    long dataSendMs = 45000;
    long dataReceiveMs = 45000;
};
