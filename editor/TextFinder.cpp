/*
 * Finds and replaces through Scintilla's target, a range the control keeps apart from the
 * selection. Search sets it and leaves a match there, where SelectTarget, SelectionMatches and the
 * replacing methods read it, so another search in between would spoil it. FindNext and
 * ReplaceAndFindNext work from the selection, ReplaceAll from the start of the text. Both
 * replacing methods ask PassesLimit before they touch the text.
 */
#include "editor/TextFinder.h"

#include "editor/ByteEditor.h"

#include <string>
#include <utility>
#include <vector>

long TextFinder::Search(const FindOptions& options, long from, long to)
{
    const int flags = (options.matchCase ? QsciScintillaBase::SCFIND_MATCHCASE : 0)
        | (options.wholeWord ? QsciScintillaBase::SCFIND_WHOLEWORD : 0);
    m_control.SendScintilla(
        QsciScintillaBase::SCI_SETSEARCHFLAGS, static_cast<unsigned long>(flags));
    m_control.SendScintilla(
        QsciScintillaBase::SCI_SETTARGETRANGE, static_cast<unsigned long>(from), to);
    return m_control.SendScintilla(QsciScintillaBase::SCI_SEARCHINTARGET,
        static_cast<uintptr_t>(options.findWhat.size()), options.findWhat.data());
}

void TextFinder::SelectTarget()
{
    const long start = m_control.SendScintilla(QsciScintillaBase::SCI_GETTARGETSTART);
    const long end = m_control.SendScintilla(QsciScintillaBase::SCI_GETTARGETEND);
    m_control.SetSel(start, end);
}

bool TextFinder::FindNext(const FindOptions& options)
{
    if (options.findWhat.empty())
        return false;
    const long length = m_control.GetTextLength();
    long start = 0;
    long end = 0;
    m_control.GetSel(start, end);
    long found = -1;
    if (options.down) {
        // One past the start, so a selected match is passed over but an overlapping one is not.
        const long from = start != end ? start + 1 : start;
        // With "aa" selected at 0 in "aaa", the search starts at 1 and finds the match from 1 to
        // 3.
        found = Search(options, from, length);
        // The second search covers the whole text, so a sole match that is already selected is
        // found again. From 0 the first search has covered it all.
        if (found < 0 && from > 0)
            found = Search(options, 0, length);
    } else {
        // Going up, a match has to end at or before the selection's start, so the selected one is
        // passed over until the search wraps.
        found = Search(options, start, 0);
        if (found < 0 && start < length)
            found = Search(options, length, 0);
    }
    if (found < 0)
        return false;
    SelectTarget();
    return true;
}

bool TextFinder::SelectionMatches(const FindOptions& options)
{
    long start = 0;
    long end = 0;
    m_control.GetSel(start, end);
    if (start == end)
        return false;
    // Both ends must agree: when "cat" is sought without whole words, a selected "cats" matches at
    // its start but ends one byte later, so it is not replaced.
    return Search(options, start, end) == start
        && m_control.SendScintilla(QsciScintillaBase::SCI_GETTARGETEND) == end;
}

bool TextFinder::PassesLimit(long newLength)
{
    // A limit of 0 or less counts as no limit.
    const long limit = m_control.GetLimitText();
    if (limit <= 0 || newLength <= limit)
        return false;
    m_refusedLength = newLength;
    return true;
}

bool TextFinder::ReplaceAndFindNext(const FindOptions& options)
{
    if (options.findWhat.empty())
        return false;
    if (SelectionMatches(options)) {
        // The length after the replacement: a text of 100 bytes with a match of 3 and a
        // replacement of 5 gives 102.
        const long newLength = m_control.GetTextLength()
            - (m_control.SendScintilla(QsciScintillaBase::SCI_GETTARGETEND)
                - m_control.SendScintilla(QsciScintillaBase::SCI_GETTARGETSTART))
            + static_cast<long>(options.replaceWith.size());
        if (PassesLimit(newLength))
            return false;
        // The target is the selection: replace it and leave the caret after the new text.
        m_control.SendScintilla(QsciScintillaBase::SCI_REPLACETARGET,
            static_cast<uintptr_t>(options.replaceWith.size()), options.replaceWith.data());
        // The target now spans the new text. With the caret at its end, the next search starts
        // behind it and does not at once match inside the replacement.
        const long after = m_control.SendScintilla(QsciScintillaBase::SCI_GETTARGETEND);
        m_control.SetSel(after, after);
    }
    FindOptions forward = options;
    forward.down = true;
    return FindNext(forward);
}

std::optional<int> TextFinder::ReplaceAll(const FindOptions& options)
{
    if (options.findWhat.empty())
        return 0;
    // Each replacement in the control costs time in proportion to the whole text, so the
    // matches are found first and the new text between the first and the last goes in as one
    // replacement: a large text is done in moments, not in minutes.
    const long length = m_control.GetTextLength();
    std::vector<std::pair<long, long>> matches;
    // Each search starts at the end of the last match, so matches do not overlap: "aa" is found
    // once in "aaa". The sought text is not empty, so the offset moves on each time and the loop
    // ends.
    for (long from = 0; Search(options, from, length) >= 0;) {
        const long end = m_control.SendScintilla(QsciScintillaBase::SCI_GETTARGETEND);
        matches.emplace_back(m_control.SendScintilla(QsciScintillaBase::SCI_GETTARGETSTART), end);
        from = end;
    }
    if (matches.empty())
        return 0;
    const long first = matches.front().first;
    const long last = matches.back().second;
    const std::string before = m_control.GetTextRange(first, last);
    std::string after;
    after.reserve(before.size());
    long copied = first;
    for (const auto& [start, end] : matches) {
        // Offsets into `before` are relative to the first match. Replacing "a" by "bb" in "xaya"
        // gives matches 1-2 and 3-4, `before` is "aya" and `after` becomes "bbybb"; the new length
        // is 4 - 3 + 5 = 6.
        after.append(before, static_cast<std::size_t>(copied - first),
            static_cast<std::size_t>(start - copied));
        after += options.replaceWith;
        copied = end;
    }
    if (PassesLimit(length - (last - first) + static_cast<long>(after.size())))
        return std::nullopt;
    // The searches have moved the target, so it is set anew to span the first match to the last.
    m_control.SendScintilla(
        QsciScintillaBase::SCI_SETTARGETRANGE, static_cast<unsigned long>(first), last);
    m_control.SendScintilla(
        QsciScintillaBase::SCI_REPLACETARGET, static_cast<uintptr_t>(after.size()), after.data());
    const long caret = first + static_cast<long>(after.size());
    m_control.SetSel(caret, caret);
    return static_cast<int>(matches.size());
}
