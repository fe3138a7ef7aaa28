#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "text/RecordFormat.h"

// What a text must be before it goes to JES as a job.

// The name on the JOB card: the first line that is neither blank nor a "//*" comment, when it
// reads "//NAME JOB ..."; none when the text does not begin with a JOB card.
[[nodiscard]] std::optional<std::string> JobCardName(std::string_view jcl);
// The lines with text past column 72, which JES does not read as JCL (columns 73 to 80 are
// the sequence field), runs of neighbours joined as LinesLongerThan joins them.
[[nodiscard]] std::vector<LineRange> LinesWithTextPastColumn72(std::string_view text);
