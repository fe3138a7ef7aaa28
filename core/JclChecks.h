#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

// What a text must be before it goes to JES as a job.

// The name on the JOB card: the first line that is neither blank nor a "//*" comment, when it
// reads "//NAME JOB ..."; none when the text does not begin with a JOB card.
[[nodiscard]] std::optional<std::string> JobCardName(std::string_view jcl);
// The numbers (from 1) of the lines longer than `length` characters (line ends not counted).
[[nodiscard]] std::vector<int> LinesLongerThan(std::string_view text, std::size_t length);
// The numbers of the lines with text past column 72, which JES does not read as JCL
// (columns 73 to 80 are the sequence field).
[[nodiscard]] std::vector<int> LinesWithTextPastColumn72(std::string_view text);
// "3, 7 and 12" (the first `shown` of them, then "and N more").
[[nodiscard]] std::string LineNumbersInWords(const std::vector<int>& lines, std::size_t shown = 5);
