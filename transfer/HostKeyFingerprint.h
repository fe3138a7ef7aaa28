#pragma once

#include <string>
#include <string_view>

// A host key's SHA-256 fingerprint as OpenSSH shows it: "SHA256:" and the digest of the key's
// blob in base64 without padding.
[[nodiscard]] std::string Sha256Fingerprint(std::string_view blob);
