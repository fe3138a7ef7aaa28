#pragma once

#include <optional>
#include <string>
#include <string_view>

// SSH host keys as OpenSSH's known_hosts holds them, and private key files as ssh-keygen
// writes them.

// How a host's key stood against known_hosts.
enum class HostKeyCheck { Unknown, Changed };

// A host key met while connecting that known_hosts does not hold for the host: the key's blob
// (its wire form, as known_hosts holds it in base64).
struct MetHostKey {
    HostKeyCheck check = HostKeyCheck::Unknown;
    std::string blob;
};

// The key type a blob names first ("ssh-ed25519", "ecdsa-sha2-nistp256", ...), or empty when
// the blob does not start with a type name.
[[nodiscard]] std::string KeyTypeOfBlob(std::string_view blob);
// The type as OpenSSH shows it beside a fingerprint ("ED25519", "ECDSA", "RSA", "DSA"); the
// type name itself for others.
[[nodiscard]] std::string KeyTypeLabel(std::string_view type);
// The known_hosts line that names this key for the host ("[host]:port" off port 22), ending
// in a line feed; empty when the blob names no type.
[[nodiscard]] std::string KnownHostsLine(std::string_view hostName, std::string_view blob);

// Base64 with padding (known_hosts, key files) and without (OpenSSH's "SHA256:" form).
[[nodiscard]] std::string Base64(std::string_view bytes, bool padded = true);
// The bytes of base64 text (line ends and blanks between its characters allowed), or none.
[[nodiscard]] std::optional<std::string> FromBase64(std::string_view text);

// A private key file that asks for a passphrase before it can be used: OpenSSH's own format
// with a cipher other than "none", or an older PEM file marked ENCRYPTED.
[[nodiscard]] bool KeyFileNeedsPassphrase(std::string_view fileText);
