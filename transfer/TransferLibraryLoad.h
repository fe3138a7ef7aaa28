#pragma once

#include <thread>

// Loads the transfer library (libcurl) on a thread of its own, ahead of the first connection,
// once the program's first frame is drawn: the first transfer then finds it loaded (or waits
// for the rest of the load) instead of loading it on the path the user waits on. Joined when
// it goes.
class TransferLibraryLoad {
public:
    TransferLibraryLoad() = default;
    ~TransferLibraryLoad();
    TransferLibraryLoad(const TransferLibraryLoad&) = delete;
    TransferLibraryLoad& operator=(const TransferLibraryLoad&) = delete;

    // Starts the load; a second call does nothing.
    void Start();

private:
    std::thread m_loading;
};
