/*
 * Tests the conversion of a text file into an HTML page: a header with the escaped title, then the
 * escaped text, with no closing tags. Most tests write a text into a temporary folder, run the
 * conversion through one helper that collects its error reports, and compare the page byte for
 * byte. The others call the header and UTF-8 escaping functions directly. Sizes around the read
 * chunk get special care, because an escape or a UTF-8 sequence can fall on the border between two
 * reads.
 */
#include <cerrno>
#include <cstring>
#include <dirent.h>
#include <gtest/gtest.h>
#include <optional>
#include <string>
#include <sys/stat.h>
#include <vector>

#include "core/HtmlConversion.h"
#include "tests/support/AllBytes.h"
#include "tests/support/TempDir.h"

namespace {
const std::string kHeaderStart = "<html><title>";
const std::string kHeaderEnd = "</title><body><pre>\n";

// The body as the page must hold it, by the one rule written out here: "<" and ">" become
// four bytes each, "&" five, every other byte stays.
std::string EscapedByHand(const std::string& text)
{
    std::string body;
    for (const char c : text)
        body += c == '<' ? std::string("&lt;")
            : c == '>'   ? std::string("&gt;")
            : c == '&'   ? std::string("&amp;")
                         : std::string(1, c);
    return body;
}

int OpenDescriptors()
{
    // The count takes in the "." and ".." entries and the descriptor opendir itself uses. These
    // are the same on every call, so only the difference between two counts means anything.
    int count = 0;
    if (DIR* dir = opendir("/proc/self/fd")) {
        while (readdir(dir))
            ++count;
        closedir(dir);
    }
    return count;
}

// Holds the outcome next to every report made on the way, so a test can check that a success
// reported nothing and a failure reported exactly once.
struct Conversion {
    std::optional<HtmlConversionResult> result;
    std::vector<std::string> reports;
};

Conversion Convert(
    const std::string& textPath, const std::string& htmlPath, const std::string& title = "TITLE")
{
    Conversion conversion;
    conversion.result = ConvertTextFileToHtml(textPath, htmlPath, title,
        [&](const std::string& text) { conversion.reports.push_back(text); });
    return conversion;
}
} // namespace

TEST(HtmlConversion, HeaderHoldsTheTitleEscapedAndEndsInOneLineFeed)
{
    // An ampersand is escaped even where it already starts an escape, so "AT&amp;T" turns into
    // "AT&amp;amp;T" and is displayed as it was given. The title holding closing tags shows that a
    // title cannot end its element early.
    struct Case {
        std::string title;
        std::string header;
    } cases[] = {
        { "", "<html><title></title><body><pre>\n" },
        { "'SYS1.PARMLIB(IEASYS00)'",
            "<html><title>'SYS1.PARMLIB(IEASYS00)'</title><body><pre>\n" },
        { "a<b>&c", "<html><title>a&lt;b&gt;&amp;c</title><body><pre>\n" },
        { "x</title></head><body><h1>APPROVED</h1><!--",
            "<html><title>x&lt;/title&gt;&lt;/head&gt;&lt;body&gt;&lt;h1&gt;APPROVED&lt;/h1&gt;"
            "&lt;!--</title><body><pre>\n" },
        { "AT&amp;T", "<html><title>AT&amp;amp;T</title><body><pre>\n" },
        { std::string("x\xBA\xFF", 3), std::string("<html><title>x\xBA\xFF</title><body><pre>\n") },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        EXPECT_EQ(HtmlHeader(c.title), c.header);
    }
}

TEST(HtmlConversion, TextFileBecomesHeaderAndEscapedBodyWithoutClosingTags)
{
    // Texts with a NUL are built with an explicit length, as `std::string("a\0b")` would stop
    // after the "a". Line ends are expected back unchanged, whether CR LF, a lone CR or a lone LF.
    struct Case {
        const char* name;
        std::string text;
        std::string body;
    } cases[] = {
        { "empty text", "", "" },
        { "angle brackets and ampersands escaped", "if a<b && c>d\r\n",
            "if a&lt;b &amp;&amp; c&gt;d\r\n" },
        { "an escape already in the text shows as typed", "AT&amp;T &lt;tag&gt;\r\n",
            "AT&amp;amp;T &amp;lt;tag&amp;gt;\r\n" },
        { "quotes, tabs and lone line ends", "\"q\"\t'x'\rone\ntwo", "\"q\"\t'x'\rone\ntwo" },
        { "MVS bad pipe and high bytes", std::string("a\xBA b\x80\xFF\r\n", 8),
            std::string("a\xBA b\x80\xFF\r\n", 8) },
        { "NUL copied like any byte", std::string("a\0b", 3), std::string("a\0b", 3) },
        { "ends without a line end", "last line <", "last line &lt;" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        WriteFileBytes(dir.file("PrintTemp"), c.text);
        const Conversion conversion
            = Convert(dir.file("PrintTemp"), dir.file("PrintTemp.html"), "MY.TITLE");
        EXPECT_EQ(conversion.result, HtmlConversionResult::Converted);
        EXPECT_TRUE(conversion.reports.empty());
        EXPECT_EQ(ReadFileBytes(dir.file("PrintTemp.html")),
            kHeaderStart + "MY.TITLE" + kHeaderEnd + c.body);
    }
}

TEST(HtmlConversion, EveryByteValueIsCopiedOrEscaped)
{
    TempDir dir;
    const std::string text = AllBytes();
    WriteFileBytes(dir.file("t"), text);
    ASSERT_EQ(
        Convert(dir.file("t"), dir.file("t.html"), "").result, HtmlConversionResult::Converted);
    // With an empty title the two halves of the header stand directly next to each other.
    EXPECT_EQ(ReadFileBytes(dir.file("t.html")), kHeaderStart + kHeaderEnd + EscapedByHand(text));
}

// Chunks are read 5000 bytes at a time; a chunk dense in escapes is converted whole, and no
// byte is lost or doubled where chunks meet.
TEST(HtmlConversion, ChunksFullOfEscapesAreConvertedWhole)
{
    struct Case {
        const char* name;
        std::string text;
    } cases[] = {
        { "one chunk of 5000 '<'", std::string(5000, '<') },
        { "a chunk of '>' and a byte more", std::string(5001, '>') },
        { "three chunks of mixed escapes",
            [] {
                std::string t;
                // 15001 bytes make three full chunks and one byte over. As 5000 is a multiple of
                // 4, every chunk starts with "<", and so does the lone last byte.
                for (int i = 0; i < 15001; ++i)
                    t += "<>&x"[i % 4];
                return t;
            }() },
        { "one byte short of a chunk", std::string(4999, 'a') + "<" },
    };
    // The sizes lie on both sides of the border: 5000 bytes fill one chunk exactly, 5001 leave a
    // single byte for the next, and 4999 letters plus "<" put an escape on a chunk's last byte.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        WriteFileBytes(dir.file("t"), c.text);
        ASSERT_EQ(Convert(dir.file("t"), dir.file("t.html"), "T").result,
            HtmlConversionResult::Converted);
        const std::string html = ReadFileBytes(dir.file("t.html"));
        EXPECT_EQ(html, kHeaderStart + "T" + kHeaderEnd + EscapedByHand(c.text));
    }
    TempDir dir;
    WriteFileBytes(dir.file("t"), std::string(5000, '<'));
    ASSERT_EQ(
        Convert(dir.file("t"), dir.file("t.html"), "").result, HtmlConversionResult::Converted);
    EXPECT_EQ(
        ReadFileBytes(dir.file("t.html")).size(), kHeaderStart.size() + kHeaderEnd.size() + 20000u)
        << "5000 escapes of four bytes each";
}

TEST(HtmlConversion, ExistingPageIsReplacedWhole)
{
    TempDir dir;
    // The old page is far longer than the new one, so a file that was overwritten but not cut
    // short would still end in "z".
    WriteFileBytes(dir.file("t.html"), std::string(50000, 'z'));
    WriteFileBytes(dir.file("t"), "new\r\n");
    ASSERT_EQ(
        Convert(dir.file("t"), dir.file("t.html"), "N").result, HtmlConversionResult::Converted);
    EXPECT_EQ(ReadFileBytes(dir.file("t.html")), kHeaderStart + "N" + kHeaderEnd + "new\r\n");
}

TEST(HtmlConversion, FailuresNameTheFileAndReasonOnceAndCloseBothFiles)
{
    TempDir dir;
    WriteFileBytes(dir.file("text"), "some text\r\n");
    mkdir(dir.file("folder").c_str(), 0700);
    // The two kinds of message depend on which step fails. Linux lets a directory be opened for
    // reading and fails the read with EISDIR, giving an I/O error, but refuses to open it for
    // writing, giving an open error. /dev/full opens normally and answers every write with ENOSPC.
    struct Case {
        const char* name;
        std::string textPath;
        std::string htmlPath;
        std::string report;
    } cases[] = {
        { "text file missing", dir.file("missing"), dir.file("out.html"),
            std::string("Open Error (") + std::strerror(ENOENT)
                + ") !\nFile: " + dir.file("missing") },
        { "page cannot be created", dir.file("text"), dir.file("folder"),
            std::string("Open Error (") + std::strerror(EISDIR)
                + ") !\nFile: " + dir.file("folder") },
        { "page cannot be written", dir.file("text"), "/dev/full",
            std::string("I/O Error (") + std::strerror(ENOSPC) + ") !\nFile: /dev/full" },
        { "text cannot be read", dir.file("folder"), dir.file("out2.html"),
            std::string("I/O Error (") + std::strerror(EISDIR)
                + ") !\nFile: " + dir.file("folder") },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const int before = OpenDescriptors();
        const Conversion conversion = Convert(c.textPath, c.htmlPath);
        EXPECT_EQ(conversion.result, HtmlConversionResult::Failed);
        EXPECT_EQ(conversion.reports, std::vector<std::string> { c.report });
        EXPECT_EQ(OpenDescriptors(), before) << "both files are closed";
    }
    // The text is opened before the page is created, so a missing text leaves no page behind.
    EXPECT_FALSE(FileExists(dir.file("out.html"))) << "no page without a text to make it from";
    EXPECT_EQ(ReadFileBytes(dir.file("out2.html")), kHeaderStart + "TITLE" + kHeaderEnd)
        << "the page holds what was written before the read failed";
}

TEST(HtmlConversion, InUtf8ValidSequencesBecomeCharacterReferencesAndOtherBytesStay)
{
    // `taken` is the number of bytes used up; the caller must offer the rest again with the next
    // chunk. For "ab" followed by E2 82 with more to come it is 2, because the third byte is still
    // missing, but at the end of the text all 4 are taken. E2 82 AC is code point 20AC hex,
    // written in decimal as 8364. C0 cannot start a valid sequence, so waiting for more would gain
    // nothing.
    struct Case {
        const char* why;
        std::string chunk;
        bool last;
        std::string html;
        std::size_t taken;
    } cases[] = {
        { "accent and euro sign", "caf\xC3\xA9 \xE2\x82\xAC", true, "caf&#233; &#8364;", 9 },
        { "four bytes", "\xF0\x9F\x98\x80", true, "&#128512;", 4 },
        { "markup is still escaped", "<\xC3\xA9>&", true, "&lt;&#233;&gt;&amp;", 5 },
        { "a stray byte stays a byte", "a\xFF\xBA", true, "a\xFF\xBA", 3 },
        { "a sequence cut at the chunk's end waits", "ab\xE2\x82", false, "ab", 2 },
        { "a lead byte of E0 alone waits too", "ab\xE0", false, "ab", 2 },
        { "at the text's end a cut sequence stays bytes", "ab\xE2\x82", true, "ab\xE2\x82", 4 },
        { "bytes that can begin nothing do not wait", "ab\xC0", false, "ab\xC0", 3 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        std::string out;
        EXPECT_EQ(AppendHtmlEscapedUtf8(c.chunk, out, c.last), c.taken);
        EXPECT_EQ(out, c.html);
    }
}

TEST(HtmlConversion, AUtf8SequenceAcrossTwoChunksIsOneCharacter)
{
    TempDir dir;
    // The euro sign's three bytes start two bytes before the first chunk ends.
    const std::string text
        = std::string(HtmlConversion::ChunkSize - 2, 'x') + "\xE2\x82\xAC" + "y\xFF";
    WriteFileBytes(dir.file("t"), text);
    std::vector<std::string> reports;
    // UTF-8 has to be asked for through the last argument; the other conversions in these tests
    // leave it out and expect high bytes to be copied as they are.
    ASSERT_EQ(ConvertTextFileToHtml(
                  dir.file("t"), dir.file("t.html"), "",
                  [&](const std::string& r) { reports.push_back(r); }, FilePlace::OwnFolder,
                  TextEncoding::Utf8),
        HtmlConversionResult::Converted);
    EXPECT_EQ(ReadFileBytes(dir.file("t.html")),
        kHeaderStart + kHeaderEnd + std::string(HtmlConversion::ChunkSize - 2, 'x')
            + "&#8364;y\xFF");
    EXPECT_TRUE(reports.empty());
}
