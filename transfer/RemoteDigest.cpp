/*
 * Hashes a file block by block, so its size never matters to memory, and builds the text key that
 * tells remote files apart.
 */
#include "transfer/RemoteDigest.h"

#include <cerrno>
#include <fcntl.h>
#include <sodium.h>
#include <unistd.h>

#include "files/UniqueFd.h"

std::optional<std::string> FileDigest(const std::string& path)
{
    if (sodium_init() < 0)
        return std::nullopt;
    UniqueFd file(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
    if (!file.IsOpen())
        return std::nullopt;
    crypto_hash_sha256_state state;
    crypto_hash_sha256_init(&state);
    unsigned char block[65536];
    for (;;) {
        const ssize_t got = ::read(file.Get(), block, sizeof block);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            return std::nullopt;
        // End of file; an empty file therefore yields the digest of no bytes, not nullopt.
        if (got == 0)
            break;
        crypto_hash_sha256_update(&state, block, static_cast<unsigned long long>(got));
    }
    unsigned char digest[crypto_hash_sha256_BYTES];
    crypto_hash_sha256_final(&state, digest);
    // The size is passed because a digest may hold zero bytes, which would cut a C string short.
    return std::string(reinterpret_cast<const char*>(digest), sizeof digest);
}

std::string RemoteKey(const RemoteFileSpec& remote)
{
    // NUL cannot occur in any of them (they are refused before any connection).
    return remote.Machine + std::string(1, '\0') + remote.User + std::string(1, '\0')
        + remote.FileName;
}
