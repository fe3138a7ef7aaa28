#pragma once

#include <QByteArray>
#include <QPointer>

class ByteEditor;
class QDropEvent;
class QMimeData;
class TextLimitGuard;

// Drag and drop of the editor control, byte for byte: a drag carries the selection's own
// bytes (QScintilla would make them from a C string with NUL bytes turned into spaces), and a
// drop inserts the dropped bytes as they are, line ends and NUL included, as one undoable step.
// A drag within the control moves the selection; Control held copies, as everywhere.
class ByteDragDrop {
public:
    ByteDragDrop(ByteEditor& control, TextLimitGuard& limit);
    ByteDragDrop(const ByteDragDrop&) = delete;
    ByteDragDrop& operator=(const ByteDragDrop&) = delete;

    // The data of a drag QScintilla starts, given the text it made of the selection; text that
    // is not the selection as QScintilla damages it goes as it came.
    [[nodiscard]] QMimeData* DragData(const QByteArray& text);
    void Drop(QDropEvent& event);

private:
    bool IsOwnDrag(const QDropEvent& event) const;
    long PositionOf(const QDropEvent& event) const;

    ByteEditor& m_control;
    TextLimitGuard& m_limit;
    // The data last made for a drag from this control.
    QPointer<QMimeData> m_outgoing;
};
