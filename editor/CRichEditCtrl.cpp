#include "editor/CRichEditCtrl.h"

#include <QApplication>
#include <QDropEvent>
#include <QKeyEvent>
#include <QMimeData>
#include <Qsci/qscicommandset.h>
#include <algorithm>
#include <cstring>
#include <functional>

#include "editor/CharFormat.h"
#include "ui/TextStyleCommands.h"

namespace {
// QScintilla marks a rectangular selection on the clipboard with this format.
const QString RectangularMime = QStringLiteral("text/x-qscintilla-rectangular");

QMimeData* MimeDataOf(const QByteArray& text, bool rectangular)
{
    auto* mime = new QMimeData;
    mime->setText(QString::fromLatin1(text));
    if (rectangular)
        mime->setData(RectangularMime, QByteArray());
    return mime;
}
} // namespace

CRichEditCtrl::CRichEditCtrl(QWidget* parent)
    : QsciScintilla(parent)
{
    setUtf8(false); // code page 0: one byte is one character
    SendScintilla(SCI_SETEOLMODE, SC_EOL_CRLF); // what Enter types
    // Pasted and dropped text keeps its line ends; mixed ones are never converted.
    SendScintilla(SCI_SETPASTECONVERTENDINGS, 0UL);
    SendScintilla(SCI_SETWRAPMODE, SC_WRAP_NONE);
    SendScintilla(SCI_SETSCROLLWIDTHTRACKING, 1UL);
    for (unsigned long margin = 0; margin < 5; ++margin)
        SendScintilla(SCI_SETMARGINWIDTHN, margin, 0L);
    const long mask = SendScintilla(SCI_GETMODEVENTMASK);
    SendScintilla(SCI_SETMODEVENTMASK, static_cast<unsigned long>(mask | SC_MOD_INSERTCHECK));

    connect(this, &QsciScintillaBase::SCN_SAVEPOINTLEFT, this,
        [this] { emit savePointChanged(false); });
    connect(this, &QsciScintillaBase::SCN_SAVEPOINTREACHED, this,
        [this] { emit savePointChanged(true); });
    connect(this, &QsciScintillaBase::SCN_MODIFIED, this,
        [this](int position, int type, const char* text, int length) {
            OnModified(position, type, text, length);
        });
}

long CRichEditCtrl::GetTextLength() const
{
    return SendScintilla(SCI_GETLENGTH);
}

void CRichEditCtrl::GetSel(long& start, long& end) const
{
    start = SendScintilla(SCI_GETSELECTIONSTART);
    end = SendScintilla(SCI_GETSELECTIONEND);
}

void CRichEditCtrl::SetSel(long start, long end)
{
    if (end == -1)
        end = GetTextLength();
    SendScintilla(SCI_SETSEL, static_cast<unsigned long>(start), end);
}

void CRichEditCtrl::HideSelection(bool hide)
{
    SendScintilla(SCI_HIDESELECTION, hide ? 1UL : 0UL);
}

std::string CRichEditCtrl::GetSelText() const
{
    long start = 0;
    long end = 0;
    GetSel(start, end);
    return GetTextRange(start, end);
}

std::string CRichEditCtrl::GetTextRange(long start, long end) const
{
    const long length = GetTextLength();
    start = std::clamp(start, 0L, length);
    end = std::clamp(end, start, length);
    // The control writes a terminating NUL after the range.
    std::string bytes(static_cast<std::size_t>(end - start) + 1, '\0');
    const long copied = SendScintilla(SCI_GETTEXTRANGE, start, end, bytes.data());
    bytes.resize(static_cast<std::size_t>(std::max(copied, 0L)));
    return bytes;
}

void CRichEditCtrl::SetWindowText(std::string_view text)
{
    if (static_cast<std::size_t>(GetTextLength()) == text.size()) {
        const auto* current
            = static_cast<const char*>(SendScintillaPtrResult(SCI_GETCHARACTERPOINTER));
        if (text.empty() || std::memcmp(current, text.data(), text.size()) == 0)
            return;
    }
    SendScintilla(SCI_BEGINUNDOACTION);
    SendScintilla(SCI_CLEARALL);
    // SCI_ADDTEXT takes a length, so a NUL does not end the text.
    SendScintilla(SCI_ADDTEXT, static_cast<uintptr_t>(text.size()), text.data());
    SendScintilla(SCI_ENDUNDOACTION);
    SendScintilla(SCI_GOTOPOS, 0UL);
}

int CRichEditCtrl::GetLineCount() const
{
    return static_cast<int>(SendScintilla(SCI_GETLINECOUNT));
}

int CRichEditCtrl::GetFirstVisibleLine() const
{
    return static_cast<int>(SendScintilla(SCI_GETFIRSTVISIBLELINE));
}

int CRichEditCtrl::LineFromChar(long offset) const
{
    if (offset < 0)
        offset = SendScintilla(SCI_GETSELECTIONSTART);
    return static_cast<int>(
        SendScintilla(SCI_LINEFROMPOSITION, static_cast<unsigned long>(offset)));
}

long CRichEditCtrl::LineIndex(int line) const
{
    if (line < 0)
        line = static_cast<int>(SendScintilla(
            SCI_LINEFROMPOSITION, static_cast<unsigned long>(SendScintilla(SCI_GETCURRENTPOS))));
    if (line >= GetLineCount())
        return -1;
    return SendScintilla(SCI_POSITIONFROMLINE, static_cast<unsigned long>(line));
}

void CRichEditCtrl::LineScroll(int lines, int chars)
{
    SendScintilla(SCI_LINESCROLL, static_cast<unsigned long>(chars), static_cast<long>(lines));
}

void CRichEditCtrl::Paste()
{
    PasteFrom(QClipboard::Clipboard);
}

void CRichEditCtrl::PasteFrom(QClipboard::Mode mode)
{
    const QMimeData* mime = QApplication::clipboard()->mimeData(mode);
    if (!mime || !mime->hasText())
        return;
    bool rectangular = false;
    QByteArray bytes = fromMimeData(mime, rectangular);
    const long selected = SendScintilla(SCI_GETSELECTIONEND) - SendScintilla(SCI_GETSELECTIONSTART);
    if (CutToLimit(bytes, selected))
        QApplication::beep();
    if (bytes.isEmpty())
        return;
    // QScintilla's own paste converts line ends whatever the settings say; this one inserts
    // the bytes as they are.
    UserInput input(*this);
    SendScintilla(SCI_BEGINUNDOACTION);
    SendScintilla(SCI_REPLACESEL, 0UL, "");
    SendScintilla(SCI_ADDTEXT, static_cast<uintptr_t>(bytes.size()), bytes.constData());
    SendScintilla(SCI_ENDUNDOACTION);
    SendScintilla(SCI_SCROLLCARET);
}

bool CRichEditCtrl::CutToLimit(QByteArray& bytes, long removed) const
{
    if (m_limit <= 0)
        return false;
    const long room = std::max(m_limit - GetTextLength() + removed, 0L);
    if (bytes.size() <= room)
        return false;
    // Cut at the limit, but never between the CR and LF of one line end.
    qsizetype keep = room;
    if (keep > 0 && bytes.at(keep - 1) == '\r' && bytes.at(keep) == '\n')
        --keep;
    bytes.truncate(keep);
    return true;
}

void CRichEditCtrl::copy()
{
    const std::string selected = GetSelText();
    if (selected.empty())
        return;
    QApplication::clipboard()->setMimeData(
        MimeDataOf(QByteArray(selected.data(), static_cast<qsizetype>(selected.size())), false));
}

void CRichEditCtrl::cut()
{
    if (SendScintilla(SCI_GETSELECTIONEMPTY) != 0)
        return;
    copy();
    SendScintilla(SCI_REPLACESEL, 0UL, "");
}

void CRichEditCtrl::SetDefaultCharFormat(const CharFormat& format)
{
    TextStyleCommands::InstallFaceSubstitutions();
    const auto style = static_cast<unsigned long>(STYLE_DEFAULT);
    SendScintilla(SCI_STYLESETFONT, style, format.faceName.c_str());
    // Fractional sizes are in hundredths of a point; a twip is a twentieth.
    SendScintilla(SCI_STYLESETSIZEFRACTIONAL, style, static_cast<long>(format.sizeTwips) * 5);
    SendScintilla(SCI_STYLESETFORE, style, static_cast<long>(format.colour));
    SendScintilla(SCI_STYLESETBOLD, style, format.bold ? 1L : 0L);
    SendScintilla(SCI_STYLESETITALIC, style, format.italic ? 1L : 0L);
    // Every style, the one the text uses and the control-character blobs, takes the default.
    SendScintilla(SCI_STYLECLEARALL);
    SendScintilla(SCI_SETCARETFORE, static_cast<unsigned long>(format.colour));
}

void CRichEditCtrl::SetBackgroundColor(COLORREF colour)
{
    SendScintilla(
        SCI_STYLESETBACK, static_cast<unsigned long>(STYLE_DEFAULT), static_cast<long>(colour));
    SendScintilla(SCI_STYLECLEARALL);
}

void CRichEditCtrl::SetWordWrap(bool wrap)
{
    SendScintilla(SCI_SETWRAPMODE, static_cast<unsigned long>(wrap ? SC_WRAP_WORD : SC_WRAP_NONE));
}

void CRichEditCtrl::LeaveKeysToWindow(const QList<QKeySequence>& keys)
{
    QsciCommandSet* commands = standardCommands();
    for (const QKeySequence& sequence : keys) {
        if (sequence.isEmpty())
            continue;
        const QKeyCombination combination = sequence[0];
        m_windowKeys.append(combination);
        // QScintilla claims, ahead of the window's shortcuts, every key it has a binding for;
        // unbinding also clears the key from the control's own key map.
        const int key = combination.toCombined();
        while (QsciCommand* command = commands->boundTo(key)) {
            if (command->key() == key)
                command->setKey(0);
            if (command->alternateKey() == key)
                command->setAlternateKey(0);
        }
    }
}

bool CRichEditCtrl::IsLeftToWindow(const QKeyEvent* event) const
{
    const QKeyCombination pressed(
        event->modifiers() & ~Qt::KeypadModifier, static_cast<Qt::Key>(event->key()));
    return m_windowKeys.contains(pressed);
}

bool CRichEditCtrl::CanUndo() const
{
    return SendScintilla(SCI_CANUNDO) != 0;
}

namespace {
bool QueryClipboardText()
{
    const QMimeData* mime = QApplication::clipboard()->mimeData(QClipboard::Clipboard);
    return mime && mime->hasText();
}

// Whether the clipboard holds text, kept up to date by the clipboard's change signal: the Paste
// state is asked on every idle update, and asking the clipboard's owner each time costs a
// round trip to it (and a wait if that program is busy).
bool ClipboardHasText()
{
    static bool hasText = false;
    static const bool watching = [] {
        QClipboard* clipboard = QApplication::clipboard();
        QObject::connect(
            clipboard, &QClipboard::dataChanged, clipboard, [] { hasText = QueryClipboardText(); });
        hasText = QueryClipboardText();
        return true;
    }();
    (void)watching;
    return hasText;
}
} // namespace

bool CRichEditCtrl::CanPaste() const
{
    return ClipboardHasText() && !isReadOnly();
}

void CRichEditCtrl::EmptyUndoBuffer()
{
    SendScintilla(SCI_EMPTYUNDOBUFFER);
}

void CRichEditCtrl::SetSavePoint()
{
    SendScintilla(SCI_SETSAVEPOINT);
}

void CRichEditCtrl::OnModified(int position, int type, const char* text, int length)
{
    (void)position;
    (void)text; // QScintilla does not pass the text of an insert check
    if (!(type & SC_MOD_INSERTCHECK) || m_userInput == 0 || m_limit <= 0)
        return;
    if (length <= m_limit - GetTextLength())
        return;
    // Typed input that does not fit is dropped whole (a paste is cut to fit beforehand).
    SendScintilla(SCI_CHANGEINSERTION, 0UL, "");
    QApplication::beep();
}

void CRichEditCtrl::keyPressEvent(QKeyEvent* event)
{
    // A key left to the window reaches the control only when no shortcut took it.
    if (IsLeftToWindow(event)) {
        event->ignore();
        return;
    }
    // The clipboard keys go through the byte-exact operations, not QScintilla's own.
    if (event->matches(QKeySequence::Paste)) {
        Paste();
    } else if (event->matches(QKeySequence::Copy)) {
        copy();
    } else if (event->matches(QKeySequence::Cut)) {
        cut();
    } else {
        UserInput input(*this);
        QsciScintilla::keyPressEvent(event);
        return;
    }
    event->accept();
}

void CRichEditCtrl::inputMethodEvent(QInputMethodEvent* event)
{
    UserInput input(*this);
    QsciScintilla::inputMethodEvent(event);
}

void CRichEditCtrl::mousePressEvent(QMouseEvent* event)
{
    // The middle button pastes the X11 selection; it too keeps its line ends.
    if (event->button() == Qt::MiddleButton && QApplication::clipboard()->supportsSelection()) {
        const QPoint at = event->position().toPoint();
        const long position = SendScintilla(
            SCI_POSITIONFROMPOINT, static_cast<unsigned long>(at.x()), static_cast<long>(at.y()));
        SendScintilla(SCI_GOTOPOS, static_cast<unsigned long>(position));
        PasteFrom(QClipboard::Selection);
        event->accept();
        return;
    }
    QsciScintilla::mousePressEvent(event);
}

std::vector<CRichEditCtrl::Range> CRichEditCtrl::SelectionRanges() const
{
    std::vector<Range> ranges;
    const long count = SendScintilla(SCI_GETSELECTIONS);
    for (long i = 0; i < count; ++i) {
        const auto n = static_cast<unsigned long>(i);
        ranges.emplace_back(
            SendScintilla(SCI_GETSELECTIONNSTART, n), SendScintilla(SCI_GETSELECTIONNEND, n));
    }
    return ranges;
}

QByteArray CRichEditCtrl::SelectionBytes() const
{
    std::vector<Range> ranges = SelectionRanges();
    const bool rectangle = SendScintilla(SCI_GETSELECTIONMODE) == SC_SEL_RECTANGLE;
    if (rectangle)
        std::sort(ranges.begin(), ranges.end());
    const long eolMode = SendScintilla(SCI_GETEOLMODE);
    QByteArray bytes;
    for (const auto& [start, end] : ranges) {
        const std::string piece = GetTextRange(start, end);
        bytes.append(piece.data(), static_cast<qsizetype>(piece.size()));
        if (rectangle) {
            if (eolMode != SC_EOL_LF)
                bytes.append('\r');
            if (eolMode != SC_EOL_CR)
                bytes.append('\n');
        }
    }
    return bytes;
}

bool CRichEditCtrl::IsOwnDrag(const QDropEvent* event) const
{
    // The platform names the drag's source; the data's identity ties a drop to this
    // control's selection even where it does not.
    const QObject* source = event->source();
    return source == this || source == viewport()
        || (m_outgoing && event->mimeData() == m_outgoing.data());
}

void CRichEditCtrl::HideDropCaret()
{
    QDragLeaveEvent leave;
    QsciScintillaBase::dragLeaveEvent(&leave);
}

void CRichEditCtrl::dropEvent(QDropEvent* event)
{
    // QScintilla's own drop converts every line end and stops at a NUL; this one inserts the
    // bytes as they are.
    HideDropCaret();
    const QMimeData* mime = event->mimeData();
    if (isReadOnly() || !mime || !mime->hasText()) {
        event->ignore();
        return;
    }
    bool rectangular = false;
    QByteArray bytes = fromMimeData(mime, rectangular);
    const QPoint at = event->position().toPoint();
    long position = SendScintilla(
        SCI_POSITIONFROMPOINT, static_cast<unsigned long>(at.x()), static_cast<long>(at.y()));

    // Control held copies, as everywhere; otherwise a drag within the control moves.
    const bool moving = IsOwnDrag(event) && (event->possibleActions() & Qt::MoveAction)
        && !(event->modifiers() & Qt::ControlModifier);
    std::vector<Range> source;
    long removed = 0;
    long removedBefore = 0;
    if (moving) {
        source = SelectionRanges();
        for (const auto& [start, end] : source) {
            if (start < position && position < end) {
                event->ignore(); // into the dragged text itself: nothing to do
                return;
            }
            removed += end - start;
            if (end <= position)
                removedBefore += end - start;
        }
    }

    if (CutToLimit(bytes, removed)) {
        QApplication::beep();
        // A cut move would lose the rest, and so would a source that deletes what it thinks
        // was moved: a move is refused whole, a drop from elsewhere becomes a copy.
        if (moving || !(event->possibleActions() & Qt::CopyAction)) {
            event->ignore();
            return;
        }
        event->setDropAction(Qt::CopyAction);
    } else if (moving) {
        event->setDropAction(Qt::MoveAction);
    } else if (IsOwnDrag(event)) {
        event->setDropAction(Qt::CopyAction);
    } else {
        event->setDropAction(event->proposedAction());
    }
    if (bytes.isEmpty()) {
        event->ignore();
        return;
    }

    UserInput input(*this);
    SendScintilla(SCI_BEGINUNDOACTION);
    // From the end backwards, so the earlier ranges keep their offsets.
    std::sort(source.begin(), source.end(), std::greater<>());
    for (const auto& [start, end] : source)
        SendScintilla(SCI_DELETERANGE, static_cast<unsigned long>(start), end - start);
    position -= removedBefore;
    SendScintilla(SCI_SETEMPTYSELECTION, static_cast<unsigned long>(position));
    SendScintilla(SCI_ADDTEXT, static_cast<uintptr_t>(bytes.size()), bytes.constData());
    SendScintilla(SCI_ENDUNDOACTION);
    SendScintilla(SCI_SETSEL, static_cast<unsigned long>(position), position + bytes.size());
    SendScintilla(SCI_SCROLLCARET);
    event->accept();
}

QByteArray CRichEditCtrl::fromMimeData(const QMimeData* source, bool& rectangular) const
{
    rectangular = source->hasFormat(RectangularMime);
    return source->text().toLatin1();
}

QMimeData* CRichEditCtrl::toMimeData(const QByteArray& text, bool rectangular) const
{
    // Only QScintilla calls this, and only for the selection; text that is not the selection
    // as QScintilla damages it goes as it came.
    QByteArray bytes = SelectionBytes();
    QByteArray damaged = bytes;
    damaged.replace('\0', ' ');
    QMimeData* mime = MimeDataOf(damaged == text ? bytes : text, rectangular);
    m_outgoing = mime;
    return mime;
}
