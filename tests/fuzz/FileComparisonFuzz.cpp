// The comparison of two files in blocks, over a file and an edited copy of it held in memory
// files: the same bytes compare equal, otherwise the reported offset is the inputs' first
// differing byte (or the shorter one's end), the excerpts lie around it, and every report is
// readable.
#include <algorithm>
#include <sys/mman.h>
#include <unistd.h>

#include "files/FileComparison.h"
#include "tests/fuzz/FuzzCheck.h"

namespace {
// A file in memory, named through /proc so that CompareFiles opens it as any other path.
class MemoryFile {
public:
    explicit MemoryFile(const std::string& bytes)
        : m_fd(::memfd_create("compare", MFD_CLOEXEC))
    {
        FUZZ_CHECK(m_fd >= 0);
        FUZZ_CHECK(::write(m_fd, bytes.data(), bytes.size()) == static_cast<ssize_t>(bytes.size()));
    }
    ~MemoryFile() { ::close(m_fd); }
    MemoryFile(const MemoryFile&) = delete;
    MemoryFile& operator=(const MemoryFile&) = delete;
    std::string path() const { return "/proc/self/fd/" + std::to_string(m_fd); }

private:
    int m_fd;
};

// The first difference of the two whole inputs, as the comparison must name it: the differing
// byte counted from 1, or, when one input is the other's start, the shorter one's length (1
// when it is empty); 0 when they are the same.
int FirstDifference(const std::string& a, const std::string& b)
{
    if (a == b)
        return 0;
    const std::size_t at = std::mismatch(a.begin(), a.end(), b.begin(), b.end()).first - a.begin();
    if (at < std::min(a.size(), b.size()))
        return static_cast<int>(at + 1);
    return static_cast<int>(std::max<std::size_t>(at, 1));
}

// The excerpt is a piece of the file that holds byte `at`, with at most 9 bytes before it.
bool HoldsTheByte(const std::string& file, const std::string& excerpt, std::size_t at)
{
    for (std::size_t before = 0; before <= std::min<std::size_t>(9, at); ++before) {
        const std::size_t from = at - before;
        if (before < excerpt.size() && file.compare(from, excerpt.size(), excerpt) == 0)
            return true;
    }
    return false;
}

// The excerpt is the last bytes of what was read of the file.
bool EndsWhatWasRead(const std::string& file, const std::string& excerpt, long read)
{
    const auto end = static_cast<std::size_t>(read);
    return end <= file.size() && excerpt.size() <= end
        && file.compare(end - excerpt.size(), excerpt.size(), excerpt) == 0;
}

void CheckExcerpts(
    const FileComparison& comparison, const std::string& sent, const std::string& back)
{
    FUZZ_CHECK(comparison.sentExcerpt.size() <= 20 && comparison.backExcerpt.size() <= 20);
    const auto at = static_cast<std::size_t>(comparison.offset - 1);
    if (at < std::min(sent.size(), back.size()) && sent[at] != back[at]) {
        FUZZ_CHECK(HoldsTheByte(sent, comparison.sentExcerpt, at));
        FUZZ_CHECK(HoldsTheByte(back, comparison.backExcerpt, at));
    } else {
        FUZZ_CHECK(EndsWhatWasRead(sent, comparison.sentExcerpt, comparison.sentRead));
        FUZZ_CHECK(EndsWhatWasRead(back, comparison.backExcerpt, comparison.backRead));
    }
    for (const std::string* excerpt : { &comparison.sentExcerpt, &comparison.backExcerpt }) {
        const std::string shown = ReadableExcerpt(*excerpt);
        FUZZ_CHECK(shown.size() == excerpt->size());
        for (const char c : shown) {
            const auto b = static_cast<unsigned char>(c);
            FUZZ_CHECK(b >= 0x20 || c == '\n' || c == '\r' || c == '\t');
            FUZZ_CHECK(b != 0x7F);
        }
    }
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    FuzzInput input(data, size);
    const int copies = 1 + input.Byte() % 16; // so that the files cross block ends
    const std::uint8_t edit = input.Byte();
    const std::size_t at = std::size_t { input.Byte() } << 8 | input.Byte();
    const char value = static_cast<char>(input.Byte());
    std::string sent;
    const std::string piece = input.Rest();
    for (int i = 0; i < copies; ++i)
        sent += piece;
    std::string back = sent;
    const std::size_t where = sent.empty() ? 0 : (at * 37) % (sent.size() + 1);
    switch (edit % 5) {
    case 1:
        if (where < back.size())
            back[where] = value;
        break;
    case 2:
        back.resize(where);
        break;
    case 3:
        back.insert(where, 1 + edit / 4, value);
        break;
    case 4: // a changed byte and a cut after it, as a host that shortens records
        if (where < back.size())
            back[where] = value;
        back.resize(std::min(back.size(), where + 1 + edit / 4));
        break;
    default:
        break;
    }

    const MemoryFile sentFile(sent);
    const MemoryFile backFile(back);
    const FileComparison comparison = CompareFiles(sentFile.path(), backFile.path());
    FUZZ_CHECK(comparison.error.empty());
    const int firstDifference = FirstDifference(sent, back);
    FUZZ_CHECK(comparison.offset == firstDifference);
    FUZZ_CHECK((comparison.outcome == FileComparison::Outcome::Same) == (firstDifference == 0));
    FUZZ_CHECK(comparison.outcome != FileComparison::Outcome::FileError);
    if (comparison.outcome == FileComparison::Outcome::Same)
        return 0;
    // What was read of each file, and whether that differs in length.
    FUZZ_CHECK(comparison.sentRead <= static_cast<long>(sent.size()));
    FUZZ_CHECK(comparison.backRead <= static_cast<long>(back.size()));
    FUZZ_CHECK(comparison.lengthsDiffer == (comparison.sentRead != comparison.backRead));
    FUZZ_CHECK(!comparison.lengthsDiffer || sent.size() != back.size());
    CheckExcerpts(comparison, sent, back);
    FUZZ_CHECK(!ComparisonReport(comparison, 1, 1).empty());
    return 0;
}
