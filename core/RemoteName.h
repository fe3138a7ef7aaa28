#pragma once

#include <optional>
#include <string>
#include <string_view>

// What goes to the FTP server from the user's input: the machine, the login and the remote
// file name. They are used verbatim, so they are checked here before anything is sent.

// The fields that name a remote file and its login, as the remote file dialog calls them.
enum class RemoteField { Machine, UserId, Password, FileName, Template };
[[nodiscard]] const char* RemoteFieldName(RemoteField field);

// Why the bytes of a field cannot go to the FTP server as they stand, or none. This is the one
// check of what is sent; its text is what the user is told.
// - File name: a byte below 0x20 (CR, LF and NUL would end the FTP command early and start
//   another one; libcurl refuses the other control bytes only after logging in).
// - User ID and password: CR, LF or NUL, for the same reason.
// - All three: the byte 0xFF. The control connection speaks Telnet, where 0xFF (IAC) starts a
//   command and a literal one must be doubled; libcurl sends it single, and servers differ on
//   which form they read, so no form reaches every server as typed.
// The machine is checked as an address (ParseMachine); the template is never sent.
[[nodiscard]] std::optional<std::string> UnsendableBytes(RemoteField field, std::string_view bytes);

// What the user is told about a typed character beyond Latin-1 (above U+00FF), which has no
// byte and would otherwise be sent as another character. `position` counts characters from 1.
// The password's message names neither the character nor its place.
[[nodiscard]] std::string BeyondLatin1Message(
    RemoteField field, char32_t character, std::size_t position);

// The name as one URL path segment: every byte outside the unreserved set (letters, digits,
// "-", ".", "_", "~") as %XX, "/" included, so the server receives the name byte for byte.
[[nodiscard]] std::string PercentEncodeName(std::string_view name);

// Host and port of a `Machine`: "host", "host:port", "[v6addr]" or "[v6addr]:port"; without a
// port, 21. Written after "sftp://" (any case, a "/" at the end allowed), the machine is an
// SFTP host, port 22 without one. The host is kept as written (brackets dropped).
struct FtpAddress {
    std::string host;
    int port = 21;
    bool ipv6 = false; // a bracketed address
    bool sftp = false; // reached over SSH (SFTP), not FTP
    bool operator==(const FtpAddress&) const = default;
};
// None when the machine is empty, the port is not 1-65535, or the host holds a byte that would
// change the meaning of the URL it goes into (blanks, controls, "/", "?", "#", "@", "%", "\",
// "[", "]", ":").
[[nodiscard]] std::optional<FtpAddress> ParseMachine(std::string_view machine);
// "ftp://host:port/" for an address (IPv6 in brackets).
[[nodiscard]] std::string FtpUrlBase(const FtpAddress& address);
// The sftp:// URL of a path on an SFTP host: an absolute path as it is, any other relative to
// the login folder ("/~/"). Every byte but the unreserved ones and "/" goes as %XX, so the host
// is asked for the path byte for byte.
[[nodiscard]] std::string SftpUrl(const FtpAddress& address, std::string_view path);
// The host as OpenSSH's known_hosts names it: "host" on port 22, "[host]:port" on another.
[[nodiscard]] std::string KnownHostsName(const FtpAddress& address);
