/*
 * Hashes the key blob with libsodium in one call and encodes the raw digest bytes, not their
 * hexadecimal text.
 */
#include "transfer/HostKeyFingerprint.h"

#include <sodium.h>

#include "core/SshHostKey.h"

std::string Sha256Fingerprint(std::string_view blob)
{
    unsigned char digest[crypto_hash_sha256_BYTES];
    crypto_hash_sha256(digest, reinterpret_cast<const unsigned char*>(blob.data()), blob.size());
    return "SHA256:"
        + Base64(std::string_view(reinterpret_cast<const char*>(digest), sizeof digest), false);
}
