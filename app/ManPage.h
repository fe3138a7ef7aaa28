#pragma once

#include <string>

// The manual page quillet(1) in roff, made from the same options and texts as --help.
[[nodiscard]] std::string ManPage();
