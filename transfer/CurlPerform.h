#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "files/ByteSink.h"

#include "transfer/CurlHandles.h"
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

// What a connection's libcurl callbacks share (their READDATA, XFERINFODATA and
// RESOLVER_START_DATA): the events told of progress, the stops asked for, the direction of the
// transfer in progress, an upload's bytes as they go on the wire with how many have gone, and
// the host whose name is being resolved.
struct CurlCallState {
    explicit CurlCallState(ConnectionEvents& told)
        : events(&told)
    { }
    ConnectionEvents* events;
    std::string stopReason;
    bool cancelled = false;
    bool uploading = false;
    std::string_view upload;
    std::int64_t uploaded = 0;
    std::string host;
    bool resolving = false;

    // From a socket-open callback: the name resolved (when it was being resolved), connecting.
    void TellConnecting();
    static int OnResolverStart(void* resolver, void* reserved, void* state);
    static size_t OnRead(char* buffer, size_t size, size_t count, void* state);
    // Non-zero stops the transfer (CURLE_ABORTED_BY_CALLBACK): the user's or this side's stop.
    static int OnProgress(
        void* state, curl_off_t dlTotal, curl_off_t dlNow, curl_off_t ulTotal, curl_off_t ulNow);
};

// Runs the easy handle on the multi handle to its end, waiting on the sockets in short steps
// and asking the events between them whether to stop. libcurl's result for the transfer.
[[nodiscard]] CURLcode PerformCurlCall(const CurlCall& call);
// One call of a connection: the stops of its last call cleared first, the request told
// complete after.
[[nodiscard]] CURLcode PerformCurlCall(CURLM* multi, CURL* easy, CurlCallState& state);

// Ends a connection's handles. The multi handle holds the logged-in connection: cleaning it up
// says goodbye to the host and closes the socket while the connection's socket hooks can still
// reach it, so it goes first; then the easy handle, told as closing.
void CloseCurlHandles(CurlMultiHandle& multi, CurlEasyHandle& easy, CurlCallState& state);

// Milliseconds as the whole seconds libcurl takes, rounded up.
[[nodiscard]] long WholeSeconds(long milliseconds);
// Why a connect to the host failed, from the system's error for it ("connection refused").
[[nodiscard]] std::string ConnectFailureWords(long osError);

// How much of a fetch was taken, of how much at most, and whether the host sent more.
struct FetchCount {
    std::int64_t limit = 0;
    std::int64_t fetched = 0;
    bool stoppedAtLimit = false;
};
// Gives the sink what fits under the limit of these bytes (`taken` of them); false when the
// sink refused them.
[[nodiscard]] bool TakeUpToLimit(
    ByteSink& sink, std::string_view bytes, FetchCount& count, std::size_t& taken);
// Copies the next bytes of an upload into libcurl's buffer; how many.
[[nodiscard]] std::size_t CopyUploadBytes(
    std::string_view upload, std::int64_t& uploaded, char* buffer, std::size_t room);
