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

HtmlConversionResult ConvertTextFileToHtml(const std::string& textPath, const std::string& htmlPath,
    std::string_view title, const HtmlConversionReport& report, FilePlace place,
    ColouredHtml* colour)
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
    char chunk[HtmlConversion::ChunkSize];
    std::size_t got = 0;
    do {
        if (const int error = WriteAll(html.Get(), output)) {
            report(IoError(error, htmlPath));
            return HtmlConversionResult::Failed;
        }
        if (const int error = ReadFull(text.Get(), chunk, sizeof chunk, got)) {
            report(IoError(error, textPath));
            return HtmlConversionResult::Failed;
        }
        output.clear();
        if (!colour)
            AppendHtmlEscaped(std::string_view(chunk, got), output);
        else if (got > 0)
            colour->Append(std::string_view(chunk, got), output);
        else
            colour->Finish(output);
    } while (got > 0);
    // A coloured page's last line, held until the text was seen to end.
    if (const int error = output.empty() ? 0 : WriteAll(html.Get(), output)) {
        report(IoError(error, htmlPath));
        return HtmlConversionResult::Failed;
    }
    return HtmlConversionResult::Converted;
}
