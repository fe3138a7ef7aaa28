#pragma once

#include <string>

// printf-style formatting into a std::string, for the program's fixed message texts with their
// %d / %s placeholders (g++ 12 has no <format>).
[[nodiscard]] std::string Format(const char* format, ...) __attribute__((format(printf, 1, 2)));
