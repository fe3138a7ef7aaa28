/*
 * Checks the help page that goes with the program, first as text and then in the real help window.
 * The text tests read the file's bytes and hold it to plain ASCII, no outside content, and links
 * and anchors that match in both directions. The window tests load the same file, follow a link,
 * go back with the index command and print to a PDF whose text is searched.
 */
#include <QPushButton>
#include <QScrollBar>
#include <QTextDocument>
#include <gtest/gtest.h>
#include <regex>
#include <set>
#include <string>

#include "tests/support/BrowserTestSupport.h"
#include "tests/support/TempDir.h"
#include "tests/support/WaitFor.h"
#include "ui/HelpWindow.h"
#include "ui/HtmlView.h"

namespace {
const std::string kHelpFile = QUILLET_HELP_FILE;

// Returns the first capture group of each match and not the whole match, so `href="#keys"` yields
// "keys". The pattern must therefore have a group. Duplicates are kept, which the check for
// repeated anchors needs.
std::vector<std::string> Matches(const std::string& text, const std::regex& pattern)
{
    std::vector<std::string> found;
    for (auto it = std::sregex_iterator(text.begin(), text.end(), pattern);
         it != std::sregex_iterator(); ++it)
        found.push_back((*it)[1].str());
    return found;
}

std::string Lower(std::string text)
{
    for (char& c : text)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}
} // namespace

TEST(HelpFile, IsPlainAsciiHtmlWithNothingFromOutside)
{
    const std::string help = ReadFileBytes(kHelpFile);
    ASSERT_FALSE(help.empty());
    for (std::size_t i = 0; i < help.size(); ++i) {
        const auto byte = static_cast<unsigned char>(help[i]);
        // Line feed is the only control character let through, so tabs and carriage returns fail
        // as well.
        ASSERT_TRUE(byte == '\n' || (byte >= 0x20 && byte < 0x7F))
            << "byte " << int(byte) << " at " << i;
    }
    const std::string lower = Lower(help);
    for (const char* banned : { "<script", "javascript:", "src=", "http:", "https:", "<link",
             "<iframe", "<object", "<img", "onclick" }) {
        SCOPED_TRACE(banned);
        EXPECT_EQ(lower.find(banned), std::string::npos);
    }
}

TEST(HelpFile, EveryLinkHasItsAnchorAndEverySectionIsInTheContents)
{
    const std::string help = ReadFileBytes(kHelpFile);
    const std::vector<std::string> links = Matches(help, std::regex("href=\"#([^\"]+)\""));
    const std::vector<std::string> anchors = Matches(help, std::regex("<a name=\"([^\"]+)\">"));
    const std::set<std::string> anchorSet(anchors.begin(), anchors.end());
    EXPECT_EQ(anchorSet.size(), anchors.size()) << "each anchor once";
    const std::set<std::string> linkSet(links.begin(), links.end());
    for (const std::string& link : linkSet) {
        SCOPED_TRACE(link);
        EXPECT_TRUE(anchorSet.count(link));
    }
    for (const std::string& anchor : anchorSet) {
        SCOPED_TRACE(anchor);
        EXPECT_TRUE(linkSet.count(anchor)) << "every section can be reached from a link";
    }
    for (const char* topic : { "receive", "send", "names", "cache", "options", "characters",
             "crosscheck", "keys", "trouble" }) {
        SCOPED_TRACE(topic);
        EXPECT_TRUE(anchorSet.count(topic));
    }
}

TEST(HelpFile, LinksMoveThroughThePageAndIndexBringsTheFirstPageBack)
{
    HelpWindow dialog(kHelpFile);
    dialog.show();
    HtmlView& browser = dialog.Browser();
    ASSERT_NE(browser.Document(), nullptr);
    EXPECT_EQ(browser.documentTitle().toStdString(), "Quillet Help and Overview");
    EXPECT_NE(browser.toPlainText().indexOf(QStringLiteral("Contents")), -1);
    QScrollBar* scroll = browser.verticalScrollBar();
    // Until the page is laid out and proves taller than the view, the scroll bar has no range and
    // the jump below could not move it.
    ASSERT_EVENTUALLY(scroll->maximum() > 0);

    const QUrl page = browser.source();
    browser.setSource(QUrl(page.toString() + QStringLiteral("#trouble")));
    EXPECT_GT(scroll->value(), 0) << "the link scrolls to its section";
    EXPECT_NE(browser.Document(), nullptr);

    dialog.OnIndex();
    EXPECT_EQ(scroll->value(), 0);
    EXPECT_EQ(browser.source(), QUrl::fromLocalFile(QString::fromStdString(kHelpFile)));
    EXPECT_NE(browser.Document(), nullptr);
}

TEST(HelpFile, PrintsFromTheHelpWindowLikeThePreview)
{
    TempDir dir;
    // Set up before the click, so that the print ends up in the PDF file read back below.
    PdfPrinter printer(dir.file("help.pdf"));
    StatusLines status;
    HelpWindow dialog(kHelpFile);
    dialog.show();
    dialog.findChild<QPushButton*>(QStringLiteral("printButton"))->click();
    EXPECT_EQ(status.lines, std::vector<std::string> { "Printing..." });
    const std::string text = PdfText(dir.file("help.pdf"));
    EXPECT_NE(text.find("Quillet - Help and Overview"), std::string::npos) << text;
    EXPECT_NE(text.find("Troubleshooting"), std::string::npos) << text;
}
