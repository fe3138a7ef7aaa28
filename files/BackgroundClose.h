#pragma once

#include <string>
#include <thread>

#include "files/UniqueFd.h"

// Closes a descriptor on a thread of its own. Closing the last hold on a file whose name is gone
// (removed, or replaced by a rename) drops its cached pages, which takes milliseconds for a large
// file: they need not be spent where the caller waits. The destructor waits for the close, so
// nothing stays open past the caller's scope.
class BackgroundClose {
public:
    BackgroundClose() = default;
    ~BackgroundClose() { Finish(); }
    BackgroundClose(const BackgroundClose&) = delete;
    BackgroundClose& operator=(const BackgroundClose&) = delete;

    // A descriptor not open is nothing to do. One close at a time: an earlier one is waited for.
    void Start(UniqueFd fd);
    void Finish();

private:
    std::thread m_closing;
};

// A hold on the file the path names now (none when there is none), which keeps its pages past
// its removal or replacement until the hold is closed. Taken without reading the file, nor
// waiting on a FIFO in its place, and on a symbolic link itself rather than where it points.
[[nodiscard]] UniqueFd HoldFile(const std::string& path);
