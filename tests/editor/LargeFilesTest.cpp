// Files at and beyond the sizes the editor is built for go the whole way: load, character
// check, tab expansion, line check, save and the byte comparison of the saved file, each
// step checked against bytes the test works out by its own simple rules.
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "files/FileComparison.h"
#include "settings/AppSettings.h"
#include "tests/support/AllBytes.h"
#include "tests/support/EditorTestSupport.h"
#include "tests/support/TempDir.h"

namespace {
const std::string kTooLarge = "File Too Large. Load Stopped at 5M for safety.\n"
                              "Do you trust Windows that much? I dont!";

std::string Repeated(const std::string& piece, int times)
{
    std::string text;
    text.reserve(piece.size() * static_cast<std::size_t>(times));
    for (int i = 0; i < times; ++i)
        text += piece;
    return text;
}

// Both conversions on: 0xBA becomes "|", every byte that is not TAB, LF, CR or printable
// ASCII becomes "@".
std::string Converted(std::string text)
{
    for (char& c : text) {
        const auto b = static_cast<unsigned char>(c);
        if (b == 0xBA)
            c = '|';
        else if (!(b == '\t' || b == '\n' || b == '\r' || (b >= 0x20 && b <= 0x7E)))
            c = '@';
    }
    return text;
}

// Every TAB becomes the spaces up to the next multiple of 8 columns since the last LF.
std::string Detabbed(const std::string& text)
{
    std::string out;
    out.reserve(text.size() + text.size() / 8);
    long column = 0;
    for (const char c : text) {
        if (c == '\t') {
            const long spaces = 8 - column % 8;
            out.append(static_cast<std::size_t>(spaces), ' ');
            column += spaces;
        } else {
            out += c;
            column = c == '\n' ? 0 : column + 1;
        }
    }
    return out;
}

// What a save writes: the text, and when its last line is not ended, the line end its first
// line has (CR LF where it has none).
std::string EndingInALineEnd(std::string text)
{
    if (!text.empty() && text.back() == '\n')
        return text;
    const std::size_t lf = text.find('\n');
    const bool unix = lf != std::string::npos && (lf == 0 || text[lf - 1] != '\r');
    return text + (unix ? "\n" : "\r\n");
}

std::string ConversionWarning(int nonPrintable, int badPipes)
{
    std::string warning = "Warning:\n";
    if (nonPrintable > 0)
        warning += std::to_string(nonPrintable) + " Non Printable chars Converted to @.\n";
    if (badPipes > 0)
        warning += std::to_string(badPipes) + " MVS Bad Pipe chars Converted to Pipes.\n";
    return warning;
}
} // namespace

TEST(LargeFiles, LoadConvertDetabCheckSaveAndCompareKeepEveryByte)
{
    // 5,120,001 bytes: lines of 100 bytes, one control byte and one bad pipe in the middle.
    std::string overLimit = LinesOfText(5120001, 'q');
    overLimit[2560000] = '\x01';
    overLimit[2560100] = '\xBA';
    // One line of 5,000,000 bytes; each TAB stands at column 7 of 8, so it becomes one space.
    const std::string oneLongLine = Repeated("abcdefg\t", 625000);
    // 1,000,000 empty lines and one with a TAB.
    const std::string emptyLines = Repeated("\r\n", 1000000) + "x\ty\r\n";
    // Every byte value 10,000 times: NUL, lone CRs, TABs at shifting columns and the high half.
    const std::string everyByte = Repeated(AllBytes(), 10000);

    struct Case {
        const char* name;
        std::string file;
        std::vector<std::string> messages; // every box, in order
    } cases[] = {
        // A text loaded only in part is not checked: a receive stops there.
        { "one byte over the load limit", overLimit,
            { kTooLarge, "Line 1 is Longer than 80 Chars!\nContinue?" } },
        { "one line of five million bytes", oneLongLine,
            { "Line 1 is Longer than 80 Chars!\nContinue?" } },
        { "a million empty lines", emptyLines, {} },
        // Per copy: 98 bytes are TAB, LF, CR or printable ASCII, one is 0xBA, 157 are neither.
        { "every byte value", everyByte,
            { ConversionWarning(157 * 10000, 10000),
                "Line 2 is Longer than 80 Chars!\nContinue?" } },
    };
    AppSettings = AppSettingsRecord {};
    AppSettings.ConvertUnprint = 1;
    AppSettings.ConvertPipe = 1;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        WriteFileBytes(dir.file("in.qlt"), c.file);
        MainWindow frame;
        MessageRecorder messages; // answers Yes to the long-line question
        EditorWindow window { frame };

        // The character check as a receive runs it: on the bytes read, before they are shown.
        bool checked = false;
        CharacterCheckCounts found;
        ASSERT_TRUE(window.doc.OnOpenDocument(dir.file("in.qlt"), [&](std::string& text) {
            EXPECT_EQ(text, c.file);
            found = window.view.CheckAndConvertBytes(text);
            checked = true;
        }));
        EXPECT_EQ(checked, !window.doc.IsLoadStopped());
        window.view.TellCharacterCheck(found, false);
        const std::string shown = checked ? Converted(c.file) : c.file;
        ASSERT_EQ(window.control().GetTextLength(), static_cast<long>(c.file.size()));
        ASSERT_EQ(window.Text(), shown);
        const std::string expected = EndingInALineEnd(Detabbed(shown));
        WriteFileBytes(dir.file("expected"), expected);
        ASSERT_NE(window.view.ExpandTabs(), TabExpansionResult::GaveUp);
        ASSERT_EQ(window.Text(), Detabbed(shown));
        ASSERT_EQ(window.view.CheckLineLengths(), LineLengthCheck::GoOn);
        ASSERT_TRUE(window.doc.OnSaveDocument(dir.file("out.qlt")));
        EXPECT_EQ(window.Text(), expected);
        EXPECT_EQ(messages.Texts(), c.messages);
        EXPECT_FALSE(window.doc.IsModified());

        const FileComparison same = CompareFiles(dir.file("out.qlt"), dir.file("expected"));
        EXPECT_EQ(same.outcome, FileComparison::Outcome::Same) << same.error;
        EXPECT_EQ(ReadFileBytes(dir.file("in.qlt")), c.file) << "the source file is untouched";
        // Against the file it came from, the report falls in the block of the first change:
        // at that byte when the blocks have the same length, else where the shorter ended.
        std::size_t firstChange = 0;
        while (firstChange < c.file.size() && c.file[firstChange] == expected[firstChange])
            ++firstChange;
        const auto blockStart
            = static_cast<int>(firstChange / kComparisonBlockSize * kComparisonBlockSize);
        const FileComparison changed = CompareFiles(dir.file("out.qlt"), dir.file("in.qlt"));
        EXPECT_EQ(changed.outcome, FileComparison::Outcome::Differ);
        if (changed.lengthsDiffer) {
            EXPECT_GT(changed.offset, blockStart);
            EXPECT_LE(changed.offset, blockStart + static_cast<int>(kComparisonBlockSize));
        } else {
            EXPECT_EQ(changed.offset, static_cast<int>(firstChange + 1));
        }
    }
}
