#pragma once

#include <QClipboard>
#include <QKeySequence>
#include <QList>
#include <Qsci/qsciscintilla.h>
#include <string>
#include <string_view>
#include <vector>

#include "core/TextLimitGuard.h"
#include "editor/ByteDragDrop.h"
#include "editor/WindowKeyHandOff.h"
#include "settings/AppSettings.h"
#include "text/Utf8.h"
#include "ui/StatusSink.h"

class ByteClipboard;
class ColumnMarks;
struct CharFormat;

// The editor control: QScintilla in 8-bit mode, offsets in bytes (CR and LF counted apart),
// line ends kept as they are, one stream selection. It offers the operations the rest of the
// program relies on, under the names the editor has always used; every read goes by ranges,
// so reading never moves the selection, and every write passes lengths, so NUL bytes survive.
class ByteEditor : public QsciScintilla {
    Q_OBJECT
public:
    // Pastes and drops say in `status`'s message pane what they could not take as it came.
    explicit ByteEditor(StatusSink& status = NoStatusSink(), QWidget* parent = nullptr);
    ~ByteEditor() override;
    ByteEditor(const ByteEditor&) = delete;
    ByteEditor& operator=(const ByteEditor&) = delete;

    StatusSink& Status() const { return m_status; }

    // Bytes in the whole text; 0 when empty.
    long GetTextLength() const;

    // Start and end offsets; equal for a caret without selection.
    void GetSel(long& start, long& end) const;
    // An end of -1 means the end of the text. The caret goes to the end offset.
    void SetSel(long start, long end);

    std::string GetSelText() const;
    // The bytes from start to end (clipped to the text).
    std::string GetTextRange(long start, long end) const;
    // Replaces the whole text, as one undoable step; afterwards the control holds exactly
    // these bytes and the caret is at the start. An identical text is left alone, so it
    // neither marks the document modified nor moves the caret.
    void SetWindowText(std::string_view text);
    // Gives the control a freshly loaded text: no undo history before or of it, caret at the
    // start. Nothing is recorded for undo on the way, which a whole file would double.
    void LoadText(std::string_view text);

    // Lines counted from 0; the count is at least 1.
    int GetLineCount() const;
    int GetFirstVisibleLine() const;
    // The line holding an offset (-1: the line of the caret).
    int LineFromChar(long offset) const;
    // The offset at which a line begins (-1: the caret's line); -1 beyond the last line.
    long LineIndex(int line = -1) const;
    // Scrolls by lines (negative upwards) and columns, stopping at the ends of the text.
    void LineScroll(int lines, int chars = 0);

    // Inserts the clipboard's text at the caret, byte for byte (line ends as they are),
    // replacing the selection, as one undoable step. Characters beyond Latin-1 become "?";
    // gives back how many did, for the caller to tell.
    [[nodiscard]] int InsertClipboard();
    // The same, and the message pane says how many characters became "?".
    void Paste();
    void paste() override { Paste(); }
    // Copy puts the selected bytes on the clipboard whole, NUL bytes included; cut removes
    // exactly those bytes.
    void copy() override;
    void cut() override;

    // The one format of the whole text, existing text included.
    void SetDefaultCharFormat(const CharFormat& format);
    // The colour of the window behind the text (0x00BBGGRR).
    void SetBackgroundColor(BgrColour colour);

    // Typing and pasting stop at this many bytes (0: no limit). Text set by the program is
    // never cut.
    void LimitText(long limit) { m_limit.SetLimit(limit); }
    long GetLimitText() const { return m_limit.Limit(); }

    void SetWordWrap(bool wrap);

    // How the control shows the bytes: Latin-1 (one byte a character, the default) or UTF-8,
    // where a valid sequence shows as its character, any other byte as a labelled blob, and
    // typing and pasting insert UTF-8. Switching never changes a byte. A column is a
    // character either way. (Lexers and other column counters ask Encoding().)
    void SetEncoding(TextEncoding encoding);
    [[nodiscard]] TextEncoding Encoding() const { return m_encoding; }

    // Thin guides after these columns (none when empty); whatever the guides, the part of a
    // line beyond column 80 is marked faintly.
    void SetColumnGuides(const std::vector<int>& columns);
    const std::vector<int>& ColumnGuides() const;
    // Markers for CR, LF, TAB and spaces.
    void SetWhitespaceVisible(bool visible);
    bool IsWhitespaceVisible();

    // Typing replaces the character after the caret instead of inserting before it.
    void SetOverwrite(bool overwrite);
    bool IsOverwrite() const;

    // The control's own handling of a key press, for a view that acts on keys before or
    // after the control does.
    void HandleKey(QKeyEvent* event) { keyPressEvent(event); }

    // Leaves these keys to the window's shortcuts. Such a key that no shortcut takes does
    // nothing in the control.
    void LeaveKeysToWindow(const QList<QKeySequence>& keys);

    // Where the user stands in the text: the selection and the first line shown.
    struct ViewPlace {
        long selectionStart = 0;
        long selectionEnd = 0;
        int firstVisibleLine = 0;
    };
    ViewPlace Place() const;
    void RestorePlace(const ViewPlace& place);

    bool CanUndo() const;
    bool CanPaste() const;
    void EmptyUndoBuffer();
    // Marks the current text as the saved one.
    void SetSavePoint();

signals:
    // The text moved away from, or back to, the state last marked saved.
    void savePointChanged(bool reached);
    // The user asked for the context menu (right button, menu key). The control shows none of
    // its own: the commands of the window's route make it.
    void contextMenuRequested(const QPoint& globalPosition);
    // SetEncoding switched how the bytes are shown.
    void encodingChanged();
    // A left button press has been handled (the caret stands where it put it).
    void leftButtonPressed();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void inputMethodEvent(QInputMethodEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    QByteArray fromMimeData(const QMimeData* source, bool& rectangular) const override;
    QMimeData* toMimeData(const QByteArray& text, bool rectangular) const override;

private:
    void TypeLineEndsOf(std::string_view text);
    int PasteFrom(QClipboard::Mode mode);
    void HideDropCaret();
    void OnModified(int position, int type, const char* text, int length);

    StatusSink& m_status;
    TextEncoding m_encoding = TextEncoding::Latin1;
    TextLimitGuard m_limit;
    WindowKeyHandOff m_windowKeys;
    ByteClipboard* m_clipboard;
    ColumnMarks* m_columnMarks;
    // QScintilla asks for drag data through a const function.
    mutable ByteDragDrop m_dragDrop;
};
