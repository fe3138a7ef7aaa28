#include "text/CharacterCheck.h"

#include "text/Format.h"
#include "text/TextSizes.h"

namespace {
constexpr unsigned char kBadPipe = 0xBA;
constexpr int kProgressEvery = 100000;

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

CharacterCheckCounts CheckAndConvertText(
    std::string& text, CharacterCheckSettings settings, const CharCheckProgress& progress)
{
    CharacterCheckCounts counts;
    const bool showProgress
        = progress && text.size() > static_cast<std::size_t>(TextSizes::LargeText);
    int examined = 0;
    for (char& byte : text) {
        const ByteClass kind = ClassifyByte(static_cast<unsigned char>(byte));
        if (kind != ByteClass::Accepted) {
            if (kind == ByteClass::BadPipe)
                ++counts.badPipes;
            else
                ++counts.nonPrintable;
            ConvertByte(byte, kind, settings);
        }
        if (showProgress && examined++ % kProgressEvery == 0)
            progress(Format("Char Convert/Check (%d)...", examined));
    }
    return counts;
}

bool ConvertedTextReplaces(CharacterCheckCounts counts, CharacterCheckSettings settings)
{
    const bool found = counts.nonPrintable > 0 || counts.badPipes > 0;
    return found && (settings.convertPipe || settings.convertUnprint);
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
