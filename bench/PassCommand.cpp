// quillet-pass: one of Quillet's byte passes over a file, as a command of its own, run beside
// the classic tool a user would run instead. It prints the time of the pass itself, on bytes
// already in memory as the editor holds them, as its last line ("pass_ms 1.234"); the file is
// read before and written after that time. Only the standard library and the pure passes are
// linked: no Qt start-up.
//
//   quillet-pass check IN OUT     the character check, converting both kinds, into OUT
//   quillet-pass detab IN OUT     tab expansion into OUT
//   quillet-pass lines IN         exit status 1 when a line is over 80 characters
//   quillet-pass compare A B      exit status 0 when the files are equal
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>

#include "files/FileComparison.h"
#include "files/UniqueFd.h"
#include "text/CharacterCheck.h"
#include "text/LineLengths.h"
#include "text/TabExpansion.h"

namespace {

bool ReadFile(const char* path, std::string& bytes)
{
    UniqueFd fd(::open(path, O_RDONLY | O_CLOEXEC));
    struct stat st { };
    if (!fd.IsOpen() || ::fstat(fd.Get(), &st) != 0)
        return false;
    bytes.resize(static_cast<std::size_t>(st.st_size));
    std::size_t got = 0;
    return ReadFull(fd.Get(), bytes.data(), bytes.size(), got) == 0 && got == bytes.size();
}

bool WriteFile(const char* path, const std::string& bytes)
{
    UniqueFd fd(::open(path, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644));
    return fd.IsOpen() && WriteAll(fd.Get(), bytes) == 0;
}

// Runs the pass and prints how long it took.
template <class Pass> auto Timed(Pass pass)
{
    const auto start = std::chrono::steady_clock::now();
    auto result = pass();
    const auto stop = std::chrono::steady_clock::now();
    std::printf("pass_ms %.4f\n", std::chrono::duration<double, std::milli>(stop - start).count());
    return result;
}

int Fail(const char* what)
{
    std::fprintf(stderr, "quillet-pass: %s: %s\n", what, std::strerror(errno));
    return 2;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 3) {
        std::fprintf(stderr, "usage: quillet-pass check|detab|lines|compare FILE [FILE]\n");
        return 2;
    }
    const std::string pass = argv[1];
    if (pass == "compare" && argc == 4) {
        const FileComparison result = Timed([&] { return CompareFiles(argv[2], argv[3]); });
        return result.outcome == FileComparison::Outcome::Same ? 0 : 1;
    }
    std::string text;
    if (!ReadFile(argv[2], text))
        return Fail(argv[2]);
    if (pass == "lines") {
        const std::optional<int> line = Timed([&] { return FirstLongLine(text); });
        return line ? 1 : 0;
    }
    if (pass == "check" && argc == 4) {
        (void)Timed([&] { return CheckAndConvertText(text, { true, true }); });
        return WriteFile(argv[3], text) ? 0 : Fail(argv[3]);
    }
    if (pass == "detab" && argc == 4) {
        const TabExpansion expanded = Timed([&] { return ExpandTabsInText(text); });
        const std::string& out
            = expanded.outcome == TabExpansion::Outcome::Expanded ? expanded.text : text;
        return WriteFile(argv[3], out) ? 0 : Fail(argv[3]);
    }
    std::fprintf(stderr, "quillet-pass: unknown pass or missing file: %s\n", argv[1]);
    return 2;
}
