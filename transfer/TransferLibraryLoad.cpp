#include "transfer/TransferLibraryLoad.h"

#include "transfer/CurlLibrary.h"

TransferLibraryLoad::~TransferLibraryLoad()
{
    if (m_loading.joinable())
        m_loading.join();
}

void TransferLibraryLoad::Start()
{
    // The library's own guard makes a transfer that comes meanwhile wait for this load.
    if (!m_loading.joinable())
        m_loading = std::thread([] { (void)Curl(); });
}
