#pragma once

// The names the program is known by outside its windows, each written here once.
namespace ProgramNames {
// The maker: the settings store's company key, and the folder under the user's configuration,
// cache and data folders that holds the program's own.
inline constexpr const char* Maker = "Harnwell";
// The application title (string 57344): message box captions, the settings file's name (with
// ".conf") and the program's folder under the maker's.
inline constexpr const char* Title = "Quillet v1.7";
} // namespace ProgramNames
