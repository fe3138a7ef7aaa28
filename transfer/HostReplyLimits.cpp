/*
 * Caps what a host can make the program store, for replies and for listings. The Take methods are
 * fed piece by piece and return nothing while there is room, or the text of the stop once the cap
 * is passed. Begin has to run before each call, or the replies of earlier calls count against it.
 */
#include "transfer/HostReplyLimits.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "core/HostReplies.h"
#include "text/Format.h"

namespace {
std::string ReplyTooLongText(long long read, long long limit)
{
    return Format("The host's reply was stopped after %lld bytes without coming to its end: the "
                  "replies to one request may hold at most %lld bytes.",
        read, limit);
}
} // namespace

void CallReplies::Begin()
{
    m_replies.clear();
    m_last.clear();
    m_bytes = 0;
}

std::optional<std::string> CallReplies::Take(
    const std::string& line, const std::string& password, bool answersPass)
{
    // Two bytes are added per line, so empty replies use up the cap too: 131072 of them make
    // exactly 262144 bytes and pass, and the next is refused and not stored.
    m_bytes += static_cast<std::int64_t>(line.size()) + 2;
    if (m_bytes > kMaxReplyBytes)
        return ReplyTooLongText(m_bytes, kMaxReplyBytes);
    m_last = MaskedReply(line, password, answersPass);
    m_replies.push_back(m_last);
    return std::nullopt;
}

std::optional<std::string> ReplyStopInTrace(std::string_view trace)
{
    constexpr std::string_view kTooLarge = "Too large response headers: ";
    if (!trace.starts_with(kTooLarge))
        return std::nullopt;
    long long read = 0;
    long long limit = 0;
    if (std::sscanf(
            std::string(trace.substr(kTooLarge.size())).c_str(), "%lld > %lld", &read, &limit)
        != 2)
        return std::nullopt;
    return ReplyTooLongText(read, limit);
}

std::optional<std::string> ListingLimit::Take(std::string_view bytes)
{
    // Cannot wrap below zero as long as the string started within the cap, since no append goes
    // beyond it.
    const auto room = static_cast<std::size_t>(kMaxListingBytes) - m_listing.size();
    std::size_t kept = std::min(bytes.size(), room);
    // Up to the end of the last entry allowed, if the listing goes on beyond it.
    for (std::size_t at = 0; at < kept;) {
        if (m_entries == kMaxListingEntries) {
            kept = at;
            break;
        }
        // An entry counts only once its newline arrives: "a\nb\nc" adds two, and "c" is counted by
        // a later piece.
        const void* end = std::memchr(bytes.data() + at, '\n', kept - at);
        if (!end)
            break;
        at = static_cast<std::size_t>(static_cast<const char*>(end) - bytes.data()) + 1;
        ++m_entries;
    }
    m_listing.append(bytes.data(), kept);
    if (kept == bytes.size())
        return std::nullopt;
    return Format("The listing was stopped after %lld bytes and %lld entries: a listing may "
                  "hold at most %lld bytes or %lld entries.",
        static_cast<long long>(m_listing.size()), static_cast<long long>(m_entries),
        static_cast<long long>(kMaxListingBytes), static_cast<long long>(kMaxListingEntries));
}
