#include "transfer/TransferLibraryLoad.h"

#include <gtest/gtest.h>
#include <thread>

#include "transfer/CurlLibrary.h"

// The library loaded ahead on its own thread serves the transfers that come meanwhile and
// after: a connection's first call waits for the load instead of finding stand-ins.
TEST(TransferLibraryLoad, ALoadStartedAheadServesCallsMadeDuringAndAfterIt)
{
    CURL* during = nullptr;
    {
        TransferLibraryLoad ahead;
        ahead.Start();
        ahead.Start(); // a second start does nothing
        std::thread transfer([&] { during = Curl().easyInit(); });
        transfer.join();
    }
    ASSERT_NE(during, nullptr);
    Curl().easyCleanup(during);
    CURL* after = Curl().easyInit();
    ASSERT_NE(after, nullptr);
    Curl().easyCleanup(after);
}
