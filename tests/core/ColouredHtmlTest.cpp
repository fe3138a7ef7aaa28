// The coloured print page: runs of a language's styles in spans of their paper colours, the
// text escaped as on the plain page, and the same page however the chunks cut the lines.
#include <gtest/gtest.h>

#include "core/ColouredHtml.h"

namespace {
std::string Page(Language language, std::string_view text, std::size_t chunk,
    TextEncoding encoding = TextEncoding::Latin1)
{
    ColouredHtml colour(language, encoding);
    std::string out;
    for (std::size_t at = 0; at < text.size(); at += chunk)
        colour.Append(text.substr(at, chunk), out);
    colour.Finish(out);
    return out;
}
} // namespace

TEST(ColouredHtml, StylesBecomeSpansAndPlainTextStaysAsItIs)
{
    const std::string page = Page(Language::Rexx, "say 'a<b' x\r\n/* & */", 1000);
    EXPECT_EQ(page,
        "<span style=\"color:#0046a0\">say</span> <span style=\"color:#a0003c\">'a&lt;b'</span>"
        " x\r\n<span style=\"color:#465f46\">/* &amp; */</span>");
    EXPECT_EQ(Page(Language::Plain, "a<b\r\n", 1000), "a&lt;b\r\n");
}

TEST(ColouredHtml, ChunksCuttingLinesGiveTheSamePage)
{
    const std::string text = "//S1 EXEC PGM=X,\r\n//  PARM='Y'\r\n//IN DD *\r\ndata <\r\n/*";
    const std::string whole = Page(Language::Jcl, text, text.size());
    for (std::size_t chunk : { 1u, 2u, 7u, 16u }) {
        SCOPED_TRACE(chunk);
        EXPECT_EQ(Page(Language::Jcl, text, chunk), whole);
    }
    EXPECT_NE(whole.find("data &lt;\r\n"), std::string::npos); // in-stream data stays plain
    EXPECT_NE(whole.find("font-weight:bold\">//S1</span>"), std::string::npos);
}

TEST(ColouredHtml, AUtf8TextShowsItsCharactersAndKeepsBytesThatAreNot)
{
    // "say 'é€'" then a stray 0xFF: the string's run holds whole characters, the stray byte
    // is escaped as on the plain page.
    const std::string text = "say '\xC3\xA9\xE2\x82\xAC' \xFF";
    const std::string page = Page(Language::Rexx, text, 3, TextEncoding::Utf8);
    EXPECT_NE(page.find(">'&#233;&#8364;'</span>"), std::string::npos) << page;
    EXPECT_EQ(page.substr(page.size() - 2), " \xFF");
}
