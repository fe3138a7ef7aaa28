#pragma once

#include <string>

// The folder steps of start-up that need no window.
namespace StartupFolders {
// The process's current directory, read into a buffer of 500 bytes; empty when it cannot be
// read or does not fit.
[[nodiscard]] std::string WorkingDir();
// The help file beside the start-up directory.
[[nodiscard]] std::string DefaultHelpPath(const std::string& workingDir);
// The help file that comes with the program: beside the program in its build folder, otherwise
// where installing puts it, `helpFolderFromProgram` (relative to the program's folder).
[[nodiscard]] std::string InstalledHelpPath(
    const std::string& programDir, const std::string& helpFolderFromProgram);
// The help path of a start with none stored: the help file beside the start-up directory when
// there is one there. A desktop launcher starts programs in the home folder, so otherwise it is
// the help file that comes with the program.
[[nodiscard]] std::string StartupHelpPath(const std::string& workingDir,
    const std::string& programDir, const std::string& helpFolderFromProgram);
// Creates the folder and any missing parents, each with mode 0700; true when the folder exists
// afterwards (whatever its mode was before).
bool MakePrivateFolder(const std::string& path);
} // namespace StartupFolders
