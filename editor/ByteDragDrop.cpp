/*
 * Carries out both ends of a drag: DragData supplies the selection's bytes when one starts, and
 * Drop inserts what arrives. Drop settles everything that can refuse the event before it edits:
 * the target position, move or copy, and how many bytes fit the limit. Only then does it delete,
 * insert and select within one undo group. The data object remembered by DragData lets IsOwnDrag
 * recognise a drag coming back to the same control, which is what makes a move possible.
 */
#include "editor/ByteDragDrop.h"

#include <QApplication>
#include <QDropEvent>
#include <QMimeData>
#include <string_view>

#include "core/TextLimitGuard.h"
#include "editor/ByteClipboard.h"
#include "editor/ByteEditor.h"

ByteDragDrop::ByteDragDrop(ByteEditor& control, TextLimitGuard& limit)
    : m_control(control)
    , m_limit(limit)
{ }

QMimeData* ByteDragDrop::DragData(const QByteArray& text)
{
    const std::string selected = m_control.GetSelText();
    QByteArray bytes(selected.data(), static_cast<qsizetype>(selected.size()));
    QByteArray damaged = bytes;
    // Repeats the damage on a copy for comparison: a selection of "a", NUL, "b" becomes "a b", and
    // if that equals `text`, the undamaged bytes go out instead.
    damaged.replace('\0', ' ');
    QMimeData* mime
        = ByteClipboard::MimeDataOf(damaged == text ? bytes : text, m_control.Encoding());
    m_outgoing = mime;
    return mime;
}

bool ByteDragDrop::IsOwnDrag(const QDropEvent& event) const
{
    // The platform names the drag's source; the data's identity ties a drop to this
    // control's selection even where it does not.
    const QObject* source = event.source();
    // The pointer clears itself when the data object is deleted; testing it first keeps an event
    // without data from matching a cleared pointer.
    return source == &m_control || source == m_control.viewport()
        || (m_outgoing && event.mimeData() == m_outgoing.data());
}

long ByteDragDrop::PositionOf(const QDropEvent& event) const
{
    const QPoint at = event.position().toPoint();
    return m_control.SendScintilla(QsciScintillaBase::SCI_POSITIONFROMPOINT,
        static_cast<unsigned long>(at.x()), static_cast<long>(at.y()));
}

void ByteDragDrop::Drop(QDropEvent& event)
{
    const QMimeData* mime = event.mimeData();
    if (m_control.isReadOnly() || !mime || !mime->hasText()) {
        event.ignore();
        return;
    }
    IncomingBytes incoming = ByteClipboard::BytesOf(*mime, m_control.Encoding());
    QByteArray& bytes = incoming.bytes;
    long position = PositionOf(event);

    const bool moving = IsOwnDrag(event) && (event.possibleActions() & Qt::MoveAction)
        && !(event.modifiers() & Qt::ControlModifier);
    long start = 0;
    long end = 0;
    if (moving) {
        m_control.GetSel(start, end);
        // Both comparisons are strict, so a drop exactly at either edge of the selection goes
        // ahead and puts the text back where it was.
        if (start < position && position < end) {
            event.ignore(); // into the dragged text itself: nothing to do
            return;
        }
    }

    // For a move, end - start is the length about to be deleted; otherwise both are still 0 and
    // nothing is replaced.
    const std::size_t fit = m_limit.BytesThatFit(
        std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())),
        m_control.GetTextLength(), end - start);
    if (fit < static_cast<std::size_t>(bytes.size())) {
        QApplication::beep();
        // A cut move would lose the rest, and so would a source that deletes what it thinks
        // was moved: a move is refused whole, a drop from elsewhere becomes a copy.
        if (moving || !(event.possibleActions() & Qt::CopyAction)) {
            event.ignore();
            return;
        }
        bytes.truncate(static_cast<qsizetype>(fit));
        event.setDropAction(Qt::CopyAction);
    } else if (moving) {
        event.setDropAction(Qt::MoveAction);
    } else if (IsOwnDrag(event)) {
        event.setDropAction(Qt::CopyAction);
    } else {
        event.setDropAction(event.proposedAction());
    }
    if (bytes.isEmpty()) {
        event.ignore();
        return;
    }

    TextLimitGuard::UserInput input(m_limit);
    m_control.SendScintilla(QsciScintillaBase::SCI_BEGINUNDOACTION);
    if (moving) {
        m_control.SendScintilla(
            QsciScintillaBase::SCI_DELETERANGE, static_cast<unsigned long>(start), end - start);
        // The deletion shifts what follows it: moving 2 to 5 to position 9 removes 3 bytes, so the
        // insertion goes to 6. A position before the selection stays.
        if (end <= position)
            position -= end - start;
    }
    // SCI_ADDTEXT inserts at the caret, so the caret must stand at the drop position first.
    m_control.SendScintilla(
        QsciScintillaBase::SCI_SETEMPTYSELECTION, static_cast<unsigned long>(position));
    m_control.SendScintilla(
        QsciScintillaBase::SCI_ADDTEXT, static_cast<uintptr_t>(bytes.size()), bytes.constData());
    m_control.SendScintilla(QsciScintillaBase::SCI_ENDUNDOACTION);
    m_control.SendScintilla(QsciScintillaBase::SCI_SETSEL, static_cast<unsigned long>(position),
        position + bytes.size());
    m_control.SendScintilla(QsciScintillaBase::SCI_SCROLLCARET);
    event.accept();
    // Counts against the size after any cut, so a "?" that was truncated away is not reported.
    ReportCharactersBeyondLatin1(
        m_control.Status(), "Dropped", incoming.ReplacedWithin(bytes.size()));
}
