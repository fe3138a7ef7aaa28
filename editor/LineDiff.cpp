/*
 * Turns two texts into a list of rows to show, with counts of changed, added and removed lines.
 * DiffLines splits both texts, AllRows lines them up as rows, OrderAndCount sorts and counts each
 * run of changes in place, and WithContext drops the unchanged rows far from a change. DiffSummary
 * words the counts. The split lines are views into the caller's texts, so those must outlive the
 * work.
 */
#include "editor/LineDiff.h"

#include <algorithm>
#include <dtl/dtl.hpp>

std::vector<std::string_view> SplitLinesKeepingEnds(std::string_view text)
{
    std::vector<std::string_view> lines;
    std::size_t start = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        // "\r\n" is one ending, so the index steps onto its second character; a lone '\r' or '\n'
        // ends a line as well.
        if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n')
            ++i;
        else if (text[i] != '\r' && text[i] != '\n')
            continue;
        lines.push_back(text.substr(start, i + 1 - start));
        start = i + 1;
    }
    // A last line without an ending still counts, but "a\n" gives one line, not an empty second
    // one, and an empty text gives none.
    if (start < text.size())
        lines.push_back(text.substr(start));
    return lines;
}

namespace {
using Lines = std::vector<std::string_view>;
using Kind = DiffRow::Kind;

DiffRow RowOf(Kind kind, long oldLine, long newLine, std::string_view line)
{
    // "\r\n" is tested first because such a line also ends with '\n'. "a\r\n" becomes the text "a"
    // and the ending "\r\n".
    std::size_t endLength = 0;
    if (line.ends_with("\r\n"))
        endLength = 2;
    else if (line.ends_with('\r') || line.ends_with('\n'))
        endLength = 1;
    return { kind, oldLine, newLine, line.substr(0, line.size() - endLength),
        line.substr(line.size() - endLength) };
}

// Every line of both texts in order: the common head and tail are taken as they are, so only
// the part between them goes through the diff, which keeps a few edits in a large text fast.
std::vector<DiffRow> AllRows(const Lines& before, const Lines& after)
{
    std::size_t head = 0;
    while (head < before.size() && head < after.size() && before[head] == after[head])
        ++head;
    // The tail stops where the head ends, so no line is taken twice: with "a", "a" before and "a"
    // after, the head is 1 and the tail 0.
    std::size_t tail = 0;
    while (tail < before.size() - head && tail < after.size() - head
        && before[before.size() - 1 - tail] == after[after.size() - 1 - tail])
        ++tail;

    std::vector<DiffRow> rows;
    for (std::size_t i = 0; i < head; ++i)
        rows.push_back(RowOf(Kind::Same, long(i + 1), long(i + 1), before[i]));
    const Lines middleBefore(before.begin() + long(head), before.end() - long(tail));
    const Lines middleAfter(after.begin() + long(head), after.end() - long(tail));
    dtl::Diff<std::string_view, Lines> diff(middleBefore, middleAfter);
    diff.compose();
    for (const auto& [line, info] : diff.getSes().getSequence()) {
        const long oldLine = info.beforeIdx > 0 ? long(head) + long(info.beforeIdx) : 0;
        const long newLine = info.afterIdx > 0 ? long(head) + long(info.afterIdx) : 0;
        const Kind kind = info.type == dtl::SES_ADD ? Kind::Added
            : info.type == dtl::SES_DELETE          ? Kind::Removed
                                                    : Kind::Same;
        rows.push_back(RowOf(
            kind, kind == Kind::Added ? 0 : oldLine, kind == Kind::Removed ? 0 : newLine, line));
    }
    // Counts down so that the rows come in text order. With 5 lines before, 7 after and a tail of
    // 2, the rows are numbered 4/6 and 5/7.
    for (std::size_t i = tail; i > 0; --i) {
        const std::size_t b = before.size() - i;
        const std::size_t a = after.size() - i;
        rows.push_back(RowOf(Kind::Same, long(b + 1), long(a + 1), before[b]));
    }
    return rows;
}

// Puts the removed lines of each change before its added ones and counts the change.
void OrderAndCount(std::vector<DiffRow>& rows, LineDiff& diff)
{
    auto start = rows.begin();
    while (start != rows.end()) {
        if (start->kind == Kind::Same) {
            ++start;
            continue;
        }
        auto end = std::find_if(
            start, rows.end(), [](const DiffRow& r) { return r.kind == Kind::Same; });
        // Stable, so the removed lines and the added lines each stay in the order of their text.
        auto split = std::stable_partition(
            start, end, [](const DiffRow& r) { return r.kind == Kind::Removed; });
        const long removed = split - start;
        const long added = end - split;
        // A removed line and an added one together make a changed line: 3 removed and 1 added
        // count as 1 changed and 2 removed.
        const long paired = std::min(removed, added);
        diff.changed += paired;
        diff.removed += removed - paired;
        diff.added += added - paired;
        start = end;
    }
}

// Keeps the changes and up to `context` unchanged rows either side of each.
std::vector<DiffRow> WithContext(const std::vector<DiffRow>& rows, int context)
{
    std::vector<bool> keep(rows.size(), false);
    for (std::size_t i = 0; i < rows.size(); ++i) {
        if (rows[i].kind == Kind::Same)
            continue;
        // The index is unsigned, so the subtraction would wrap near the start; the test stops it
        // at 0. With a context of 3, row 5 keeps rows 2 to 8.
        const std::size_t from = i > std::size_t(context) ? i - std::size_t(context) : 0;
        const std::size_t to = std::min(rows.size(), i + std::size_t(context) + 1);
        std::fill(keep.begin() + long(from), keep.begin() + long(to), true);
    }
    std::vector<DiffRow> kept;
    bool skipped = false;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        if (!keep[i]) {
            skipped = true;
            continue;
        }
        if (skipped)
            kept.push_back({ Kind::Gap, 0, 0, {}, {} });
        skipped = false;
        kept.push_back(rows[i]);
    }
    // Rows dropped after the last change get a gap too, but without a single change the result
    // stays empty.
    if (skipped && !kept.empty())
        kept.push_back({ Kind::Gap, 0, 0, {}, {} });
    return kept;
}
} // namespace

LineDiff DiffLines(std::string_view before, std::string_view after, int context)
{
    LineDiff diff;
    std::vector<DiffRow> rows
        = AllRows(SplitLinesKeepingEnds(before), SplitLinesKeepingEnds(after));
    // Must run before WithContext: a Gap row is not Same, so it would be counted as an added line.
    OrderAndCount(rows, diff);
    diff.rows = WithContext(rows, context);
    return diff;
}

std::string DiffSummary(const LineDiff& diff)
{
    struct Part {
        long count;
        const char* what;
    } parts[]
        = { { diff.changed, "changed" }, { diff.added, "added" }, { diff.removed, "removed" } };
    std::string summary;
    for (const Part& part : parts) {
        if (part.count == 0)
            continue;
        // The word "line" stands in the first part alone: 2 changed and 1 added give "2 lines
        // changed, 1 added".
        summary += summary.empty()
            ? std::to_string(part.count) + (part.count == 1 ? " line " : " lines ") + part.what
            : ", " + std::to_string(part.count) + " " + part.what;
    }
    return summary.empty() ? "No lines changed" : summary;
}
