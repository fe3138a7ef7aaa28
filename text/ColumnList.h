#pragma once

#include <string_view>
#include <vector>

// The columns named by a list such as "72,80" (commas or blanks between numbers), ascending and
// each once. Anything that is not a whole number from 1 to 9999 is left out, so a mistyped
// entry never hides the others; an empty text names none.
[[nodiscard]] std::vector<int> ParseColumnList(std::string_view text);
