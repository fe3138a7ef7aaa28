#pragma once

#include <string>
#include <string_view>
#include <sys/types.h>
#include <utility>

#include "files/PrivateFolder.h"
#include "files/UniqueFd.h"

// Writes the bytes to a new file beside the target and renames it over the target, so the
// target holds either its old content or all of the new, never a part. The new file has the
// target's permissions from before its first byte (a new target in the own folder gets 0600,
// elsewhere 0666 less the umask), so no reader sees the text that the old file kept from them.
// In the own folder nothing is written through a link: a link in the target's place fails the
// write (ELOOP), and the file is made and renamed relative to the folder's descriptor. Among
// the user's files a symbolic link keeps pointing where it did, and the file it names is
// written. On failure the target is untouched and no stray file is left.
//
// A save that was killed leaves its new file behind (".name.1a2b3c4d.tmp"): the next save of
// the same file removes every such file of the user's, unless another save in that folder is
// under way (it may own one).
//
// The write goes in two halves, so that a caller can do other work while the disk takes the
// data: Write() fills the new file, Commit() waits for the disk and renames the file over the
// target. Each gives 0 or the errno of the step that failed. Commit() may run on another
// thread; a write that was not committed leaves no file behind. The file replaced is held from
// before the rename, so that dropping its cached pages (milliseconds for a large file) is not spent
// inside Commit(): it is let go with this object, or by whoever takes the hold (see
// BackgroundClose).
class AtomicFileWrite {
public:
    explicit AtomicFileWrite(const std::string& path, FilePlace place = FilePlace::OwnFolder);
    ~AtomicFileWrite();
    AtomicFileWrite(const AtomicFileWrite&) = delete;
    AtomicFileWrite& operator=(const AtomicFileWrite&) = delete;

    [[nodiscard]] int Write(std::string_view bytes);
    [[nodiscard]] int Commit();
    UniqueFd TakeReplaced() { return std::move(m_replaced); }

private:
    // No fixed mode: a new file among the user's files gets 0666 less the umask.
    static constexpr int kNewFileMode = -1;
    // The mode the new file must have, and the owner of the file it replaces (if any).
    struct NewFile {
        int mode = kNewFileMode;
        bool replaces = false;
        uid_t owner = 0;
        gid_t group = 0;
    };
    // ELOOP in `error` when a link stands in the target's place in the own folder.
    NewFile NewFileFor(int& error) const;
    int CreateTemporary(int mode);
    void RemoveStaleTemporaries() const;

    FilePlace m_place;
    std::string m_target;
    FolderEntry m_entry; // the target's folder and its name there, once Write() began
    std::string m_temporary; // its name in the folder; empty once renamed, or when none was made
    UniqueFd m_fd;
    UniqueFd m_replaced; // the old target, held from before the rename
};
