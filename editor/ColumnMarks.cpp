#include "editor/ColumnMarks.h"

#include <QTimer>
#include <Qsci/qsciscintilla.h>
#include <algorithm>

namespace {
using Sci = QsciScintillaBase;

unsigned long Channel(long colour, int shift)
{
    return (static_cast<unsigned long>(colour) >> shift) & 0xFF;
}

// Halfway between two 0x00BBGGRR colours.
long Between(long a, long b)
{
    long mixed = 0;
    for (int shift = 0; shift <= 16; shift += 8)
        mixed |= static_cast<long>((Channel(a, shift) + Channel(b, shift)) / 2) << shift;
    return mixed;
}

// Amber reads on the black and the grey backgrounds alike; faint, it hides no character.
constexpr long kLongLineColour = 0x0000A0FF;
constexpr long kLongLineAlpha = 60;
} // namespace

ColumnMarks::ColumnMarks(QsciScintilla& control)
    : QObject(&control)
    , m_control(control)
{
    const auto indicator = static_cast<unsigned long>(kLongLineIndicator);
    m_control.SendScintilla(
        Sci::SCI_INDICSETSTYLE, indicator, static_cast<long>(Sci::INDIC_STRAIGHTBOX));
    m_control.SendScintilla(Sci::SCI_INDICSETFORE, indicator, kLongLineColour);
    m_control.SendScintilla(Sci::SCI_INDICSETALPHA, indicator, kLongLineAlpha);
    m_control.SendScintilla(Sci::SCI_INDICSETOUTLINEALPHA, indicator, kLongLineAlpha);
    m_control.SendScintilla(Sci::SCI_INDICSETUNDER, indicator, 1L);

    connect(
        &m_control, &QsciScintillaBase::SCN_UPDATEUI, this, [this](int) { MarkVisibleLines(); });
    connect(&m_control, &QsciScintillaBase::SCN_MODIFIED, this,
        [this](int, int type, const char*, int, int, int, int, int, int, int) {
            if (type & (Sci::SC_MOD_INSERTTEXT | Sci::SC_MOD_DELETETEXT))
                MarkSoon();
        });
}

void ColumnMarks::SetGuides(const std::vector<int>& columns)
{
    m_guides = columns;
    RefreshColours();
}

void ColumnMarks::RefreshColours()
{
    m_control.SendScintilla(Sci::SCI_MULTIEDGECLEARALL);
    if (m_guides.empty()) {
        m_control.SendScintilla(Sci::SCI_SETEDGEMODE, static_cast<unsigned long>(Sci::EDGE_NONE));
        return;
    }
    const auto style = static_cast<unsigned long>(Sci::STYLE_DEFAULT);
    const long colour = Between(m_control.SendScintilla(Sci::SCI_STYLEGETFORE, style),
        m_control.SendScintilla(Sci::SCI_STYLEGETBACK, style));
    m_control.SendScintilla(Sci::SCI_SETEDGEMODE, static_cast<unsigned long>(Sci::EDGE_MULTILINE));
    for (int column : m_guides)
        m_control.SendScintilla(
            Sci::SCI_MULTIEDGEADDLINE, static_cast<unsigned long>(column), colour);
}

// An edit is marked once the control has taken it whole (it may be one of several in a
// paste or an undo), before the next paint.
void ColumnMarks::MarkSoon()
{
    if (m_markPending)
        return;
    m_markPending = true;
    QTimer::singleShot(0, this, [this] {
        m_markPending = false;
        MarkVisibleLines();
    });
}

void ColumnMarks::MarkVisibleLines()
{
    const long lineCount = m_control.SendScintilla(Sci::SCI_GETLINECOUNT);
    const long firstShown = m_control.SendScintilla(Sci::SCI_GETFIRSTVISIBLELINE);
    const long first = m_control.SendScintilla(
        Sci::SCI_DOCLINEFROMVISIBLE, static_cast<unsigned long>(firstShown));
    // One more than the window holds: a line partly shown at the bottom counts too.
    const long shown = m_control.SendScintilla(Sci::SCI_LINESONSCREEN) + 1;
    const long last = std::min(first + shown, lineCount - 1);
    m_control.SendScintilla(
        Sci::SCI_SETINDICATORCURRENT, static_cast<unsigned long>(kLongLineIndicator));
    for (long line = first; line <= last; ++line)
        MarkLine(line);
}

// A line already marked as it should be is left alone: every change of a mark redraws.
void ColumnMarks::MarkLine(long line)
{
    const auto at = static_cast<unsigned long>(line);
    const long lineStart = m_control.SendScintilla(Sci::SCI_POSITIONFROMLINE, at);
    const long lineEnd = m_control.SendScintilla(Sci::SCI_GETLINEENDPOSITION, at);
    if (lineEnd == lineStart)
        return;
    // Characters, not bytes: in a UTF-8 window a sequence is one column (0: past the end).
    const long after = m_control.SendScintilla(
        Sci::SCI_POSITIONRELATIVE, static_cast<unsigned long>(lineStart), kMarkedAfterColumn);
    const long markFrom = after == 0 ? lineEnd : std::min(after, lineEnd);
    if (UnmarkedUpTo(lineStart) >= markFrom && MarkedUpTo(markFrom) >= lineEnd)
        return;
    m_control.SendScintilla(
        Sci::SCI_INDICATORCLEARRANGE, static_cast<unsigned long>(lineStart), lineEnd - lineStart);
    if (lineEnd > markFrom)
        m_control.SendScintilla(
            Sci::SCI_INDICATORFILLRANGE, static_cast<unsigned long>(markFrom), lineEnd - markFrom);
}

long ColumnMarks::MarkedUpTo(long position) const
{
    return ValueAt(position) != 0 ? RunEnd(position) : position;
}

long ColumnMarks::UnmarkedUpTo(long position) const
{
    return ValueAt(position) == 0 ? RunEnd(position) : position;
}

long ColumnMarks::ValueAt(long position) const
{
    return m_control.SendScintilla(
        Sci::SCI_INDICATORVALUEAT, static_cast<unsigned long>(kLongLineIndicator), position);
}

long ColumnMarks::RunEnd(long position) const
{
    return m_control.SendScintilla(
        Sci::SCI_INDICATOREND, static_cast<unsigned long>(kLongLineIndicator), position);
}
