#include "transfer/CacheFiles.h"

#include <cerrno>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

#include "files/BackgroundClose.h"
#include "files/RenameNoReplace.h"
#include "text/Format.h"
#include "transfer/CacheNames.h"
#include "ui/MessageBox.h"

namespace {
// Anything of that name counts, a folder or a dangling link included: none of them may be
// silently replaced.
bool IsPresent(const std::string& path)
{
    struct stat st;
    return ::lstat(path.c_str(), &st) == 0;
}

// The paths go in as plain text: a "%" in them (every encoded "/" is one) is never read as a
// placeholder.
std::string FailedSuffix(int error)
{
    return Format("\nFailed (%s) !", std::strerror(error));
}

int ReportRenameFailure(const std::string& from, const std::string& to, int error)
{
    MessageBox("Rename\nof " + from + "\nto " + to + FailedSuffix(error), MsgButtons::Ok);
    return 1;
}
} // namespace

int RemoveIfPresent(const std::string& path, UniqueFd* held)
{
    if (!IsPresent(path))
        return 0;
    UniqueFd removed = held ? HoldFile(path) : UniqueFd();
    // unlink, not remove(): a folder in the old copy's place is not ours to delete.
    if (::unlink(path.c_str()) == 0) {
        if (held)
            *held = std::move(removed);
        return 0;
    }
    const int error = errno;
    MessageBox("Removal of " + path + FailedSuffix(error), MsgButtons::Ok);
    return 1;
}

int RenameIfPresent(const std::string& from, const std::string& to)
{
    if (!IsPresent(from))
        return 0;
    return RenameFile(from, to);
}

int RenameFile(const std::string& from, const std::string& to)
{
    // The target is expected not to exist: whatever stands there (a file another program
    // made, another remote file's copy) is kept and the move fails instead.
    if (const int error = RenameNoReplace(from, to))
        return ReportRenameFailure(from, to, error);
    return 0;
}

int RotateCacheFiles(const std::string& tempFile, const std::string& cacheFile,
    const std::string& oldCopy, UniqueFd* removedOldCopy)
{
    if (RemoveIfPresent(oldCopy, removedOldCopy))
        return 1;
    if (RenameIfPresent(cacheFile, oldCopy))
        return 1;
    return RenameFile(tempFile, cacheFile);
}

int RotateCacheFilesFor(
    const std::string& folder, const std::string& remoteName, UniqueFd* removedOldCopy)
{
    return RotateCacheFiles(TempFilePath(folder), CacheFilePath(folder, remoteName),
        OldCopyPath(folder, remoteName), removedOldCopy);
}
