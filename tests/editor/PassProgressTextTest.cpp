// The status texts a large text's passes show as they walk it: the passes report how far they
// are, the window words it, and the pane goes back to its idle text at the end.
#include <algorithm>
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "tests/support/EditorTestSupport.h"
#include "tests/support/MessageRecorder.h"
#include "text/Format.h"
#include "ui/ProgressLog.h"

namespace {
// 1,024,100 bytes: just over the size above which the passes report progress, in lines of 50
// bytes, none too long to send.
constexpr long kLarge = 1024100;
constexpr long kLine = 50;

std::string ShortLines()
{
    std::string text(static_cast<std::size_t>(kLarge), 'x');
    for (long end = kLine; end <= kLarge; end += kLine)
        text.replace(static_cast<std::size_t>(end - 2), 2, "\r\n");
    return text;
}

std::vector<std::string> Every(const char* format, long first, long step, long last)
{
    std::vector<std::string> texts;
    for (long at = first; at <= last; at += step)
        texts.push_back(Format(format, at));
    return texts;
}

// The texts shown after the window's text was read in full ("Done."), that is by the pass.
std::vector<std::string> AfterTheTextWasRead(const std::vector<std::string>& texts)
{
    const auto done = std::find(texts.begin(), texts.end(), "Done.");
    return { done == texts.end() ? texts.begin() : done + 1, texts.end() };
}
} // namespace

TEST(PassProgressText, EachPassOfALargeTextShowsHowFarItHasCome)
{
    MessageRecorder messages;
    EditorWindow window;
    std::string text = ShortLines();
    text[0] = '\t'; // seven more bytes once expanded: 1,024,107
    window.control().SetWindowText(text);

    struct Case {
        const char* pass;
        std::function<void()> run;
        std::vector<std::string> texts;
    } cases[] = {
        { "line lengths", [&] { EXPECT_EQ(window.view.CheckLineLengths(), LineLengthCheck::GoOn); },
            Every("Length Checking Line %ld...", 10000, 10000, kLarge / kLine) },
        { "character check",
            [&] {
                std::string bytes = text;
                (void)window.view.CheckAndConvertBytes(bytes);
            },
            Every("Char Convert/Check (%ld)...", 1, 100000, kLarge) },
        { "tab expansion", [&] { EXPECT_NE(window.view.ExpandTabs(), TabExpansionResult::GaveUp); },
            {} },
    };
    // Blocks of 99,992 bytes: the line reached is the one the block ends in.
    for (long end = 99992; end <= kLarge + 7; end += 99992)
        cases[2].texts.push_back(Format("Detabbing Line %ld...", (end - 7) / kLine + 1));
    cases[2].texts.push_back("Resetting Document Text, wait...");
    // Once a pass is over the pane keeps none of its texts.
    for (Case& c : cases)
        c.texts.push_back("Ready");

    for (const Case& c : cases) {
        SCOPED_TRACE(c.pass);
        ProgressLog::Recorder recorder;
        c.run();
        EXPECT_EQ(AfterTheTextWasRead(recorder.paneTexts), c.texts);
    }
    EXPECT_EQ(messages.Texts(), std::vector<std::string> {});
}
