#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

#include "files/PrivateFolder.h"
#include "text/Utf8.h"

class ColouredHtml;

// The minimal HTML page the print preview shows: a text file turned into one <pre> block, byte
// for byte, with no character set declared.

namespace HtmlConversion {
// Bytes read from the text file at a time.
constexpr std::size_t ChunkSize = 5000;
} // namespace HtmlConversion

// The page's first line: the title with "<", ">" and "&" escaped as in the body, so that any
// name shows as it is written; a single LF ends the line.
[[nodiscard]] std::string HtmlHeader(std::string_view title);

// Appends a chunk of text to `out`: "<" as "&lt;", ">" as "&gt;", "&" as "&amp;", every other
// byte as it is, so the page shows the text as typed.
void AppendHtmlEscaped(std::string_view chunk, std::string& out);
// The same for a UTF-8 text: each valid sequence of two to four bytes becomes its character
// reference ("&#8364;"), so the page, read a byte a character, shows the character; every
// other byte stays as it is. Gives how many bytes of `chunk` it took: all but a sequence cut
// at the chunk's end, unless `last`.
std::size_t AppendHtmlEscapedUtf8(std::string_view chunk, std::string& out, bool last);

// What making the page came to.
enum class HtmlConversionResult {
    Converted, // the page holds the whole text
    Failed, // it does not (the failure has been told)
};

// Writes the HTML file for the text file: the header, then the escaped text; no closing tags.
// An existing HTML file is truncated. Each failure is told once through `report` ("Open Error"
// naming the file that would not open, "I/O Error" naming the file being read or written).
// Both files are closed whatever the result. In the own folder (the cache folder) neither file
// is opened through a link, and a new page is the user's alone (0600). With `colour`, the text
// is written in its language's colours instead of as it is.
using HtmlConversionReport = std::function<void(const std::string&)>;
[[nodiscard]] HtmlConversionResult ConvertTextFileToHtml(const std::string& textPath,
    const std::string& htmlPath, std::string_view title, const HtmlConversionReport& report,
    FilePlace place = FilePlace::OwnFolder, TextEncoding encoding = TextEncoding::Latin1,
    ColouredHtml* colour = nullptr);
