#include "transfer/CurlPerform.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "text/Format.h"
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

CURLcode PerformCurlCall(CURLM* multi, CURL* easy, CurlCallState& state)
{
    state.stopReason.clear();
    state.cancelled = false;
    const CURLcode result
        = PerformCurlCall({ multi, easy, *state.events, state.stopReason, state.cancelled });
    state.events->OnStatus(InternetStatus::RequestComplete, {});
    return result;
}

void CloseCurlHandles(CurlMultiHandle& multi, CurlEasyHandle& easy, CurlCallState& state)
{
    if (easy && multi)
        Curl().multiRemoveHandle(multi.get(), easy.get());
    multi.reset();
    if (easy) {
        easy.reset();
        state.events->OnStatus(InternetStatus::HandleClosing, {});
    }
}

long WholeSeconds(long milliseconds)
{
    return (milliseconds + 999) / 1000;
}

std::string ConnectFailureWords(long osError)
{
    switch (osError) {
    case ECONNREFUSED:
        return "connection refused";
    case EHOSTUNREACH:
        return "host unreachable";
    case ENETUNREACH:
        return "network unreachable";
    case 0:
        return "could not connect";
    default:
        return Format("could not connect (%s)", std::strerror(static_cast<int>(osError)));
    }
}

bool TakeUpToLimit(ByteSink& sink, std::string_view bytes, FetchCount& count, std::size_t& taken)
{
    taken = static_cast<std::size_t>(std::min<std::int64_t>(static_cast<std::int64_t>(bytes.size()),
        std::max<std::int64_t>(0, count.limit - count.fetched)));
    // The first bytes open the sink's file even when none of them is kept.
    if (!sink.Take(bytes.substr(0, taken)))
        return false;
    count.fetched += static_cast<std::int64_t>(taken);
    count.stoppedAtLimit = taken < bytes.size();
    return true;
}

std::size_t CopyUploadBytes(
    std::string_view upload, std::int64_t& uploaded, char* buffer, std::size_t room)
{
    const std::string_view left = upload.substr(static_cast<std::size_t>(uploaded));
    const std::size_t taken = std::min(left.size(), room);
    std::memcpy(buffer, left.data(), taken);
    uploaded += static_cast<std::int64_t>(taken);
    return taken;
}

size_t CurlCallState::OnRead(char* buffer, size_t size, size_t count, void* state)
{
    auto* call = static_cast<CurlCallState*>(state);
    return CopyUploadBytes(call->upload, call->uploaded, buffer, size * count);
}

int CurlCallState::OnProgress(
    void* state, curl_off_t, curl_off_t dlNow, curl_off_t, curl_off_t ulNow)
{
    auto* call = static_cast<CurlCallState*>(state);
    call->events->OnProgress(call->uploading ? ulNow : dlNow, call->uploading);
    return call->cancelled || !call->stopReason.empty() ? 1 : 0;
}

void CurlCallState::TellConnecting()
{
    if (resolving) {
        resolving = false;
        events->OnStatus(InternetStatus::NameResolved, host);
    }
    events->OnStatus(InternetStatus::ConnectingToServer, {});
}

int CurlCallState::OnResolverStart(void*, void*, void* state)
{
    auto* call = static_cast<CurlCallState*>(state);
    call->resolving = true;
    call->events->OnStatus(InternetStatus::ResolvingName, call->host);
    return 0;
}
