#include "text/TabExpansion.h"

#include <algorithm>
#include <cstring>

#include "text/TextSizes.h"

namespace {
// A block is handed on once it holds this much, leaving room for the widest TAB.
constexpr std::size_t kBlockFull = TextSizes::BlockSize - 8;
constexpr std::size_t kLimit = TextSizes::TextLimit;

const char* Find(const char* from, const char* end, char byte)
{
    const void* found = std::memchr(from, byte, static_cast<std::size_t>(end - from));
    return found ? static_cast<const char*>(found) : end;
}

// The output as it grows, handed on block by block: the limit is checked each time a block is
// about to be added, and a large text reports the line reached.
class ExpandedText {
public:
    ExpandedText(std::string& out, std::size_t inputSize, const TabExpansionProgress& progress)
        : m_out(out)
        , m_progress(progress)
        , m_showProgress(progress && inputSize > static_cast<std::size_t>(TextSizes::LargeText))
    {
        m_out.reserve(inputSize + inputSize / 8);
    }

    // Bytes that are neither TAB nor LF: each adds one, so a block fills exactly at its size.
    bool AddPlain(const char* bytes, std::size_t size)
    {
        while (size > 0) {
            const std::size_t take = std::min(size, kBlockFull - Pending());
            m_out.append(bytes, take);
            bytes += take;
            size -= take;
            if (!HandOnWhenFull())
                return false;
        }
        return true;
    }
    bool AddSpaces(int count)
    {
        m_out.append(static_cast<std::size_t>(count), ' ');
        return HandOnWhenFull();
    }
    bool AddLineFeed()
    {
        m_out += '\n';
        ++m_line;
        return HandOnWhenFull();
    }
    // The last block is added only if the result so far is within the limit.
    bool Finish() { return m_handedOn <= kLimit; }

private:
    std::size_t Pending() const { return m_out.size() - m_handedOn; }
    bool HandOnWhenFull()
    {
        if (Pending() < kBlockFull)
            return true;
        if (m_handedOn > kLimit)
            return false;
        m_handedOn = m_out.size();
        if (m_showProgress)
            m_progress(m_line);
        return true;
    }

    std::string& m_out;
    const TabExpansionProgress& m_progress;
    const bool m_showProgress;
    std::size_t m_handedOn = 0;
    int m_line = 1;
};
// Without TABs the output is the input: the hand-ons fall every full block, so only the line
// they reach is wanted, for the progress.
void ReportBlocksOfUnchangedText(std::string_view text, const TabExpansionProgress& progress)
{
    if (!progress || text.size() <= static_cast<std::size_t>(TextSizes::LargeText))
        return;
    int line = 1;
    for (std::size_t at = 0; at + kBlockFull <= text.size(); at += kBlockFull) {
        line += static_cast<int>(
            std::count(text.begin() + at, text.begin() + at + kBlockFull, '\n'));
        progress(line);
    }
}
} // namespace

TabExpansion ExpandTabsInText(
    std::string_view text, const TabExpansionProgress& progress, TextEncoding encoding)
{
    // Most texts hold no TAB: they are only walked for their progress lines, never copied.
    if (text.find('\t') == std::string_view::npos) {
        ReportBlocksOfUnchangedText(text, progress);
        return { TabExpansion::Outcome::NoTabs, {} };
    }
    TabExpansion result;
    ExpandedText out(result.text, text.size(), progress);
    const char* p = text.data();
    const char* const end = p + text.size();
    const char* lineFeed = Find(p, end, '\n');
    long lineStart = 0; // output offset of the line's first byte, for the column
    // In UTF-8 the column counts characters: each sequence's bytes after its first are taken
    // off. Only the line's own bytes so far are counted, so the walk stays one pass.
    long extraBytes = 0;
    bool tabSeen = false;
    bool fits = true;
    while (fits && p < end) {
        const char* tab = Find(p, lineFeed, '\t');
        if (encoding == TextEncoding::Utf8) {
            const std::string_view plain(p, static_cast<std::size_t>(tab - p));
            extraBytes += static_cast<long>(plain.size() - CharacterCount(plain, encoding));
        }
        fits = out.AddPlain(p, static_cast<std::size_t>(tab - p));
        if (!fits)
            break;
        if (tab != lineFeed) {
            tabSeen = true;
            const long column = static_cast<long>(result.text.size()) - lineStart - extraBytes;
            fits = out.AddSpaces(SpacesToNextTabStop(column));
            p = tab + 1;
        } else if (lineFeed != end) {
            fits = out.AddLineFeed();
            lineStart = static_cast<long>(result.text.size());
            extraBytes = 0;
            p = lineFeed + 1;
            lineFeed = Find(p, end, '\n');
        } else {
            p = end;
        }
    }
    if (fits && !tabSeen)
        return { TabExpansion::Outcome::NoTabs, {} };
    if (!fits || !out.Finish())
        return { TabExpansion::Outcome::TooLarge, {} };
    result.outcome = TabExpansion::Outcome::Expanded;
    return result;
}
