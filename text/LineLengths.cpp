#include "text/LineLengths.h"

#include <cstring>

#include "text/TextSizes.h"

namespace {
constexpr int kProgressEveryLines = 10000;

const char* NextLineFeed(const char* from, const char* end)
{
    const void* found = std::memchr(from, '\n', static_cast<std::size_t>(end - from));
    return found ? static_cast<const char*>(found) : end;
}
} // namespace

// Line by line rather than byte by byte: a line's length is the distance to its LF, less the
// CR just before it.
std::optional<int> FirstLongLine(
    std::string_view text, const LineLengthProgress& progress, TextEncoding encoding)
{
    const bool showProgress
        = progress && text.size() > static_cast<std::size_t>(TextSizes::LargeText);
    const char* start = text.data();
    const char* const end = start + text.size();
    for (int line = 1;; ++line) {
        if (showProgress && line % kProgressEveryLines == 0)
            progress(line);
        const char* lineFeed = NextLineFeed(start, end);
        long length = lineFeed - start;
        if (lineFeed != end && length > 0 && lineFeed[-1] == '\r')
            --length;
        // A line of at most 80 bytes holds at most 80 characters: only longer ones are counted.
        if (length > kMaxLineLength && encoding == TextEncoding::Utf8)
            length = static_cast<long>(
                CharacterCount({ start, static_cast<std::size_t>(length) }, encoding));
        if (length > kMaxLineLength)
            return line;
        if (lineFeed == end)
            return std::nullopt;
        start = lineFeed + 1;
    }
}
