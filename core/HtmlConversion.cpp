#include "core/HtmlConversion.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "core/ColouredHtml.h"
#include "files/PrivateFolder.h"
#include "files/UniqueFd.h"
#include "text/Format.h"

namespace {
std::string OpenError(int error, const std::string& path)
{
    return Format("Open Error (%s) !\nFile: %s", std::strerror(error), path.c_str());
}

std::string IoError(int error, const std::string& path)
{
    return Format("I/O Error (%s) !\nFile: %s", std::strerror(error), path.c_str());
}

UniqueFd OpenText(const std::string& path, FilePlace place)
{
    if (place == FilePlace::OwnFolder)
        return OpenToReadInOwnFolder(path);
    return UniqueFd(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
}

// The page is the user's alone in the own folder, and nothing there is written through a link.
UniqueFd OpenPage(const std::string& path, FilePlace place)
{
    if (place != FilePlace::OwnFolder)
        return UniqueFd(::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666));
    UniqueFd page = OpenToWriteInOwnFolder(path, 0600);
    struct stat status { };
    if (page.IsOpen() && ::fstat(page.Get(), &status) == 0 && S_ISREG(status.st_mode)
        && ::ftruncate(page.Get(), 0) != 0)
        page = UniqueFd();
    return page;
}
} // namespace

std::string HtmlHeader(std::string_view title)
{
    // A remote name is the host's text: as markup it could end the title and make the page.
    std::string header = "<html><title>";
    AppendHtmlEscaped(title, header);
    header += "</title><body><pre>\n";
    return header;
}

void AppendHtmlEscaped(std::string_view chunk, std::string& out)
{
    for (const char byte : chunk) {
        if (byte == '<')
            out += "&lt;";
        else if (byte == '>')
            out += "&gt;";
        else if (byte == '&')
            out += "&amp;";
        else
            out += byte;
    }
}

namespace {
unsigned CodePointOf(std::string_view sequence)
{
    static constexpr unsigned char kLeadMask[] = { 0, 0x7F, 0x1F, 0x0F, 0x07 };
    unsigned code = static_cast<unsigned char>(sequence[0]) & kLeadMask[sequence.size()];
    for (std::size_t i = 1; i < sequence.size(); ++i)
        code = (code << 6) | (static_cast<unsigned char>(sequence[i]) & 0x3F);
    return code;
}

// Whether the bytes from `at` to the end could still begin a valid sequence with more bytes:
// some continuation bytes after them make one.
bool CutSequenceAt(std::string_view chunk, std::size_t at)
{
    const std::string_view rest = chunk.substr(at);
    if (rest.size() >= 4)
        return false;
    for (const char fill : { '\x80', '\x90', '\xA0' }) {
        std::string padded(rest);
        while (padded.size() < 4) {
            padded += fill;
            if (Utf8SequenceLength(padded, 0) == padded.size())
                return true;
        }
    }
    return false;
}
} // namespace

std::size_t AppendHtmlEscapedUtf8(std::string_view chunk, std::string& out, bool last)
{
    std::size_t at = 0;
    while (at < chunk.size()) {
        const auto byte = static_cast<unsigned char>(chunk[at]);
        const std::size_t length = byte < 0x80 ? 1 : Utf8SequenceLength(chunk, at);
        if (length > 1) {
            out += Format("&#%u;", CodePointOf(chunk.substr(at, length)));
            at += length;
            continue;
        }
        if (length == 0 && !last && CutSequenceAt(chunk, at))
            return at;
        AppendHtmlEscaped(chunk.substr(at, 1), out);
        ++at;
    }
    return at;
}

HtmlConversionResult ConvertTextFileToHtml(const std::string& textPath, const std::string& htmlPath,
    std::string_view title, const HtmlConversionReport& report, FilePlace place,
    TextEncoding encoding, ColouredHtml* colour)
{
    UniqueFd text = OpenText(textPath, place);
    if (!text.IsOpen()) {
        report(OpenError(errno, textPath));
        return HtmlConversionResult::Failed;
    }
    UniqueFd html = OpenPage(htmlPath, place);
    if (!html.IsOpen()) {
        report(OpenError(errno, htmlPath));
        return HtmlConversionResult::Failed;
    }
    // Each pass writes what the pass before made (the header first), then converts the next
    // chunk; every byte of every chunk is converted, however many escapes it holds.
    std::string output = HtmlHeader(title);
    // A UTF-8 sequence cut at a chunk's end waits for the rest at the next chunk's start.
    char chunk[HtmlConversion::ChunkSize + 3];
    std::size_t carried = 0;
    std::size_t got = 0;
    do {
        if (const int error = WriteAll(html.Get(), output)) {
            report(IoError(error, htmlPath));
            return HtmlConversionResult::Failed;
        }
        if (const int error
            = ReadFull(text.Get(), chunk + carried, HtmlConversion::ChunkSize, got)) {
            report(IoError(error, textPath));
            return HtmlConversionResult::Failed;
        }
        output.clear();
        if (colour) {
            if (got > 0)
                colour->Append(std::string_view(chunk, got), output);
            else
                colour->Finish(output);
            continue;
        }
        if (encoding == TextEncoding::Latin1) {
            AppendHtmlEscaped(std::string_view(chunk, got), output);
            continue;
        }
        const std::string_view bytes(chunk, carried + got);
        const std::size_t taken = AppendHtmlEscapedUtf8(bytes, output, got == 0);
        carried = bytes.size() - taken;
        std::memmove(chunk, chunk + taken, carried);
    } while (got > 0);
    // A coloured page's last line, held until the text was seen to end.
    if (const int error = output.empty() ? 0 : WriteAll(html.Get(), output)) {
        report(IoError(error, htmlPath));
        return HtmlConversionResult::Failed;
    }
    return HtmlConversionResult::Converted;
}
