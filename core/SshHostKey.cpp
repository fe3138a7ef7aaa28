#include "core/SshHostKey.h"

#include <cstdint>

namespace {
constexpr std::string_view kAlphabet
    = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// The SSH wire string at `offset` (a 4-byte big-endian length, then the bytes), moving the
// offset past it; none when the blob is too short.
std::optional<std::string_view> WireString(std::string_view blob, std::size_t& offset)
{
    if (blob.size() < offset + 4)
        return std::nullopt;
    std::uint32_t length = 0;
    for (int i = 0; i < 4; ++i)
        length = (length << 8) | static_cast<unsigned char>(blob[offset + i]);
    offset += 4;
    if (blob.size() - offset < length)
        return std::nullopt;
    const std::string_view text = blob.substr(offset, length);
    offset += length;
    return text;
}

bool IsTypeName(std::string_view name)
{
    if (name.empty())
        return false;
    for (const char c : name)
        if (c <= ' ' || c > '~')
            return false;
    return true;
}
} // namespace

std::string KeyTypeOfBlob(std::string_view blob)
{
    std::size_t offset = 0;
    const std::optional<std::string_view> type = WireString(blob, offset);
    return type && IsTypeName(*type) ? std::string(*type) : std::string();
}

std::string KeyTypeLabel(std::string_view type)
{
    if (type == "ssh-ed25519")
        return "ED25519";
    if (type.starts_with("ecdsa-sha2-"))
        return "ECDSA";
    if (type == "ssh-rsa")
        return "RSA";
    if (type == "ssh-dss")
        return "DSA";
    return std::string(type);
}

std::string KnownHostsLine(std::string_view hostName, std::string_view blob)
{
    const std::string type = KeyTypeOfBlob(blob);
    if (type.empty())
        return {};
    return std::string(hostName) + " " + type + " " + Base64(blob) + "\n";
}

std::string Base64(std::string_view bytes, bool padded)
{
    std::string text;
    std::uint32_t group = 0;
    int bits = 0;
    for (const char c : bytes) {
        group = (group << 8) | static_cast<unsigned char>(c);
        bits += 8;
        while (bits >= 6) {
            bits -= 6;
            text += kAlphabet[(group >> bits) & 0x3F];
        }
    }
    if (bits > 0)
        text += kAlphabet[(group << (6 - bits)) & 0x3F];
    while (padded && text.size() % 4 != 0)
        text += '=';
    return text;
}

std::optional<std::string> FromBase64(std::string_view text)
{
    std::string bytes;
    std::uint32_t group = 0;
    int bits = 0;
    bool ended = false;
    for (const char c : text) {
        if (c == '\n' || c == '\r' || c == ' ' || c == '\t')
            continue;
        if (c == '=') {
            ended = true;
            continue;
        }
        const std::size_t value = kAlphabet.find(c);
        if (value == std::string_view::npos || ended)
            return std::nullopt;
        group = (group << 6) | static_cast<std::uint32_t>(value);
        bits += 6;
        if (bits >= 8) {
            bits -= 8;
            bytes += static_cast<char>((group >> bits) & 0xFF);
        }
    }
    return bytes;
}

bool KeyFileNeedsPassphrase(std::string_view fileText)
{
    constexpr std::string_view begin = "-----BEGIN OPENSSH PRIVATE KEY-----";
    constexpr std::string_view end = "-----END OPENSSH PRIVATE KEY-----";
    const std::size_t start = fileText.find(begin);
    if (start == std::string_view::npos)
        return fileText.find("ENCRYPTED") != std::string_view::npos;
    const std::size_t body = start + begin.size();
    const std::size_t stop = fileText.find(end, body);
    const std::optional<std::string> bytes
        = FromBase64(fileText.substr(body, stop == std::string_view::npos ? stop : stop - body));
    // "openssh-key-v1\0", then the cipher's name as a wire string.
    constexpr std::string_view magic("openssh-key-v1\0", 15);
    if (!bytes || !std::string_view(*bytes).starts_with(magic))
        return false;
    std::size_t offset = magic.size();
    const std::optional<std::string_view> cipher = WireString(*bytes, offset);
    return cipher && *cipher != "none";
}
