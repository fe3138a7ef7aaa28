#include "files/FetchTarget.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "files/PrivateFolder.h"

namespace {
// How much of a fetched file is written before it is handed to the disk (see StartWriteBack).
constexpr std::int64_t kWriteBackStep = 1 << 20;
} // namespace

FetchTarget::FetchTarget(std::string path, Durability durability)
    : m_path(std::move(path))
    , m_durability(durability)
{ }

bool FetchTarget::Open()
{
    if (m_fd.IsOpen())
        return true;
    // A FIFO in its place with no reader fails at once (ENXIO) instead of holding the command
    // for ever, and a link in its place is refused, never written through. An existing file is
    // written over in place and cut to the fetched length at the end: emptying it first
    // (O_TRUNC) would drop its cached pages only to allocate them again, which costs more than
    // the writes (the cross-check's copy is fetched into the same file at every send). The
    // file is the user's alone: it becomes the cache file.
    m_fd = OpenToWriteInOwnFolder(m_path, 0600);
    if (!m_fd.IsOpen())
        m_error = errno;
    return m_fd.IsOpen();
}

bool FetchTarget::Take(std::string_view bytes)
{
    if (!Open())
        return false;
    if (!m_written) {
        struct stat status;
        if (::fstat(m_fd.Get(), &status) == 0)
            m_written.emplace(status.st_dev, status.st_ino);
    }
    if (const int error = WriteAll(m_fd.Get(), bytes)) {
        m_error = error;
        return false;
    }
    StartWriteBack(bytes.size());
    if (m_arriving)
        m_arriving->Take(bytes);
    if (m_keep)
        m_kept.append(bytes);
    return true;
}

bool FetchTarget::Restart()
{
    if (m_fd.IsOpen() && ::lseek(m_fd.Get(), 0, SEEK_SET) != 0)
        return false;
    m_writtenBytes = 0;
    m_writtenBack = 0;
    m_kept.clear();
    if (m_arriving)
        m_arriving->Restart();
    return true;
}

void FetchTarget::StartWriteBack(std::size_t bytes)
{
    // A fetch that must reach the disk has each megabyte handed to the disk as it comes, without
    // waiting for it: the fsync at the end then waits for the last part only, not for the whole
    // file at once. This is only a head start; the fsync is still what makes the file durable.
    m_writtenBytes += static_cast<std::int64_t>(bytes);
    if (m_durability != Durability::Flushed || m_writtenBytes - m_writtenBack < kWriteBackStep)
        return;
    (void)::sync_file_range(
        m_fd.Get(), m_writtenBack, m_writtenBytes - m_writtenBack, SYNC_FILE_RANGE_WRITE);
    m_writtenBack = m_writtenBytes;
}

bool FetchTarget::Finish()
{
    // An empty remote file sends no data: its local copy is made here.
    if (!Open())
        return false;
    UniqueFd file(std::move(m_fd));
    if (const int error = CutToWritten(file.Get())) {
        m_error = error;
        return false;
    }
    // On the disk before anyone is told the fetch succeeded: the receive then moves this file
    // over the cache file, and a crash must not leave an empty or partial one in its place.
    if (m_durability == Durability::Flushed && ::fsync(file.Get()) != 0) {
        m_error = errno;
        return false;
    }
    if (::close(file.Release()) != 0) {
        m_error = errno;
        return false;
    }
    return true;
}

void FetchTarget::Abandon()
{
    if (m_fd.IsOpen())
        (void)CutToWritten(m_fd.Get());
    m_fd = UniqueFd();
    RemoveWritten();
    m_written.reset();
    m_kept.clear();
}

int FetchTarget::CutToWritten(int fd)
{
    // The offset is where this fetch's bytes end (a passive retry starts again from 0).
    const off_t end = ::lseek(fd, 0, SEEK_CUR);
    return end >= 0 && ::ftruncate(fd, end) == 0 ? 0 : errno;
}

void FetchTarget::RemoveWritten()
{
    // Only the file this fetch wrote, should another have taken its name meanwhile.
    struct stat status;
    if (m_written && ::lstat(m_path.c_str(), &status) == 0 && status.st_dev == m_written->first
        && status.st_ino == m_written->second)
        (void)::unlink(m_path.c_str());
}
