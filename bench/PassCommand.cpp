// quillet-pass: one of Quillet's byte passes over a file, as a command of its own, run beside
// the classic tool a user would run instead. It prints the time of the pass itself, on bytes
// already in memory as the editor holds them, as its last line ("pass_ms 1.234"); the file is
// read before and written after that time. Only the standard library and the pure passes are
// linked: no Qt start-up.
//
//   quillet-pass check IN OUT     the character check, converting both kinds, into OUT
//   quillet-pass check-streamed IN OUT  the same read, checked and written block by block
//                                 (the command as a tool of its own, streaming as tr does)
//   quillet-pass detab IN OUT     tab expansion into OUT
//   quillet-pass lines IN         exit status 1 when a line is over 80 characters
//   quillet-pass lines-mapped IN  the same over the file mapped, read as far as the check goes
//                                 (the command as a tool of its own; its time includes the reads)
//   quillet-pass compare A B      exit status 0 when the files are equal
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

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

// A file mapped read-only, for a pass that only reads: its pages are read as the pass reaches
// them, so a pass that stops early (the line check at its first long line, as awk) reads no
// further.
class MappedFile {
public:
    explicit MappedFile(const char* path)
    {
        UniqueFd fd(::open(path, O_RDONLY | O_CLOEXEC));
        struct stat st { };
        if (!fd.IsOpen() || ::fstat(fd.Get(), &st) != 0)
            return;
        m_size = static_cast<std::size_t>(st.st_size);
        m_opened = true;
        if (m_size == 0)
            return;
        m_at = ::mmap(nullptr, m_size, PROT_READ, MAP_PRIVATE, fd.Get(), 0);
        m_opened = m_at != MAP_FAILED;
    }
    ~MappedFile()
    {
        if (m_at != MAP_FAILED)
            ::munmap(m_at, m_size);
    }
    MappedFile(const MappedFile&) = delete;
    MappedFile& operator=(const MappedFile&) = delete;

    bool Opened() const { return m_opened; }
    std::string_view Bytes() const
    {
        return m_at == MAP_FAILED ? std::string_view()
                                  : std::string_view(static_cast<const char*>(m_at), m_size);
    }

private:
    void* m_at = MAP_FAILED;
    std::size_t m_size = 0;
    bool m_opened = false;
};

// The output file, written over in place and cut to its new length at the end: emptying it
// first (O_TRUNC) makes the file system write it out as it is closed (ext4's replace-by-
// truncate guard), which the Unix tools beside it never wait for (their output is emptied
// outside the time, by the shell's redirection).
UniqueFd OpenOutput(const char* path)
{
    return UniqueFd(::open(path, O_WRONLY | O_CREAT | O_CLOEXEC, 0644));
}

bool CutAt(int fd, std::size_t length)
{
    return ::ftruncate(fd, static_cast<off_t>(length)) == 0;
}

bool WriteFile(const char* path, const std::string& bytes)
{
    UniqueFd fd = OpenOutput(path);
    return fd.IsOpen() && WriteAll(fd.Get(), bytes) == 0 && CutAt(fd.Get(), bytes.size());
}

int Fail(const char* what)
{
    std::fprintf(stderr, "quillet-pass: %s: %s\n", what, std::strerror(errno));
    return 2;
}

// The character check as a stream: each block is read, converted and written before the next
// is read, as tr does, so the reads, the pass and the writes overlap in the page cache instead
// of the whole file being held first. The check looks at one byte at a time (no UTF-8 here), so
// block edges change nothing. Prints the time of the passes together.
int CheckStreamed(const char* in, const char* out)
{
    UniqueFd from(::open(in, O_RDONLY | O_CLOEXEC));
    if (!from.IsOpen())
        return Fail(in);
    UniqueFd to = OpenOutput(out);
    if (!to.IsOpen())
        return Fail(out);
    constexpr std::size_t kBlock = 128 * 1024;
    std::string block(kBlock, '\0');
    std::chrono::steady_clock::duration passing {};
    std::size_t written = 0;
    for (;;) {
        std::size_t got = 0;
        block.resize(kBlock);
        if (ReadFull(from.Get(), block.data(), block.size(), got) != 0)
            return Fail(in);
        if (got == 0)
            break;
        block.resize(got);
        const auto start = std::chrono::steady_clock::now();
        (void)CheckAndConvertText(block, { true, true });
        passing += std::chrono::steady_clock::now() - start;
        if (WriteAll(to.Get(), block) != 0)
            return Fail(out);
        written += got;
    }
    if (!CutAt(to.Get(), written))
        return Fail(out);
    std::printf("pass_ms %.4f\n", std::chrono::duration<double, std::milli>(passing).count());
    return 0;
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

} // namespace

int main(int argc, char** argv)
{
    if (argc < 3) {
        std::fprintf(stderr,
            "usage: quillet-pass check|check-streamed|detab|lines|lines-mapped|compare FILE "
            "[FILE]\n");
        return 2;
    }
    const std::string pass = argv[1];
    if (pass == "compare" && argc == 4) {
        const FileComparison result = Timed([&] { return CompareFiles(argv[2], argv[3]); });
        return result.outcome == FileComparison::Outcome::Same ? 0 : 1;
    }
    if (pass == "lines-mapped") {
        const MappedFile file(argv[2]);
        if (!file.Opened())
            return Fail(argv[2]);
        const std::optional<int> line = Timed([&] { return FirstLongLine(file.Bytes()); });
        return line ? 1 : 0;
    }
    if (pass == "check-streamed" && argc == 4)
        return CheckStreamed(argv[2], argv[3]);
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
