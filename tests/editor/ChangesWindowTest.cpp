// The line diff behind the changes windows: which lines changed, were added or removed, and
// how it is summed up.
#include <gtest/gtest.h>
#include <string>
#include <utility>
#include <vector>

#include "core/LineDiff.h"

TEST(LineDiff, UnchangedLinesFarFromAChangeAreLeftOutAsGaps)
{
    std::string before;
    for (int i = 1; i <= 20; ++i)
        before += "line " + std::to_string(i) + "\r\n";
    std::string after = before;
    after.replace(after.find("line 10\r\n"), 9, "line ten\r\n");
    const LineDiff diff = DiffLines(before, after);
    using K = DiffRow::Kind;
    std::vector<std::pair<K, std::string>> rows;
    for (const DiffRow& row : diff.rows)
        rows.emplace_back(row.kind, std::string(row.text));
    const std::vector<std::pair<K, std::string>> expected
        = { { K::Gap, "" }, { K::Same, "line 7" }, { K::Same, "line 8" }, { K::Same, "line 9" },
              { K::Removed, "line 10" }, { K::Added, "line ten" }, { K::Same, "line 11" },
              { K::Same, "line 12" }, { K::Same, "line 13" }, { K::Gap, "" } };
    EXPECT_EQ(rows, expected);
    EXPECT_EQ(DiffSummary(diff), "1 line changed");
}

TEST(LineDiff, SummaryNamesWhatChanged)
{
    struct Case {
        const char* before;
        const char* after;
        const char* summary;
    } cases[] = {
        { "a\n", "a\n", "No lines changed" },
        { "a\n", "a\nb\nc\n", "2 lines added" },
        { "a\nb\n", "", "2 lines removed" },
        { "a\nb\nc\nd\n", "A\nB\nC\nd\ne\n", "3 lines changed, 1 added" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.summary);
        EXPECT_EQ(DiffSummary(DiffLines(c.before, c.after)), c.summary);
    }
}

TEST(LineDiff, FiveMegabyteTextWithAFewEditsGivesJustThoseRows)
{
    // Numbered lines of 100 bytes, as a real source's lines differ from one another.
    std::string before;
    for (int line = 1; before.size() < 5'000'000; ++line) {
        const std::string number = std::to_string(line);
        before += number + std::string(98 - number.size(), '.') + "\r\n";
    }
    std::string after = before;
    after[150] = 'y'; // line 2
    const std::size_t middle = 25'000 * 100 + 50; // line 25,001
    after[middle] = 'y';
    const LineDiff diff = DiffLines(before, after);
    EXPECT_EQ(DiffSummary(diff), "2 lines changed");
    std::vector<long> removed;
    for (const DiffRow& row : diff.rows)
        if (row.kind == DiffRow::Kind::Removed)
            removed.push_back(row.oldLine);
    EXPECT_EQ(removed, (std::vector<long> { 2, 25'001 }));
}

TEST(LineDiff, LinesFoundOnOneSideOnlyAreRemovedOrAddedAroundTheSharedOnes)
{
    const LineDiff diff
        = DiffLines("keep\nold1\nold2\nold3\nkeep2\nold4\n", "new1\nkeep\nkeep2\n", 100);
    using K = DiffRow::Kind;
    struct Row {
        K kind;
        long oldLine;
        long newLine;
        std::string text;
        bool operator==(const Row&) const = default;
    };
    std::vector<Row> rows;
    for (const DiffRow& row : diff.rows)
        rows.push_back({ row.kind, row.oldLine, row.newLine, std::string(row.text) });
    const std::vector<Row> expected = { { K::Added, 0, 1, "new1" }, { K::Same, 1, 2, "keep" },
        { K::Removed, 2, 0, "old1" }, { K::Removed, 3, 0, "old2" }, { K::Removed, 4, 0, "old3" },
        { K::Same, 5, 3, "keep2" }, { K::Removed, 6, 0, "old4" } };
    EXPECT_TRUE(rows == expected);
    EXPECT_EQ(DiffSummary(diff), "1 line added, 4 removed");
}

TEST(LineDiff, AFiveMegabyteTextRewrittenWholeIsOneLongChange)
{
    std::string before;
    std::string after;
    long lines = 0;
    for (; before.size() < 5'000'000; ++lines) {
        before += "old " + std::to_string(lines) + std::string(90, '.') + "\r\n";
        after += "new " + std::to_string(lines) + std::string(90, '.') + "\r\n";
    }
    const LineDiff diff = DiffLines(before, after);
    EXPECT_EQ(DiffSummary(diff), std::to_string(lines) + " lines changed");
}
