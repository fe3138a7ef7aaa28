#include "editor/TextFinder.h"

#include "editor/CRichEditCtrl.h"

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
        found = Search(options, from, length);
        if (found < 0 && from > 0)
            found = Search(options, 0, length);
    } else {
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
    return Search(options, start, end) == start
        && m_control.SendScintilla(QsciScintillaBase::SCI_GETTARGETEND) == end;
}

bool TextFinder::ReplaceAndFindNext(const FindOptions& options)
{
    if (options.findWhat.empty())
        return false;
    if (SelectionMatches(options)) {
        // The target is the selection: replace it and leave the caret after the new text.
        m_control.SendScintilla(QsciScintillaBase::SCI_REPLACETARGET,
            static_cast<uintptr_t>(options.replaceWith.size()), options.replaceWith.data());
        const long after = m_control.SendScintilla(QsciScintillaBase::SCI_GETTARGETEND);
        m_control.SetSel(after, after);
    }
    FindOptions forward = options;
    forward.down = true;
    return FindNext(forward);
}

int TextFinder::ReplaceAll(const FindOptions& options)
{
    if (options.findWhat.empty())
        return 0;
    int replaced = 0;
    long from = 0;
    m_control.SendScintilla(QsciScintillaBase::SCI_BEGINUNDOACTION);
    while (Search(options, from, m_control.GetTextLength()) >= 0) {
        m_control.SendScintilla(QsciScintillaBase::SCI_REPLACETARGET,
            static_cast<uintptr_t>(options.replaceWith.size()), options.replaceWith.data());
        from = m_control.SendScintilla(QsciScintillaBase::SCI_GETTARGETEND);
        ++replaced;
    }
    m_control.SendScintilla(QsciScintillaBase::SCI_ENDUNDOACTION);
    if (replaced > 0)
        m_control.SetSel(from, from);
    return replaced;
}
