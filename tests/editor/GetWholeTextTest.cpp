/*
 * Checks that reading the whole text from the editor control gives it byte for byte, replaces what
 * the string held and leaves anchor and caret alone. A text above 1,024,000 characters also writes
 * progress lines, one for each 100,000 characters and one for the end; at exactly that length
 * nothing is written.
 */
#include <gtest/gtest.h>

#include "editor/GetWholeText.h"
#include "tests/support/EditorTestSupport.h"
#include "text/Format.h"

TEST(GetWholeText, ReturnsEveryByteAndLeavesSelectionAndCaret)
{
    EditorWindow window;
    std::string bytes;
    // 768 bytes: every byte value three times, and long enough for the selection at 700.
    for (int round = 0; round < 3; ++round)
        for (int i = 0; i < 256; ++i)
            bytes += static_cast<char>(i);
    window.control().SetWindowText(bytes);
    window.control().SetSel(700, 300); // caret before the anchor
    std::string text = "stale";
    ASSERT_TRUE(GetWholeText(text, window.control(), window.view.Status()));
    EXPECT_EQ(text, bytes);
    EXPECT_EQ(window.control().SendScintilla(QsciScintillaBase::SCI_GETANCHOR), 700);
    EXPECT_EQ(window.control().SendScintilla(QsciScintillaBase::SCI_GETCURRENTPOS), 300);
}

TEST(GetWholeText, EmptyTextGivesEmptyString)
{
    EditorWindow window;
    std::string text = "stale";
    ASSERT_TRUE(GetWholeText(text, window.control(), window.view.Status()));
    EXPECT_EQ(text, "");
}

TEST(GetWholeText, WritesProgressOnlyAboveTheLargeTextSize)
{
    // One character apart, on either side of the limit. The last progress line gives the true
    // length, 1024001, not the next multiple of 100,000.
    struct Case {
        long length;
        std::vector<std::string> lines;
    } cases[] = {
        { 1024000, {} },
        { 1024001,
            { "Accessing Document Text (100000 chars), wait...",
                "Accessing Document Text (200000 chars), wait...",
                "Accessing Document Text (300000 chars), wait...",
                "Accessing Document Text (400000 chars), wait...",
                "Accessing Document Text (500000 chars), wait...",
                "Accessing Document Text (600000 chars), wait...",
                "Accessing Document Text (700000 chars), wait...",
                "Accessing Document Text (800000 chars), wait...",
                "Accessing Document Text (900000 chars), wait...",
                "Accessing Document Text (1000000 chars), wait...",
                "Accessing Document Text (1024001 chars), wait...", "Done." } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.length);
        MainWindow frame;
        EditorWindow window { frame };
        std::string bytes = LinesOfText(c.length);
        // A read that stopped at a NUL would come back with 12,345 bytes.
        bytes[12345] = '\0';
        window.control().SetWindowText(bytes);
        // Created after the text is set, so only lines written by the read are compared.
        StatusRecorder status;
        std::string text;
        ASSERT_TRUE(GetWholeText(text, window.control(), window.view.Status()));
        EXPECT_EQ(text, bytes);
        EXPECT_EQ(status.texts, c.lines);
        if (!c.lines.empty()) {
            EXPECT_EQ(frame.StatusText(), "Done.") << "the lines reach the frame's message pane";
        }
    }
}
