#pragma once

#include <QObject>
#include <vector>

class QsciScintilla;

// Fixed-column help for one editor control: thin guides after chosen columns, drawn by the
// control's own multi-edge lines, and a subtle mark over the part of a line beyond column 80.
// The marks are styling only: they never change the text. Only the lines on screen are marked,
// again after each edit and scroll, so a large text costs no more than a small one.
class ColumnMarks : public QObject {
    Q_OBJECT
public:
    static constexpr int kLongLineIndicator = 8; // the first indicator left to containers
    static constexpr long kMarkedAfterColumn = 80;

    explicit ColumnMarks(QsciScintilla& control);

    // Guides after these columns; none when empty.
    void SetGuides(const std::vector<int>& columns);
    const std::vector<int>& Guides() const { return m_guides; }
    // The guides take a colour between the text's and the background's, so they read on every
    // text style; called again when the style changes.
    void RefreshColours();
    // Marks the lines now on screen.
    void MarkVisibleLines();
    // Marks them once the control has taken the edit in progress whole, before the next paint.
    void MarkSoon();

private:
    void MarkLine(long line);
    // Where the run of marked (unmarked) bytes from position ends; position itself when the
    // byte there is not marked (is marked).
    long MarkedUpTo(long position) const;
    long UnmarkedUpTo(long position) const;
    long ValueAt(long position) const;
    long RunEnd(long position) const;

    QsciScintilla& m_control;
    std::vector<int> m_guides;
    bool m_markPending = false;
};
