#include "settings/SecretBox.h"

#include <array>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sodium.h>
#include <string_view>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>
#include <vector>

#include "files/UniqueFd.h"

namespace {

constexpr std::size_t kKeySize = crypto_secretbox_KEYBYTES;
constexpr int kBase64 = sodium_base64_VARIANT_ORIGINAL;

// The key bytes, wiped when they go out of scope.
struct SecretKey {
    std::array<unsigned char, kKeySize> bytes {};
    SecretKey() = default;
    SecretKey(const SecretKey&) = delete;
    SecretKey& operator=(const SecretKey&) = delete;
    ~SecretKey() { sodium_memzero(bytes.data(), bytes.size()); }
};

bool SodiumReady()
{
    return sodium_init() >= 0;
}

// Reads exactly one key from the file; anything else (missing, short, long) is no key.
bool ReadKey(const std::string& path, SecretKey& key)
{
    UniqueFd fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
    if (!fd.IsOpen())
        return false;
    std::size_t got = 0;
    while (got < key.bytes.size()) {
        const ssize_t n = ::read(fd.Get(), key.bytes.data() + got, key.bytes.size() - got);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        got += static_cast<std::size_t>(n);
    }
    unsigned char extra = 0;
    return ::read(fd.Get(), &extra, 1) == 0;
}

// Creates each missing folder on the way to the key file with mode 0700.
bool MakePrivateFolders(const std::string& filePath)
{
    for (std::size_t slash = filePath.find('/', 1); slash != std::string::npos;
         slash = filePath.find('/', slash + 1)) {
        const std::string folder = filePath.substr(0, slash);
        struct stat st { };
        if (::stat(folder.c_str(), &st) == 0 && S_ISDIR(st.st_mode))
            continue;
        if (::mkdir(folder.c_str(), 0700) == 0) {
            // The umask may have taken bits away; the folder must be exactly owner-only.
            ::chmod(folder.c_str(), 0700);
        } else if (errno != EEXIST) {
            return false;
        }
    }
    return true;
}

// Writes a fresh key into a new file beside the key file and moves it into place, so that no
// reader ever sees a partly written key. With replace false an existing key file wins.
bool StoreNewKey(const std::string& path, const SecretKey& key, bool replace)
{
    std::string temp = path + ".XXXXXX";
    UniqueFd fd(::mkstemp(temp.data())); // mode 0600
    if (!fd.IsOpen())
        return false;
    const bool written = ::fchmod(fd.Get(), 0600) == 0
        && WriteAll(fd.Get(),
               std::string_view(reinterpret_cast<const char*>(key.bytes.data()), key.bytes.size()))
            == 0
        && ::fsync(fd.Get()) == 0;
    bool placed = false;
    if (written)
        placed = replace ? ::rename(temp.c_str(), path.c_str()) == 0
                         : ::link(temp.c_str(), path.c_str()) == 0;
    ::unlink(temp.c_str());
    return placed;
}

// The existing key, or a new one when there is none or it is damaged: a damaged key cannot open
// anything sealed with it, so nothing is lost by replacing it.
bool ReadOrCreateKey(const std::string& path, SecretKey& key)
{
    if (ReadKey(path, key))
        return true;
    if (!MakePrivateFolders(path))
        return false;
    struct stat st { };
    const bool exists = ::lstat(path.c_str(), &st) == 0;
    randombytes_buf(key.bytes.data(), key.bytes.size());
    if (StoreNewKey(path, key, exists))
        return true;
    // Another process may have created the key at the same moment: use its key.
    return ReadKey(path, key);
}

std::optional<std::vector<unsigned char>> FromBase64(std::string_view text)
{
    std::vector<unsigned char> bin(text.size() / 4 * 3 + 3);
    std::size_t size = 0;
    const char* end = nullptr;
    if (sodium_base642bin(
            bin.data(), bin.size(), text.data(), text.size(), nullptr, &size, &end, kBase64)
            != 0
        || end != text.data() + text.size())
        return std::nullopt;
    bin.resize(size);
    return bin;
}

std::string ToBase64(const std::vector<unsigned char>& bin)
{
    std::string text(sodium_base64_ENCODED_LEN(bin.size(), kBase64), '\0');
    sodium_bin2base64(text.data(), text.size(), bin.data(), bin.size(), kBase64);
    text.resize(std::strlen(text.c_str()));
    return text;
}

} // namespace

SecretBox::SecretBox(std::string keyFilePath)
    : m_keyFilePath(std::move(keyFilePath))
{ }

std::string SecretBox::Protect(const std::string& password)
{
    SecretKey key;
    if (!SodiumReady() || !ReadOrCreateKey(m_keyFilePath, key))
        return {};
    // nonce, then the sealed password with its authentication tag
    std::vector<unsigned char> box(
        crypto_secretbox_NONCEBYTES + crypto_secretbox_MACBYTES + password.size());
    randombytes_buf(box.data(), crypto_secretbox_NONCEBYTES);
    crypto_secretbox_easy(box.data() + crypto_secretbox_NONCEBYTES,
        reinterpret_cast<const unsigned char*>(password.data()), password.size(), box.data(),
        key.bytes.data());
    return kPrefix + ToBase64(box);
}

std::optional<std::string> SecretBox::Unprotect(const std::string& stored)
{
    const std::string_view prefix = kPrefix;
    if (!std::string_view(stored).starts_with(prefix))
        return std::nullopt;
    const auto box = FromBase64(std::string_view(stored).substr(prefix.size()));
    if (!box || box->size() < crypto_secretbox_NONCEBYTES + crypto_secretbox_MACBYTES)
        return std::nullopt;
    SecretKey key;
    if (!SodiumReady() || !ReadKey(m_keyFilePath, key))
        return std::nullopt;
    const unsigned char* sealed = box->data() + crypto_secretbox_NONCEBYTES;
    const std::size_t sealedSize = box->size() - crypto_secretbox_NONCEBYTES;
    std::string password(sealedSize - crypto_secretbox_MACBYTES, '\0');
    if (crypto_secretbox_open_easy(reinterpret_cast<unsigned char*>(password.data()), sealed,
            sealedSize, box->data(), key.bytes.data())
        != 0)
        return std::nullopt;
    return password;
}
