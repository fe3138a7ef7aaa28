#include "transfer/CurlPerform.h"

#include <cstdlib>

#include "transfer/CurlWipingMemory.h"

namespace {
// How long one wait on the sockets lasts before the events are asked again.
constexpr int kPollMs = 50;
} // namespace

// libcurl's global set-up, once for the process, before the first handle.
void InitialiseCurlOnce()
{
    static const CURLcode result = [] {
        // libcurl opens the file SSLKEYLOGFILE names in its set-up and writes there the TLS
        // secrets of every connection, which decrypt the PASS command: like the proxy variables,
        // the environment has no say in where the login goes.
        ::unsetenv("SSLKEYLOGFILE");
        return InitialiseCurlWipingMemory(CURL_GLOBAL_DEFAULT);
    }();
    (void)result;
}

CURLcode PerformCurlCall(const CurlCall& call)
{
    if (Curl().multiAddHandle(call.multi, call.easy) != CURLM_OK)
        return CURLE_FAILED_INIT;
    call.events.OnCallBegin();
    CURLcode result = CURLE_FAILED_INIT;
    bool done = false;
    while (!done) {
        int running = 0;
        if (Curl().multiPerform(call.multi, &running) != CURLM_OK)
            break;
        int left = 0;
        while (CURLMsg* message = Curl().multiInfoRead(call.multi, &left)) {
            if (message->msg == CURLMSG_DONE && message->easy_handle == call.easy) {
                result = message->data.result;
                done = true;
            }
        }
        if (done || running == 0)
            break;
        // This side stopped the call: taking the handle off the multi handle ends it.
        if (!call.stopReason.empty()) {
            result = CURLE_ABORTED_BY_CALLBACK;
            break;
        }
        if (Curl().multiPoll(call.multi, nullptr, 0, kPollMs, nullptr) != CURLM_OK)
            break;
        // The stop asked for here ends the call at libcurl's next progress callback.
        if (call.events.OnWait())
            call.cancelled = true;
    }
    Curl().multiRemoveHandle(call.multi, call.easy);
    call.events.OnCallEnd();
    return result;
}
