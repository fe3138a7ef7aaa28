#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The replies of one call, as they come: each masked (a host may echo the password it was
// sent), and all of them together at most kMaxReplyBytes (below libcurl's own 300 KiB, so that
// the stop is told in these words): a host that sends without end does not fill the memory.
class CallReplies {
public:
    static constexpr std::int64_t kMaxReplyBytes = 256 << 10;

    // A new call: no replies yet.
    void Begin();
    // Keeps the reply line; the text of the stop when the replies of the call go over the cap.
    [[nodiscard]] std::optional<std::string> Take(
        const std::string& line, const std::string& password, bool answersPass);
    const std::vector<std::string>& All() const { return m_replies; }
    const std::string& Last() const { return m_last; }

private:
    std::vector<std::string> m_replies;
    std::string m_last;
    std::int64_t m_bytes = 0;
};

// A reply line that never ends reaches no callback: libcurl drops it as it comes and stops at
// its own limit, which only its trace tells ("Too large response headers: 390356 > 307200").
// The text of that stop, or none for any other line of the trace.
[[nodiscard]] std::optional<std::string> ReplyStopInTrace(std::string_view trace);

// The listing of one call, at most kMaxListingBytes or kMaxListingEntries: a host that lists
// without end fills neither the memory nor the disk.
class ListingLimit {
public:
    static constexpr std::int64_t kMaxListingBytes = std::int64_t { 64 } << 20;
    static constexpr std::int64_t kMaxListingEntries = 1000000;

    explicit ListingLimit(std::string& listing)
        : m_listing(listing)
    { }
    // Appends what fits (up to the end of the last entry allowed); the text of the stop when
    // not all of it did.
    [[nodiscard]] std::optional<std::string> Take(std::string_view bytes);

private:
    std::string& m_listing;
    std::int64_t m_entries = 0;
};
