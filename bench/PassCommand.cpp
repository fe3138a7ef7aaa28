// quillet-pass: one of Quillet's byte passes over a file, as a command of its own, so that it
// can be timed the same way as the classic tool a user would run instead (whole process, file
// in, result out). Only the standard library and the pure passes are linked: no Qt start-up.
//
//   quillet-pass check IN OUT     the character check, converting both kinds, into OUT
//   quillet-pass detab IN OUT     tab expansion into OUT
//   quillet-pass lines IN         the number of the first line over 80 characters, if any
//   quillet-pass compare A B      0 when equal, else the offset of the first difference
#include <cerrno>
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
        const FileComparison result = CompareFiles(argv[2], argv[3]);
        std::printf("%d\n", result.result);
        return result.result == 0 ? 0 : 1;
    }
    std::string text;
    if (!ReadFile(argv[2], text))
        return Fail(argv[2]);
    if (pass == "lines") {
        if (const std::optional<int> line = FirstLongLine(text))
            std::printf("%d\n", *line);
        return 0;
    }
    if (pass == "check" && argc == 4) {
        (void)CheckAndConvertText(text, { true, true });
        return WriteFile(argv[3], text) ? 0 : Fail(argv[3]);
    }
    if (pass == "detab" && argc == 4) {
        const TabExpansion expanded = ExpandTabsInText(text);
        const std::string& out
            = expanded.outcome == TabExpansion::Outcome::Expanded ? expanded.text : text;
        return WriteFile(argv[3], out) ? 0 : Fail(argv[3]);
    }
    std::fprintf(stderr, "quillet-pass: unknown pass or missing file: %s\n", argv[1]);
    return 2;
}
