// The comparison of two files in blocks, over a file and an edited copy of it held in memory
// files: the same bytes compare equal, otherwise the reported offset follows the block rule
// (first differing byte, or where the shorter block ended), and every report is readable.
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

struct Expected {
    int result = 0;
    bool lengthsDiffer = false;
};

Expected BlockRule(const std::string& a, const std::string& b)
{
    const std::size_t block = kComparisonBlockSize;
    for (std::size_t base = 0;; base += block) {
        const std::size_t na = a.size() > base ? std::min(block, a.size() - base) : 0;
        const std::size_t nb = b.size() > base ? std::min(block, b.size() - base) : 0;
        if (na != nb)
            return { static_cast<int>(std::max<std::size_t>(base + std::min(na, nb), 1)), true };
        if (na == 0)
            return {};
        for (std::size_t i = 0; i < na; ++i)
            if (a[base + i] != b[base + i])
                return { static_cast<int>(base + i + 1), false };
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
    switch (edit % 4) {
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
    default:
        break;
    }

    const MemoryFile sentFile(sent);
    const MemoryFile backFile(back);
    const FileComparison comparison = CompareFiles(sentFile.path(), backFile.path());
    const Expected expected = BlockRule(sent, back);
    FUZZ_CHECK(comparison.error.empty());
    FUZZ_CHECK(comparison.result == expected.result);
    FUZZ_CHECK(comparison.lengthsDiffer == expected.lengthsDiffer);
    FUZZ_CHECK((comparison.result == 0) == (sent == back));
    if (comparison.result == 0)
        return 0;
    FUZZ_CHECK(comparison.sentExcerpt.size() <= 20 && comparison.backExcerpt.size() <= 20);
    for (const std::string* excerpt : { &comparison.sentExcerpt, &comparison.backExcerpt }) {
        const std::string shown = ReadableExcerpt(*excerpt);
        FUZZ_CHECK(shown.size() == excerpt->size());
        for (const char c : shown) {
            const auto b = static_cast<unsigned char>(c);
            FUZZ_CHECK(b >= 0x20 || c == '\n' || c == '\r' || c == '\t');
            FUZZ_CHECK(b != 0x7F);
        }
    }
    FUZZ_CHECK(!ComparisonReport(comparison, 1, 1).empty());
    return 0;
}
