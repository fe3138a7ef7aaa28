#pragma once

#include <string>
#include <vector>

// What the program's arguments ask for. Options are read with Qt's command-line parser; file
// names stay the bytes that were typed.
struct CommandLine {
    enum class Action {
        Run, // start, opening `files` (none: one new empty window)
        Help, // print `output` on standard output and end
        Version, // print `output` on standard output and end
        Error, // print `output` on standard error and end as a failed start
    };
    Action action = Action::Run;
    std::string output;
    std::vector<std::string> files;
};

// One option the program takes, as --help and the manual page list it.
struct ProgramOption {
    std::vector<std::string> names; // without dashes: one letter for "-h", more for "--help"
    std::string description;
};

// The options, the files argument and what the program does: the one source of --help and of
// the manual page.
[[nodiscard]] const std::vector<ProgramOption>& ProgramOptions();
inline constexpr const char* kFilesName = "files";
inline constexpr const char* kFilesArgument = "[files...]";
inline constexpr const char* kFilesDescription = "Local files to open, each in its own window.";
[[nodiscard]] std::string ProgramDescription();
// The last line of --help: the options Qt itself takes.
inline constexpr const char* kQtOptionsNote = "Qt's own options (-platform, -style, -display, "
                                              "-geometry, ...) are also taken, as Qt documents "
                                              "them.";

// `arguments` are the program's arguments after its own name. `program` is the name shown in
// the usage line.
[[nodiscard]] CommandLine ParseCommandLine(
    const std::string& program, const std::vector<std::string>& arguments);

// The arguments without Qt's own options (-platform offscreen, -style=fusion, -reverse, ...),
// for reading the program's options before there is an application object, and so before a
// display is needed.
[[nodiscard]] std::vector<std::string> WithoutQtOptions(const std::vector<std::string>& arguments);
