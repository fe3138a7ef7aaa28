#pragma once

#include <optional>
#include <string>
#include <string_view>

// A whole file read in one go, and a file checked against bytes held in memory. Both read in
// large blocks: a text of several megabytes costs a few system calls, not one per byte.

// Every byte of the file, or none when it cannot be opened or read.
[[nodiscard]] std::optional<std::string> ReadWholeFile(const std::string& path);

// Whether the file holds exactly these bytes, no more and no fewer; none when it cannot be
// opened or read.
[[nodiscard]] std::optional<bool> FileHoldsExactly(const std::string& path, std::string_view bytes);
