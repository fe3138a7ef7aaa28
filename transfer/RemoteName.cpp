/*
 * Checks and reshapes what the user typed before it becomes part of an FTP command or URL. The
 * sendable tests look for bytes that a name or a login text may not hold, and the message function
 * words the first one found in a name. ParseMachine splits a machine field into host and port, and
 * FtpUrlBase joins those parts again as a URL. Nothing here keeps state between calls.
 */
#include "transfer/RemoteName.h"

#include <charconv>

#include "text/Format.h"

namespace {
// The first byte that would break an FTP command line, or npos.
std::size_t FindLineBreakOrNul(std::string_view text)
{
    // The length 3 is needed: without it the literal would end at its NUL and that byte would not
    // be searched for.
    return text.find_first_of(std::string_view("\r\n\0", 3));
}

// The first control byte of a name, or npos: CR, LF and NUL would end the command early, and
// libcurl refuses the other control bytes in a path only after the login.
std::size_t FindControlByte(std::string_view name)
{
    for (std::size_t i = 0; i < name.size(); ++i)
        if (static_cast<unsigned char>(name[i]) < 0x20)
            return i;
    return std::string_view::npos;
}

std::string ByteName(char c)
{
    switch (c) {
    case '\r':
        return "a carriage return (CR)";
    case '\n':
        return "a line feed (LF)";
    case '\0':
        return "a NUL byte";
    default:
        return Format("a control byte (0x%02X)", static_cast<unsigned char>(c));
    }
}

bool IsUnreserved(unsigned char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-'
        || c == '.' || c == '_' || c == '~';
}

bool IsHostByte(unsigned char c)
{
    // Bytes from 0x80 up pass; space, DEL and the control bytes do not.
    if (c <= 0x20 || c == 0x7F)
        return false;
    return std::string_view("/?#@%\\[]:").find(static_cast<char>(c)) == std::string_view::npos;
}

bool IsIpv6Byte(unsigned char c)
{
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F') || c == ':'
        || c == '.';
}

std::optional<int> ParsePort(std::string_view text)
{
    int port = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), port);
    // from_chars stops at the first non-digit, so the end check refuses "21x"; "70000" parses but
    // fails the range.
    if (text.empty() || error != std::errc() || end != text.data() + text.size() || port < 1
        || port > 65535)
        return std::nullopt;
    return port;
}

template <typename Pred> bool AllOf(std::string_view text, Pred pred)
{
    // Empty text passes, so callers test for that first.
    for (const char c : text) {
        if (!pred(static_cast<unsigned char>(c)))
            return false;
    }
    return true;
}
} // namespace

bool IsSendableRemoteName(std::string_view name)
{
    return FindControlByte(name) == std::string_view::npos;
}

bool IsSendableLoginText(std::string_view text)
{
    // Looser than the name test: a tab is allowed here but refused in a name.
    return FindLineBreakOrNul(text) == std::string_view::npos;
}

std::string UnsendableRemoteNameMessage(std::string_view name)
{
    const std::size_t at = FindControlByte(name);
    if (at == std::string_view::npos)
        return "";
    // Counts from 1: a tab in "AB\tC" is reported at character 3.
    return Format("Remote File Name holds %s at character %zu and cannot be sent to the FTP "
                  "server.",
        ByteName(name[at]).c_str(), at + 1);
}

std::string PercentEncodeName(std::string_view name)
{
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string encoded;
    encoded.reserve(name.size() * 3);
    for (const char c : name) {
        const auto byte = static_cast<unsigned char>(c);
        // A slash is encoded too, so "a/b" becomes "a%2Fb".
        if (IsUnreserved(byte)) {
            encoded += c;
        } else {
            encoded += '%';
            encoded += kHex[byte >> 4];
            encoded += kHex[byte & 0x0F];
        }
    }
    return encoded;
}

std::optional<FtpAddress> ParseMachine(std::string_view machine)
{
    FtpAddress address;
    std::string_view rest;
    if (!machine.empty() && machine.front() == '[') {
        const std::size_t close = machine.find(']');
        if (close == std::string_view::npos)
            return std::nullopt;
        const std::string_view host = machine.substr(1, close - 1);
        if (host.empty() || !AllOf(host, IsIpv6Byte))
            return std::nullopt;
        address.host = std::string(host);
        address.ipv6 = true;
        rest = machine.substr(close + 1);
    } else {
        // The first colon ends the host, so an IPv6 address needs brackets: "::1" leaves an empty
        // host and is refused.
        const std::size_t colon = machine.find(':');
        const std::string_view host = machine.substr(0, colon);
        if (host.empty() || !AllOf(host, IsHostByte))
            return std::nullopt;
        address.host = std::string(host);
        rest = colon == std::string_view::npos ? std::string_view() : machine.substr(colon);
    }
    // Without a port, the address keeps FtpAddress's initial one; a bare trailing colon is refused
    // below.
    if (rest.empty())
        return address;
    if (rest.front() != ':')
        return std::nullopt;
    const std::optional<int> port = ParsePort(rest.substr(1));
    if (!port)
        return std::nullopt;
    address.port = *port;
    return address;
}

std::string FtpUrlBase(const FtpAddress& address)
{
    // Puts back the brackets ParseMachine removed, so the address's colons stay apart from the
    // port's.
    const std::string host = address.ipv6 ? "[" + address.host + "]" : address.host;
    return "ftp://" + host + ":" + std::to_string(address.port) + "/";
}
