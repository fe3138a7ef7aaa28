#include "text/CharacterCheck.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "text/Format.h"
#include "text/TextSizes.h"
#include "text/Utf8.h"

namespace {
constexpr unsigned char kBadPipe = 0xBA;
constexpr std::size_t kProgressEvery = 100000;

// What a byte of a class becomes; `byte` is left alone when no conversion applies.
void ConvertByte(char& byte, ByteClass kind, CharacterCheckSettings settings)
{
    if (kind == ByteClass::BadPipe && settings.convertPipe)
        byte = '|';
    else if (settings.convertUnprint)
        byte = '@';
}
} // namespace

ByteClass ClassifyByte(unsigned char byte)
{
    if (byte == '\t' || byte == '\n' || byte == '\r' || (byte >= 0x20 && byte <= 0x7E))
        return ByteClass::Accepted;
    if (byte == kBadPipe)
        return ByteClass::BadPipe;
    return ByteClass::NonPrintable;
}

namespace {
using Chunk = unsigned char __attribute__((vector_size(16)));
constexpr std::size_t kChunk = sizeof(Chunk);

Chunk Splat(unsigned char byte)
{
    return Chunk {} + byte;
}

// Lanes of a mask are 0x00 or 0xFF. Plain integer steps rather than a population count, which
// the baseline x86-64 instruction set lacks (it would be a library call per chunk).
bool AllLanes(Chunk mask)
{
    std::uint64_t lanes[2];
    std::memcpy(lanes, &mask, kChunk);
    return (lanes[0] & lanes[1]) == ~std::uint64_t { 0 };
}

int CountLanes(Chunk mask)
{
    constexpr std::uint64_t kOnes = 0x0101010101010101;
    std::uint64_t lanes[2];
    std::memcpy(lanes, &mask, kChunk);
    // Each byte 0 or 1, summed into the top byte by the multiplication.
    return static_cast<int>(
        (((lanes[0] & kOnes) * kOnes) >> 56) + (((lanes[1] & kOnes) * kOnes) >> 56));
}

// Classifies, counts and converts 16 bytes at once, without a branch per byte: a received
// text may hold a control byte on every line, where a branch per byte would mispredict.
void CheckChunk(char* p, CharacterCheckSettings settings, CharacterCheckCounts& counts)
{
    Chunk v;
    std::memcpy(&v, p, kChunk);
    const Chunk accepted
        = (Chunk)((v - 0x20) < 0x5F) | (Chunk)(v == '\t') | (Chunk)(v == '\n') | (Chunk)(v == '\r');
    if (AllLanes(accepted))
        return; // most chunks of a source text
    const Chunk pipe = (Chunk)(v == 0xBA);
    const Chunk odd = ~accepted;
    counts.badPipes += CountLanes(pipe);
    counts.nonPrintable += CountLanes(odd & ~pipe);
    if (settings.convertUnprint)
        v = (odd & Splat('@')) | (~odd & v);
    if (settings.convertPipe)
        v = (pipe & Splat('|')) | (~pipe & v);
    std::memcpy(p, &v, kChunk);
}

void CheckByte(char& byte, CharacterCheckSettings settings, CharacterCheckCounts& counts)
{
    const ByteClass kind = ClassifyByte(static_cast<unsigned char>(byte));
    if (kind == ByteClass::Accepted)
        return;
    if (kind == ByteClass::BadPipe)
        ++counts.badPipes;
    else
        ++counts.nonPrintable;
    ConvertByte(byte, kind, settings);
}

// The UTF-8 walk from `at` to at least `to`: chunks of plain ASCII at once, then byte by byte
// past the valid sequences. A sequence across `to` is taken whole; gives where it stopped.
std::size_t CheckUtf8Bytes(std::string& text, std::size_t at, std::size_t to,
    CharacterCheckSettings settings, CharacterCheckCounts& counts)
{
    const std::string_view view(text);
    while (at < to) {
        if (at + kChunk <= to) {
            Chunk v;
            std::memcpy(&v, text.data() + at, kChunk);
            if (AllLanes((Chunk)((v - 0x20) < 0x5F))) {
                at += kChunk;
                continue;
            }
        }
        const std::size_t length = Utf8SequenceLength(view, at);
        if (length > 1) {
            at += length;
            continue;
        }
        CheckByte(text[at], settings, counts);
        ++at;
    }
    return at;
}

void CheckBytes(
    char* begin, char* end, CharacterCheckSettings settings, CharacterCheckCounts& counts)
{
    char* p = begin;
    for (; p + kChunk <= end; p += kChunk)
        CheckChunk(p, settings, counts);
    for (; p < end; ++p)
        CheckByte(*p, settings, counts);
}
} // namespace

CharacterCheckCounts CheckAndConvertText(
    std::string& text, CharacterCheckSettings settings, const CharCheckProgress& progress)
{
    CharacterCheckCounts counts;
    const bool showProgress
        = progress && text.size() > static_cast<std::size_t>(TextSizes::LargeText);
    char* const begin = text.data();
    const std::size_t size = text.size();
    // One progress report per block of bytes, naming the block's first byte (counted from 1).
    const std::size_t block = showProgress ? kProgressEvery : std::max<std::size_t>(size, 1);
    for (std::size_t at = 0; at < size;) {
        if (showProgress)
            progress(static_cast<long>(at + 1));
        const std::size_t to = std::min(size, at + block);
        if (settings.utf8) {
            at = CheckUtf8Bytes(text, at, to, settings, counts);
            continue;
        }
        CheckBytes(begin + at, begin + to, settings, counts);
        at = to;
    }
    return counts;
}

bool ConversionChangedBytes(CharacterCheckCounts counts, CharacterCheckSettings settings)
{
    return (settings.convertUnprint && (counts.nonPrintable > 0 || counts.badPipes > 0))
        || (settings.convertPipe && counts.badPipes > 0);
}

std::string CharacterCheckWarning(CharacterCheckCounts counts, CharacterCheckSettings settings)
{
    if (counts.nonPrintable == 0 && counts.badPipes == 0)
        return "";
    std::string text = "Warning:\n";
    if (counts.nonPrintable > 0)
        text += settings.convertUnprint
            ? Format("%d Non Printable chars Converted to @.\n", counts.nonPrintable)
            : Format("%d Non Printable chars Detected.\n", counts.nonPrintable);
    if (counts.badPipes > 0) {
        if (settings.convertPipe)
            text += Format("%d MVS Bad Pipe chars Converted to Pipes.\n", counts.badPipes);
        else if (settings.convertUnprint)
            text += Format("%d MVS Bad Pipe chars Converted to @.\n", counts.badPipes);
        else
            text += Format("%d MVS Bad Pipe chars Detected.\n", counts.badPipes);
    }
    return text;
}
