#pragma once

#include <string>
#include <string_view>
#include <vector>

// The record format a host named for a data set: fixed or variable records of a length. A
// variable record spends 4 bytes on its descriptor, so its lines hold 4 characters less.
struct RecordFormat {
    bool variable = false;
    int length = 0;

    // "FB 80", "VB 255".
    [[nodiscard]] std::string Name() const;
    // The longest line a record holds.
    [[nodiscard]] long LongestLine() const { return variable ? length - 4 : length; }
    bool operator==(const RecordFormat&) const = default;
};

// Lines numbered from 1, first to last inclusive.
struct LineRange {
    int first = 0;
    int last = 0;
    bool operator==(const LineRange&) const = default;
};

// The lines longer than limit characters, runs of neighbours joined into one range. Lines and
// their lengths are counted as for the 80-column check: a CR right before a LF belongs to the
// line end, a lone CR is a character.
[[nodiscard]] std::vector<LineRange> LinesLongerThan(std::string_view text, long limit);

// "12, 40-44"; past maxRanges ranges, the rest are counted: "1, 3, 5 and 7 more lines".
[[nodiscard]] std::string LineRangesText(
    const std::vector<LineRange>& ranges, std::size_t maxRanges);
