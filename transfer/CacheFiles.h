#pragma once

#include <string>

#include "files/UniqueFd.h"

// The guarded file operations that rotate a remote file's copies in the cache folder. A
// failure has shown its own message box (OK button) and writes nothing to the message pane or
// the Status window. Each works
// relative to a descriptor of the cache folder, never through a link in the folder's place,
// and no link in a file's place is followed.

// What one of them came to.
enum class CacheFileResult {
    Done, // nothing failed (a file that was not there to remove or move counts as done)
    Failed, // the step failed and its box has been shown; the steps after it were not tried
};

// Deletes the file when one of that name exists. With `held`, the file removed is kept open
// there (so that its pages can be dropped where nobody waits, see BackgroundClose).
[[nodiscard]] CacheFileResult RemoveIfPresent(const std::string& path, UniqueFd* held = nullptr);
// Moves the file to `to` when one named `from` exists; `to` must not exist yet: anything
// standing there is never replaced, the move fails.
[[nodiscard]] CacheFileResult RenameIfPresent(const std::string& from, const std::string& to);
// Moves the file to `to`, always attempted; `to` must not exist yet, as above.
[[nodiscard]] CacheFileResult RenameFile(const std::string& from, const std::string& to);

// After a fetch into the temporary file: the old copy goes, the cache file becomes the old
// copy, the temporary file becomes the cache file. The first failure ends the rotation.
// The order matters: no move replaces its target, so each target is moved away before
// anything is moved onto it. The old copy goes only while a cache file stands to take its
// place: without one it is what a rotation that stopped half-way left of the user's copy, and
// it stays. Every step is one call that either happens whole or not at all, so a process
// killed anywhere leaves the user's copy as the cache file or the old copy.
// `removedOldCopy`, when given, holds the old copy removed (as for RemoveIfPresent).
[[nodiscard]] CacheFileResult RotateCacheFiles(const std::string& tempFile,
    const std::string& cacheFile, const std::string& oldCopy, UniqueFd* removedOldCopy = nullptr);
// The same for a remote name's files in a cache folder (names of CacheNames.h).
[[nodiscard]] CacheFileResult RotateCacheFilesFor(
    const std::string& folder, const std::string& remoteName, UniqueFd* removedOldCopy = nullptr);
