#include "files/FileComparison.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <functional>
#include <optional>
#include <string_view>
#include <vector>

#include "files/UniqueFd.h"
#include "text/Format.h"

namespace {

// The files are read in pieces of this many blocks, fewer reads for the same bytes, and
// compared and reported block by block, as if read one block at a time.
constexpr std::size_t kBlocksPerRead = 4;
constexpr std::size_t kReadSize = kComparisonBlockSize * kBlocksPerRead;

using Block = std::string_view;

FileComparison FileError(const char* what, int error, const std::string& path)
{
    FileComparison failed;
    failed.outcome = FileComparison::Outcome::FileError;
    failed.error = Format("%s Error (%s) !\nFile: %s", what, std::strerror(error), path.c_str());
    return failed;
}

// The bytes of a block from `reference` - 10 up to `reference` + 10, cut to what was read.
std::string Excerpt(Block block, long read, long reference)
{
    const long from = std::clamp(reference - 10, 0L, read);
    const long to = std::clamp(reference + 10, from, read);
    return std::string(block.data() + from, static_cast<std::size_t>(to - from));
}

// Where a block pair first differs: the offset within the pair, counted from 1, and the point
// each excerpt is taken around. The bytes both blocks hold are compared first, whether or not
// their lengths agree, so a byte changed before a cut is named where it lies; only when they
// are all equal does the pair differ where the shorter block ends.
struct BlockDifference {
    long offset;
    long sentReference;
    long backReference;
};

std::optional<BlockDifference> DifferenceIn(Block sent, long nSent, Block back, long nBack)
{
    const long shared = std::min(nSent, nBack);
    // Equal bytes, the usual case, are told by memcmp, which compares many at a time; only a
    // pair that differs is walked byte by byte to the first difference.
    const bool sameShared = shared == 0
        || std::memcmp(sent.data(), back.data(), static_cast<std::size_t>(shared)) == 0;
    const long k = sameShared
        ? shared
        : std::mismatch(sent.begin(), sent.begin() + shared, back.begin()).first - sent.begin();
    if (k < shared)
        return BlockDifference { k + 1, k + 1, k + 1 };
    if (nSent != nBack)
        return BlockDifference { shared, nSent - 10, nBack - 10 };
    return std::nullopt;
}

std::string HexLine(const std::string& bytes)
{
    std::string hex;
    for (const char byte : bytes)
        hex += Format("%02x ", static_cast<unsigned char>(byte));
    return hex;
}

// The sent side read block by block: from its file, or from the bytes in memory.
using SentReader = std::function<int(char* into, std::size_t size, std::size_t& got)>;

// The block of a piece read that starts at `from`: up to one block of what was read.
Block BlockAt(const std::vector<char>& piece, std::size_t read, std::size_t from)
{
    const std::size_t size = from < read ? std::min(kComparisonBlockSize, read - from) : 0;
    return Block(piece.data() + std::min(from, read), size);
}

FileComparison CompareWithBack(
    const SentReader& readSent, const std::string& sentName, const std::string& backPath)
{
    FileComparison out;
    UniqueFd back(::open(backPath.c_str(), O_RDONLY | O_CLOEXEC));
    if (!back.IsOpen())
        return FileError("Open", errno, backPath);

    // Two pieces for the life of the call, whatever the files' size.
    std::vector<char> sentPiece(kReadSize);
    std::vector<char> backPiece(kReadSize);
    long base = 0;
    std::size_t nSent = 0;
    do {
        std::size_t nBack = 0;
        if (const int error = readSent(sentPiece.data(), sentPiece.size(), nSent))
            return FileError("Read", error, sentName);
        if (const int error = ReadFull(back.Get(), backPiece.data(), backPiece.size(), nBack))
            return FileError("Read", error, backPath);
        // Every block of the piece in turn, and the empty pair at the end of both files.
        const std::size_t longer = std::max(nSent, nBack);
        for (std::size_t from = 0; from == 0 || from < longer; from += kComparisonBlockSize) {
            const Block sentBlock = BlockAt(sentPiece, nSent, from);
            const Block backBlock = BlockAt(backPiece, nBack, from);
            const long sentCount = static_cast<long>(sentBlock.size());
            const long backCount = static_cast<long>(backBlock.size());
            const std::optional<BlockDifference> difference
                = DifferenceIn(sentBlock, sentCount, backBlock, backCount);
            if (!difference) {
                base += sentCount;
                continue;
            }
            // One file empty and the other not differ at their first byte.
            out.outcome = FileComparison::Outcome::Differ;
            out.offset = static_cast<int>(std::max(base + difference->offset, 1L));
            out.lengthsDiffer = sentCount != backCount;
            out.sentRead = base + sentCount;
            out.backRead = base + backCount;
            out.sentExcerpt = Excerpt(sentBlock, sentCount, difference->sentReference);
            out.backExcerpt = Excerpt(backBlock, backCount, difference->backReference);
            return out;
        }
    } while (nSent == kReadSize);
    return out;
}
} // namespace

FileComparison CompareFiles(const std::string& sentPath, const std::string& backPath)
{
    UniqueFd sent(::open(sentPath.c_str(), O_RDONLY | O_CLOEXEC));
    if (!sent.IsOpen())
        return FileError("Open", errno, sentPath);
    return CompareWithBack([fd = sent.Get()](char* into, std::size_t size,
                               std::size_t& got) { return ReadFull(fd, into, size, got); },
        sentPath, backPath);
}

FileComparison CompareBytesWithFile(std::string_view sent, const std::string& backPath)
{
    std::size_t at = 0;
    return CompareWithBack(
        [&](char* into, std::size_t size, std::size_t& got) {
            got = std::min(size, sent.size() - at);
            std::memcpy(into, sent.data() + at, got);
            at += got;
            return 0;
        },
        {}, backPath);
}

std::string ComparisonReport(const FileComparison& c, long line, long column)
{
    std::string report = Format(
        "Files Differ at character offset %d (aprox. Line %ld, Col %ld).", c.offset, line, column);
    report += c.lengthsDiffer
        ? Format("\nFile Lengths differ! (Tx:%ld/Rx:%ld).", c.sentRead, c.backRead)
        : std::string("\nMemcmp failed.");
    report += "\nFile Buffers near the difference:\nTRANSMIT\n";
    report += ReadableExcerpt(c.sentExcerpt) + "\n" + HexLine(c.sentExcerpt);
    report += "\nRECEIVE\n";
    report += ReadableExcerpt(c.backExcerpt) + "\n" + HexLine(c.backExcerpt);
    return report;
}

std::string ReadableExcerpt(const std::string& bytes)
{
    std::string shown = bytes;
    for (char& byte : shown) {
        const auto value = static_cast<unsigned char>(byte);
        if ((value < 0x20 && byte != '\n' && byte != '\r' && byte != '\t') || value == 0x7F)
            byte = '.';
    }
    return shown;
}
