#include "text/LineLengths.h"

#include "text/Format.h"
#include "text/TextSizes.h"

namespace {
constexpr int kProgressEveryLines = 10000;
} // namespace

std::optional<int> FirstLongLine(std::string_view text, const LineLengthProgress& progress)
{
    const bool showProgress
        = progress && text.size() > static_cast<std::size_t>(TextSizes::LargeText);
    long length = 0;
    int line = 1;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char byte = text[i];
        if (byte == '\n') {
            length = 0;
            ++line;
            if (showProgress && line % kProgressEveryLines == 0)
                progress(Format("Length Checking Line %d...", line));
        } else if (byte == '\r' && i + 1 < text.size() && text[i + 1] == '\n') {
            continue;
        } else if (++length > kMaxLineLength) {
            return line;
        }
    }
    return std::nullopt;
}
