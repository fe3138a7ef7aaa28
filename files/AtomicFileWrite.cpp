#include "files/AtomicFileWrite.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <dirent.h>
#include <fcntl.h>
#include <random>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include "text/Format.h"

namespace {
// A new file of the own folder is the user's alone.
constexpr int kNewOwnFileMode = 0600;

// Among the user's files: the file the path names, following symbolic links (a dangling link
// is replaced).
std::string ResolvedTarget(const std::string& path, FilePlace place)
{
    if (place == FilePlace::OwnFolder || !IsSymbolicLink(path))
        return path;
    char resolved[PATH_MAX];
    return ::realpath(path.c_str(), resolved) ? std::string(resolved) : path;
}

// Short enough that the suffix keeps a name of the longest length allowed valid.
std::string TemporaryStem(const std::string& name)
{
    return "." + name.substr(0, 200) + ".";
}

// Exactly the names this write gives its new files: the stem, 8 lower-case hex digits, ".tmp".
bool IsTemporaryName(const std::string& entry, const std::string& stem)
{
    static constexpr std::size_t kDigits = 8;
    static constexpr std::string_view kSuffix = ".tmp";
    if (entry.size() != stem.size() + kDigits + kSuffix.size()
        || entry.compare(0, stem.size(), stem))
        return false;
    for (std::size_t i = stem.size(); i < stem.size() + kDigits; ++i)
        if (!((entry[i] >= '0' && entry[i] <= '9') || (entry[i] >= 'a' && entry[i] <= 'f')))
            return false;
    return entry.compare(stem.size() + kDigits, kSuffix.size(), kSuffix) == 0;
}

// Flushes the temporary to disk and closes it.
int FlushTemporary(UniqueFd fd)
{
    if (::fsync(fd.Get()) != 0)
        return errno;
    if (::close(fd.Release()) != 0)
        return errno;
    return 0;
}
} // namespace

AtomicFileWrite::AtomicFileWrite(const std::string& path, FilePlace place)
    : m_place(place)
    , m_target(ResolvedTarget(path, place))
{ }

AtomicFileWrite::~AtomicFileWrite()
{
    if (!m_temporary.empty())
        ::unlinkat(m_entry.folder.Get(), m_temporary.c_str(), 0);
}

AtomicFileWrite::NewFile AtomicFileWrite::NewFileFor(int& error) const
{
    error = 0;
    struct stat existing { };
    if (::fstatat(m_entry.folder.Get(), m_entry.name.c_str(), &existing, AT_SYMLINK_NOFOLLOW)
        == 0) {
        if (S_ISLNK(existing.st_mode) && m_place == FilePlace::OwnFolder)
            error = ELOOP;
        if (S_ISREG(existing.st_mode))
            return { static_cast<int>(existing.st_mode & 07777), true, existing.st_uid,
                existing.st_gid };
    }
    return { m_place == FilePlace::OwnFolder ? kNewOwnFileMode : kNewFileMode };
}

void AtomicFileWrite::RemoveStaleTemporaries() const
{
    UniqueFd listing(
        ::openat(m_entry.folder.Get(), ".", O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    DIR* folder = listing.IsOpen() ? ::fdopendir(listing.Get()) : nullptr;
    if (!folder)
        return;
    listing.Release(); // the listing owns it now
    const std::string stem = TemporaryStem(m_entry.name);
    const uid_t user = ::geteuid();
    while (const dirent* entry = ::readdir(folder)) {
        if (!IsTemporaryName(entry->d_name, stem))
            continue;
        struct stat status { };
        if (::fstatat(m_entry.folder.Get(), entry->d_name, &status, AT_SYMLINK_NOFOLLOW) == 0
            && S_ISREG(status.st_mode) && status.st_uid == user)
            ::unlinkat(m_entry.folder.Get(), entry->d_name, 0);
    }
    ::closedir(folder);
}

int AtomicFileWrite::CreateTemporary(int mode)
{
    std::random_device seed;
    std::mt19937 random(seed());
    const int createMode = mode == kNewFileMode ? 0666 : (mode & 0777);
    for (int attempt = 0; attempt < 100; ++attempt) {
        const std::string name
            = TemporaryStem(m_entry.name) + Format("%08x.tmp", static_cast<unsigned>(random()));
        m_fd = UniqueFd(::openat(m_entry.folder.Get(), name.c_str(),
            O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, createMode));
        if (m_fd.IsOpen()) {
            m_temporary = name;
            return 0;
        }
        if (errno != EEXIST)
            return errno;
    }
    return EEXIST;
}

int AtomicFileWrite::Write(std::string_view bytes)
{
    m_entry = OpenFolderOf(m_target, m_place);
    if (!m_entry.folder.IsOpen())
        return errno;
    int error = 0;
    const NewFile made = NewFileFor(error);
    if (error)
        return error;
    const int mode = made.mode;
    // Saves under way in this folder hold it shared; only with none may their files go.
    if (::flock(m_entry.folder.Get(), LOCK_EX | LOCK_NB) == 0)
        RemoveStaleTemporaries();
    (void)::flock(m_entry.folder.Get(), LOCK_SH);
    if ((error = CreateTemporary(mode)))
        return error;
    // Only a privileged user can give the file away; others already own it.
    if (made.replaces)
        (void)!::fchown(m_fd.Get(), made.owner, made.group);
    // The umask may have taken bits away, never added any: the exact mode before any byte.
    if (mode != kNewFileMode && ::fchmod(m_fd.Get(), static_cast<mode_t>(mode & 0777)) != 0)
        return errno;
    if ((error = WriteAll(m_fd.Get(), bytes)))
        return error;
    // A write takes away the set-user and set-group bits: they go back now.
    if (mode != kNewFileMode && (mode & 07000) != 0
        && ::fchmod(m_fd.Get(), static_cast<mode_t>(mode)) != 0)
        return errno;
    return 0;
}

int AtomicFileWrite::Commit()
{
    if (!m_fd.IsOpen())
        return EBADF;
    if (const int error = FlushTemporary(std::move(m_fd)))
        return error;
    const int folder = m_entry.folder.Get();
    const char* name = m_entry.name.c_str();
    m_replaced = UniqueFd(::openat(folder, name, O_PATH | O_NOFOLLOW | O_CLOEXEC));
    // A rename replaces whatever stands there, a link included, and never writes through it.
    if (::renameat(folder, m_temporary.c_str(), folder, name) != 0)
        return errno;
    m_temporary.clear();
    // Makes the rename itself durable; the data is already on disk.
    (void)::fsync(folder);
    (void)::flock(folder, LOCK_UN);
    return 0;
}
