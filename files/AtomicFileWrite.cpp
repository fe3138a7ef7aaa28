#include "files/AtomicFileWrite.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <fcntl.h>
#include <random>
#include <sys/stat.h>
#include <unistd.h>

#include "files/BackgroundClose.h"
#include "files/UniqueFd.h"
#include "text/Format.h"

namespace {
// The file the path names, following symbolic links (a dangling link is replaced).
std::string ResolvedTarget(const std::string& path)
{
    struct stat link;
    if (::lstat(path.c_str(), &link) != 0 || !S_ISLNK(link.st_mode))
        return path;
    char resolved[PATH_MAX];
    return ::realpath(path.c_str(), resolved) ? std::string(resolved) : path;
}

std::string FolderOf(const std::string& path)
{
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

// A new file in the target's folder, created with mode 0666 less the umask.
UniqueFd CreateTemporary(const std::string& target, std::string& name)
{
    std::random_device seed;
    std::mt19937 random(seed());
    const std::size_t slash = target.rfind('/');
    const std::string folder = slash == std::string::npos ? "" : target.substr(0, slash + 1);
    // Short enough that the suffix keeps a name of the longest length allowed valid.
    const std::string base = target.substr(slash == std::string::npos ? 0 : slash + 1, 200);
    const std::string prefix = folder + "." + base;
    for (int attempt = 0; attempt < 100; ++attempt) {
        name = prefix + Format(".%08x.tmp", static_cast<unsigned>(random()));
        UniqueFd fd(::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666));
        if (fd.IsOpen() || errno != EEXIST)
            return fd;
    }
    return UniqueFd();
}

// Writes and gives the temporary the target's permissions and owner.
int FillTemporary(int fd, const std::string& target, std::string_view bytes)
{
    if (const int error = WriteAll(fd, bytes))
        return error;
    struct stat existing;
    if (::stat(target.c_str(), &existing) == 0) {
        if (::fchmod(fd, existing.st_mode & 07777) != 0)
            return errno;
        // Only a privileged user can give the file away; others already own it.
        (void)!::fchown(fd, existing.st_uid, existing.st_gid);
    }
    return 0;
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

AtomicFileWrite::AtomicFileWrite(const std::string& path)
    : m_target(ResolvedTarget(path))
{ }

AtomicFileWrite::~AtomicFileWrite()
{
    if (!m_temporary.empty())
        ::unlink(m_temporary.c_str());
}

int AtomicFileWrite::Write(std::string_view bytes)
{
    m_fd = CreateTemporary(m_target, m_temporary);
    if (!m_fd.IsOpen()) {
        const int error = errno;
        m_temporary.clear();
        return error;
    }
    return FillTemporary(m_fd.Get(), m_target, bytes);
}

int AtomicFileWrite::Commit()
{
    if (!m_fd.IsOpen())
        return EBADF;
    if (const int error = FlushTemporary(std::move(m_fd)))
        return error;
    m_replaced = HoldFile(m_target);
    if (::rename(m_temporary.c_str(), m_target.c_str()) != 0)
        return errno;
    m_temporary.clear();
    // Makes the rename itself durable; the data is already on disk.
    UniqueFd folder(::open(FolderOf(m_target).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (folder.IsOpen())
        (void)::fsync(folder.Get());
    return 0;
}

int WriteFileAtomically(const std::string& path, std::string_view bytes)
{
    AtomicFileWrite write(path);
    if (const int error = write.Write(bytes))
        return error;
    return write.Commit();
}
