// Tab expansion against a plain column rule: every TAB becomes the spaces to the next stop of
// 8, every other byte stays, and the expanded text has no TAB left to expand.
#include "tests/fuzz/FuzzCheck.h"
#include "text/TabExpansion.h"

namespace {
std::string Expanded(const std::string& text)
{
    std::string out;
    long column = 0;
    for (const char byte : text) {
        if (byte == '\t') {
            const long spaces = 8 - column % 8;
            out.append(static_cast<std::size_t>(spaces), ' ');
            column += spaces;
        } else {
            out += byte;
            column = byte == '\n' ? 0 : column + 1;
        }
    }
    return out;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    const TabExpansion result = ExpandTabsInText(text);
    if (text.find('\t') == std::string::npos) {
        FUZZ_CHECK(result.outcome == TabExpansion::Outcome::NoTabs);
        return 0;
    }
    // Fuzz inputs stay far below the text limit.
    FUZZ_CHECK(result.outcome == TabExpansion::Outcome::Expanded);
    FUZZ_CHECK(result.text == Expanded(text));
    FUZZ_CHECK(ExpandTabsInText(result.text).outcome == TabExpansion::Outcome::NoTabs);
    return 0;
}
