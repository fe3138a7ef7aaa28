#pragma once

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
