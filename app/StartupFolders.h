#pragma once

#include <string>

// The folder steps of start-up that need no window.
namespace StartupFolders {
// The process's current directory, read into a buffer of 500 bytes; empty when it cannot be
// read or does not fit.
[[nodiscard]] std::string WorkingDir();
// The help file beside the start-up directory.
[[nodiscard]] std::string DefaultHelpPath(const std::string& workingDir);
// Creates the folder and any missing parents, each with mode 0700; true when the folder exists
// afterwards (whatever its mode was before).
bool MakePrivateFolder(const std::string& path);
} // namespace StartupFolders
