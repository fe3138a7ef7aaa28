// The long-line search against a line-by-line rule: lines split at LF, a CR just before the
// LF not counted, the first line above 80 characters reported, the last line included.
#include <optional>

#include "tests/fuzz/FuzzCheck.h"
#include "text/LineLengths.h"

namespace {
std::optional<int> FirstLineAbove80(const std::string& text)
{
    int line = 1;
    std::size_t start = 0;
    while (true) {
        const std::size_t lf = text.find('\n', start);
        std::size_t end = lf == std::string::npos ? text.size() : lf;
        if (lf != std::string::npos && end > start && text[end - 1] == '\r')
            --end;
        if (end - start > 80)
            return line;
        if (lf == std::string::npos)
            return std::nullopt;
        start = lf + 1;
        ++line;
    }
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    FUZZ_CHECK(FirstLongLine(text) == FirstLineAbove80(text));
    return 0;
}
