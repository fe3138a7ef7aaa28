#pragma once

#include <optional>
#include <string>
#include <string_view>

// What goes to the FTP server from the user's input: the remote file name and the machine.
// Both are used verbatim, so they are checked here before anything is sent.

// A name holding CR, LF or NUL would end the FTP command early and start another one, and
// libcurl refuses the other control bytes only after logging in: a name holding any byte
// below 0x20 is never sent.
[[nodiscard]] bool IsSendableRemoteName(std::string_view name);
// The user's message for a name that is not sendable, naming the first byte at fault.
[[nodiscard]] std::string UnsendableRemoteNameMessage(std::string_view name);
// The same check and message for the user ID and password of a login.
[[nodiscard]] bool IsSendableLoginText(std::string_view text);

// The name as one URL path segment: every byte outside the unreserved set (letters, digits,
// "-", ".", "_", "~") as %XX, "/" included, so the server receives the name byte for byte.
[[nodiscard]] std::string PercentEncodeName(std::string_view name);

// Host and port of a `Machine`: "host", "host:port", "[v6addr]" or "[v6addr]:port"; without a
// port, 21. The host is kept as written (brackets dropped).
struct FtpAddress {
    std::string host;
    int port = 21;
    bool ipv6 = false; // a bracketed address
    bool operator==(const FtpAddress&) const = default;
};
// None when the machine is empty, the port is not 1-65535, or the host holds a byte that would
// change the meaning of the URL it goes into (blanks, controls, "/", "?", "#", "@", "%", "\",
// "[", "]", ":").
[[nodiscard]] std::optional<FtpAddress> ParseMachine(std::string_view machine);
// "ftp://host:port/" for an address (IPv6 in brackets).
[[nodiscard]] std::string FtpUrlBase(const FtpAddress& address);
