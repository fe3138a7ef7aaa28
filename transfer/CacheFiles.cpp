#include "transfer/CacheFiles.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "core/CacheNames.h"
#include "files/PrivateFolder.h"
#include "files/RenameNoReplace.h"
#include "text/Format.h"
#include "ui/MessageBox.h"

namespace {
// Anything of that name counts, a folder or a dangling link included: none of them may be
// silently replaced. A folder that cannot be opened holds nothing to be found.
bool IsPresent(const FolderEntry& entry)
{
    struct stat st;
    return entry.folder.IsOpen()
        && ::fstatat(entry.folder.Get(), entry.name.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0;
}

// Every step works relative to the cache folder's descriptor, opened without following a link
// in the folder's place.
FolderEntry InCacheFolder(const std::string& path)
{
    return OpenFolderOf(path, FilePlace::OwnFolder);
}

// The paths go in as plain text: a "%" in them (every encoded "/" is one) is never read as a
// placeholder.
std::string FailedSuffix(int error)
{
    return Format("\nFailed (%s) !", std::strerror(error));
}

CacheFileResult ReportRenameFailure(const std::string& from, const std::string& to, int error)
{
    MessageBox("Rename\nof " + from + "\nto " + to + FailedSuffix(error), MsgButtons::Ok);
    return CacheFileResult::Failed;
}

// Moves one name to another that must not exist yet (see RenameFile); 0 or an errno.
int MoveNoReplace(const std::string& from, const std::string& to)
{
    const FolderEntry source = InCacheFolder(from);
    if (!source.folder.IsOpen())
        return errno;
    const FolderEntry target = InCacheFolder(to);
    if (!target.folder.IsOpen())
        return errno;
    return RenameNoReplaceAt(source.folder.Get(), source.name, target.folder.Get(), target.name);
}
} // namespace

CacheFileResult RemoveIfPresent(const std::string& path, UniqueFd* held)
{
    const FolderEntry entry = InCacheFolder(path);
    if (!entry.folder.IsOpen() && errno == ENOENT)
        return CacheFileResult::Done;
    int error = entry.folder.IsOpen() ? 0 : errno;
    if (!error) {
        if (!IsPresent(entry))
            return CacheFileResult::Done;
        const int folder = entry.folder.Get();
        const char* name = entry.name.c_str();
        UniqueFd removed(held ? ::openat(folder, name, O_PATH | O_NOFOLLOW | O_CLOEXEC) : -1);
        // No AT_REMOVEDIR: a folder in the old copy's place is not ours to delete.
        if (::unlinkat(folder, name, 0) == 0) {
            if (held)
                *held = std::move(removed);
            return CacheFileResult::Done;
        }
        error = errno;
    }
    MessageBox("Removal of " + path + FailedSuffix(error), MsgButtons::Ok);
    return CacheFileResult::Failed;
}

CacheFileResult RenameIfPresent(const std::string& from, const std::string& to)
{
    if (!IsPresent(InCacheFolder(from)))
        return CacheFileResult::Done;
    return RenameFile(from, to);
}

CacheFileResult RenameFile(const std::string& from, const std::string& to)
{
    // The target is expected not to exist: whatever stands there (a file another program
    // made, another remote file's copy) is kept and the move fails instead.
    if (const int error = MoveNoReplace(from, to))
        return ReportRenameFailure(from, to, error);
    return CacheFileResult::Done;
}

CacheFileResult RotateCacheFiles(const std::string& tempFile, const std::string& cacheFile,
    const std::string& oldCopy, UniqueFd* removedOldCopy)
{
    // An old copy without a cache file is what a rotation stopped after its second step leaves
    // (killed, or the last move failed): it holds the user's last copy, and the rotation that
    // stopped meant it to stay the old copy. It is kept, and the fetched file takes the cache
    // file's place, as that rotation would have ended.
    if (IsPresent(InCacheFolder(cacheFile))) {
        if (RemoveIfPresent(oldCopy, removedOldCopy) == CacheFileResult::Failed)
            return CacheFileResult::Failed;
        if (RenameIfPresent(cacheFile, oldCopy) == CacheFileResult::Failed)
            return CacheFileResult::Failed;
    }
    return RenameFile(tempFile, cacheFile);
}

CacheFileResult RotateCacheFilesFor(
    const std::string& folder, const std::string& remoteName, UniqueFd* removedOldCopy)
{
    return RotateCacheFiles(TempFilePath(folder), CacheFilePath(folder, remoteName),
        OldCopyPath(folder, remoteName), removedOldCopy);
}
