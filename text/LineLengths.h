#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "text/Utf8.h"

// Lines longer than this, not counting their line end, are reported before a send.
constexpr long kMaxLineLength = 80;

// Receives the number of each line reached, for the caller's progress text.
using LineLengthProgress = std::function<void(int line)>;

// The number (from 1) of the first line longer than kMaxLineLength characters, or nothing.
// A CR directly before a LF is part of the line end; a lone CR is a character of its line.
// Texts longer than TextSizes::LargeText report each line whose number is a multiple of
// 10,000 as the walk reaches it. In a UTF-8 text a character is a UTF-8 sequence (or a byte
// outside any).
[[nodiscard]] std::optional<int> FirstLongLine(std::string_view text,
    const LineLengthProgress& progress = {}, TextEncoding encoding = TextEncoding::Latin1);
