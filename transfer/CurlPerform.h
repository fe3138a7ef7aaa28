#pragma once

#include <string>

#include "transfer/CurlLibrary.h"
#include "transfer/RemoteConnection.h"

// libcurl's global set-up, once for the process, before the first handle.
void InitialiseCurlOnce();

// Sets libcurl options in turn and keeps the first failure; the rest are then skipped.
struct CurlOptionSetter {
    CURL* easy;
    CURLcode rc = CURLE_OK;
    template <typename T> void operator()(CURLoption option, T value)
    {
        if (rc == CURLE_OK)
            rc = Curl().easySetopt(easy, option, value);
    }
};

// What one transfer on a multi handle watches while it runs: the events it tells and asks,
// the stop this side asked for (a reason: the handle comes off at once), and the user's stop
// (ends the call at libcurl's next progress callback).
struct CurlCall {
    CURLM* multi;
    CURL* easy;
    ConnectionEvents& events;
    const std::string& stopReason;
    bool& cancelled;
};

// Runs the easy handle on the multi handle to its end, waiting on the sockets in short steps
// and asking the events between them whether to stop. libcurl's result for the transfer.
[[nodiscard]] CURLcode PerformCurlCall(const CurlCall& call);
