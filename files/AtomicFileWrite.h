#pragma once

#include <string>
#include <string_view>
#include <utility>

#include "files/UniqueFd.h"

// Writes the bytes to a new file beside the target and renames it over the target, so the
// target holds either its old content or all of the new, never a part. An existing target
// keeps its permissions, and a symbolic link keeps pointing where it did. Gives 0, or the
// errno of the step that failed (the target is then untouched and no stray file is left).
[[nodiscard]] int WriteFileAtomically(const std::string& path, std::string_view bytes);

// The same write in two halves, for a caller with other work to do while the disk takes the
// data: Write() fills the new file, Commit() waits for the disk and renames the file over the
// target. Each gives 0 or an errno. Commit() may run on another thread; a write that was not
// committed leaves no file behind. The file replaced is held from before the rename, so that
// dropping its cached pages (milliseconds for a large file) is not spent inside Commit(): it is
// let go with this object, or by whoever takes the hold (see BackgroundClose).
class AtomicFileWrite {
public:
    explicit AtomicFileWrite(const std::string& path);
    ~AtomicFileWrite();
    AtomicFileWrite(const AtomicFileWrite&) = delete;
    AtomicFileWrite& operator=(const AtomicFileWrite&) = delete;

    [[nodiscard]] int Write(std::string_view bytes);
    [[nodiscard]] int Commit();
    UniqueFd TakeReplaced() { return std::move(m_replaced); }

private:
    std::string m_target;
    std::string m_temporary; // empty once renamed, or when none was made
    UniqueFd m_fd;
    UniqueFd m_replaced; // the old target, held from before the rename
};
