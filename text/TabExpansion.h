#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "text/Utf8.h"

// Tab stops every 8 columns; a column is the count of characters since the last LF (a CR
// counts): of bytes in a Latin-1 text, of UTF-8 characters in a UTF-8 one.

// Receives the number (from 1) of the line reached each time a block is handed on, for the
// caller's progress text.
using TabExpansionProgress = std::function<void(int line)>;

struct TabExpansion {
    enum class Outcome {
        NoTabs, // the text holds no TAB and stays as it is
        Expanded, // `text` holds the expanded text
        TooLarge, // the expansion grew past the text limit; the text stays as it is
    };
    Outcome outcome = Outcome::NoTabs;
    std::string text;
};

// The text with every TAB replaced by the spaces up to the next stop. The output is handed on
// in blocks of about 100,000 bytes; the limit is checked each time a block is about to be
// added, so an expanded text may pass TextSizes::TextLimit by less than one block. Texts
// longer than TextSizes::LargeText report the line reached per block.
[[nodiscard]] TabExpansion ExpandTabsInText(std::string_view text,
    const TabExpansionProgress& progress = {}, TextEncoding encoding = TextEncoding::Latin1);

// Spaces that a TAB typed at `column` becomes: 1 to 8.
[[nodiscard]] constexpr int SpacesToNextTabStop(long column)
{
    return 8 - static_cast<int>(column % 8);
}
