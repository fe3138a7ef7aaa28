#include "text/TabExpansion.h"

#include "text/Format.h"
#include "text/TextSizes.h"

namespace {
// A block is handed on once it holds this much, leaving room for the widest TAB.
constexpr std::size_t kBlockFull = TextSizes::BlockSize - 8;
constexpr std::size_t kLimit = TextSizes::TextLimit;
} // namespace

TabExpansion ExpandTabsInText(std::string_view text, const TabExpansionProgress& progress)
{
    const bool showProgress
        = progress && text.size() > static_cast<std::size_t>(TextSizes::LargeText);
    TabExpansion result;
    std::string& out = result.text;
    out.reserve(text.size() + text.size() / 8);
    std::size_t handedOn = 0; // bytes of `out` already added to the result
    long column = 0;
    int line = 1;
    bool tabSeen = false;
    for (const char byte : text) {
        if (byte == '\t') {
            const int spaces = SpacesToNextTabStop(column);
            out.append(static_cast<std::size_t>(spaces), ' ');
            column += spaces;
            tabSeen = true;
        } else {
            out += byte;
            if (byte == '\n') {
                column = 0;
                ++line;
            } else {
                ++column;
            }
        }
        if (out.size() - handedOn >= kBlockFull) {
            if (handedOn > kLimit) {
                result = { TabExpansion::Outcome::TooLarge, {} };
                return result;
            }
            handedOn = out.size();
            if (showProgress)
                progress(Format("Detabbing Line %d...", line));
        }
    }
    if (!tabSeen)
        return { TabExpansion::Outcome::NoTabs, {} };
    if (handedOn > kLimit)
        return { TabExpansion::Outcome::TooLarge, {} };
    if (showProgress)
        progress("Resetting Document Text, wait...");
    result.outcome = TabExpansion::Outcome::Expanded;
    return result;
}
