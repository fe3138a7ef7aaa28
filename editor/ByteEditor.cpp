#include "editor/ByteEditor.h"

#include <QAccessible>
#include <QApplication>
#include <QContextMenuEvent>
#include <QDropEvent>
#include <QKeyEvent>
#include <QMimeData>
#include <algorithm>
#include <cstring>

#include "core/CharFormat.h"
#include "editor/ByteClipboard.h"
#include "editor/ColumnMarks.h"
#include "editor/ParagraphKeys.h"
#include "editor/StreamSelection.h"
#include "editor/VisibleBytes.h"
#include "text/LineEnds.h"

namespace {
// Hands a mouse event to QScintilla's handler, without the modifiers by which it would start
// a rectangle.
template <typename Handler> void ForwardAsStreamSelection(QMouseEvent* event, Handler handler)
{
    if (!StreamSelection::HasRectangleModifiers(*event)) {
        handler(event);
        return;
    }
    const std::unique_ptr<QMouseEvent> plain = StreamSelection::WithoutRectangleModifiers(*event);
    handler(plain.get());
    event->setAccepted(plain->isAccepted());
}
} // namespace

ByteEditor::ByteEditor(StatusSink& status, QWidget* parent)
    : QsciScintilla(parent)
    , m_status(status)
    , m_clipboard(new ByteClipboard(this))
    , m_columnMarks(new ColumnMarks(*this))
    , m_dragDrop(*this, m_limit)
{
    setUtf8(false); // code page 0: one byte is one character
    SendScintilla(SCI_SETEOLMODE, SC_EOL_CRLF); // what Enter types
    // Pasted and dropped text keeps its line ends; mixed ones are never converted.
    SendScintilla(SCI_SETPASTECONVERTENDINGS, 0UL);
    SendScintilla(SCI_SETWRAPMODE, SC_WRAP_NONE);
    SendScintilla(SCI_SETSCROLLWIDTHTRACKING, 1UL);
    for (unsigned long margin = 0; margin < 5; ++margin)
        SendScintilla(SCI_SETMARGINWIDTHN, margin, 0L);
    StreamSelection::SwitchOffOtherKinds(*this);
    ParagraphKeys::TakeOver(*standardCommands());
    VisibleBytes::ShowDistinctly(*this);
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

ByteEditor::~ByteEditor() = default;

long ByteEditor::GetTextLength() const
{
    return SendScintilla(SCI_GETLENGTH);
}

void ByteEditor::GetSel(long& start, long& end) const
{
    start = SendScintilla(SCI_GETSELECTIONSTART);
    end = SendScintilla(SCI_GETSELECTIONEND);
}

void ByteEditor::SetSel(long start, long end)
{
    if (end == -1)
        end = GetTextLength();
    SendScintilla(SCI_SETSEL, static_cast<unsigned long>(start), end);
}

std::string ByteEditor::GetSelText() const
{
    long start = 0;
    long end = 0;
    GetSel(start, end);
    return GetTextRange(start, end);
}

std::string ByteEditor::GetTextRange(long start, long end) const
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

void ByteEditor::SetWindowText(std::string_view text)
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
    TypeLineEndsOf(text);
    SendScintilla(SCI_GOTOPOS, 0UL);
}

int ByteEditor::GetLineCount() const
{
    return static_cast<int>(SendScintilla(SCI_GETLINECOUNT));
}

int ByteEditor::GetFirstVisibleLine() const
{
    return static_cast<int>(SendScintilla(SCI_GETFIRSTVISIBLELINE));
}

int ByteEditor::LineFromChar(long offset) const
{
    if (offset < 0)
        offset = SendScintilla(SCI_GETSELECTIONSTART);
    return static_cast<int>(
        SendScintilla(SCI_LINEFROMPOSITION, static_cast<unsigned long>(offset)));
}

long ByteEditor::LineIndex(int line) const
{
    if (line < 0)
        line = static_cast<int>(SendScintilla(
            SCI_LINEFROMPOSITION, static_cast<unsigned long>(SendScintilla(SCI_GETCURRENTPOS))));
    if (line >= GetLineCount())
        return -1;
    return SendScintilla(SCI_POSITIONFROMLINE, static_cast<unsigned long>(line));
}

void ByteEditor::LineScroll(int lines, int chars)
{
    SendScintilla(SCI_LINESCROLL, static_cast<unsigned long>(chars), static_cast<long>(lines));
}

int ByteEditor::InsertClipboard()
{
    return PasteFrom(QClipboard::Clipboard);
}

void ByteEditor::Paste()
{
    ReportCharactersBeyondLatin1(m_status, "Pasted", InsertClipboard());
}

int ByteEditor::PasteFrom(QClipboard::Mode mode)
{
    if (isReadOnly())
        return 0;
    IncomingBytes incoming = ByteClipboard::Take(mode, m_encoding);
    QByteArray& bytes = incoming.bytes;
    long start = 0;
    long end = 0;
    GetSel(start, end);
    const std::size_t fit = m_limit.BytesThatFit(
        std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())),
        GetTextLength(), end - start);
    if (fit < static_cast<std::size_t>(bytes.size())) {
        QApplication::beep();
        bytes.truncate(static_cast<qsizetype>(fit));
    }
    if (bytes.isEmpty())
        return 0;
    // QScintilla's own paste converts line ends whatever the settings say; this one inserts
    // the bytes as they are.
    TextLimitGuard::UserInput input(m_limit);
    SendScintilla(SCI_BEGINUNDOACTION);
    SendScintilla(SCI_REPLACESEL, 0UL, "");
    SendScintilla(SCI_ADDTEXT, static_cast<uintptr_t>(bytes.size()), bytes.constData());
    SendScintilla(SCI_ENDUNDOACTION);
    SendScintilla(SCI_SCROLLCARET);
    return incoming.ReplacedWithin(bytes.size());
}

void ByteEditor::copy()
{
    const std::string selected = GetSelText();
    if (selected.empty())
        return;
    ByteClipboard::Put(
        QByteArray(selected.data(), static_cast<qsizetype>(selected.size())), m_encoding);
}

void ByteEditor::cut()
{
    long start = 0;
    long end = 0;
    GetSel(start, end);
    if (start == end)
        return;
    copy();
    // Exactly the copied range goes.
    SendScintilla(SCI_DELETERANGE, static_cast<unsigned long>(start), end - start);
    SendScintilla(SCI_SCROLLCARET);
}

void ByteEditor::SetDefaultCharFormat(const CharFormat& format)
{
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
    m_columnMarks->RefreshColours();
}

void ByteEditor::SetBackgroundColor(BgrColour colour)
{
    SendScintilla(
        SCI_STYLESETBACK, static_cast<unsigned long>(STYLE_DEFAULT), static_cast<long>(colour));
    SendScintilla(SCI_STYLECLEARALL);
    m_columnMarks->RefreshColours();
}

void ByteEditor::SetColumnGuides(const std::vector<int>& columns)
{
    m_columnMarks->SetGuides(columns);
}

const std::vector<int>& ByteEditor::ColumnGuides() const
{
    return m_columnMarks->Guides();
}

void ByteEditor::SetWhitespaceVisible(bool visible)
{
    VisibleBytes::ShowWhitespace(*this, visible);
}

bool ByteEditor::IsWhitespaceVisible()
{
    return VisibleBytes::IsWhitespaceShown(*this);
}

void ByteEditor::SetWordWrap(bool wrap)
{
    SendScintilla(SCI_SETWRAPMODE, static_cast<unsigned long>(wrap ? SC_WRAP_WORD : SC_WRAP_NONE));
}

void ByteEditor::SetEncoding(TextEncoding encoding)
{
    if (encoding == m_encoding)
        return;
    m_encoding = encoding;
    // The code page only changes how the buffer's bytes are read: they stay as they are.
    setUtf8(encoding == TextEncoding::Utf8);
    m_columnMarks->MarkSoon();
    emit encodingChanged();
}

void ByteEditor::SetOverwrite(bool overwrite)
{
    SendScintilla(SCI_SETOVERTYPE, overwrite ? 1UL : 0UL);
}

bool ByteEditor::IsOverwrite() const
{
    return SendScintilla(SCI_GETOVERTYPE) != 0;
}

void ByteEditor::LeaveKeysToWindow(const QList<QKeySequence>& keys)
{
    m_windowKeys.Leave(*standardCommands(), keys);
}

ByteEditor::ViewPlace ByteEditor::Place() const
{
    ViewPlace place;
    GetSel(place.selectionStart, place.selectionEnd);
    place.firstVisibleLine = GetFirstVisibleLine();
    return place;
}

void ByteEditor::RestorePlace(const ViewPlace& place)
{
    SetSel(place.selectionStart, place.selectionEnd);
    LineScroll(place.firstVisibleLine - GetFirstVisibleLine());
}

bool ByteEditor::CanUndo() const
{
    return SendScintilla(SCI_CANUNDO) != 0;
}

bool ByteEditor::CanPaste() const
{
    return m_clipboard->HasText() && !isReadOnly();
}

void ByteEditor::TypeLineEndsOf(std::string_view text)
{
    // Enter types the line end the text already uses: LF in a Unix file, CR LF otherwise.
    SendScintilla(SCI_SETEOLMODE, LineEndOf(text) == "\n" ? SC_EOL_LF : SC_EOL_CRLF);
}

void ByteEditor::LoadText(std::string_view text)
{
    // QScintilla copies every inserted and deleted text into a QString for the accessibility
    // event, whether or not assistive technology listens: for a large file that is the
    // largest part of the load. With none listening the two edits notify nobody, and those who
    // follow the text hear of it once it is in.
    const bool quiet = !QAccessible::isActive();
    const long mask = SendScintilla(SCI_GETMODEVENTMASK);
    if (quiet)
        SendScintilla(SCI_SETMODEVENTMASK, 0UL);
    SendScintilla(SCI_SETUNDOCOLLECTION, 0UL);
    SendScintilla(SCI_CLEARALL);
    SendScintilla(SCI_ADDTEXT, static_cast<uintptr_t>(text.size()), text.data());
    SendScintilla(SCI_SETUNDOCOLLECTION, 1UL);
    SendScintilla(SCI_EMPTYUNDOBUFFER);
    TypeLineEndsOf(text);
    if (quiet) {
        SendScintilla(SCI_SETMODEVENTMASK, static_cast<unsigned long>(mask));
        m_columnMarks->MarkSoon();
        emit linesChanged();
        emit textChanged();
    }
    SendScintilla(SCI_GOTOPOS, 0UL);
}

void ByteEditor::EmptyUndoBuffer()
{
    SendScintilla(SCI_EMPTYUNDOBUFFER);
}

void ByteEditor::SetSavePoint()
{
    SendScintilla(SCI_SETSAVEPOINT);
}

void ByteEditor::OnModified(int position, int type, const char* text, int length)
{
    (void)position;
    (void)text; // QScintilla does not pass the text of an insert check
    if (!(type & SC_MOD_INSERTCHECK) || !m_limit.RefusesTyping(length, GetTextLength()))
        return;
    // Typed input that does not fit is dropped whole (a paste is cut to fit beforehand).
    SendScintilla(SCI_CHANGEINSERTION, 0UL, "");
    QApplication::beep();
}

void ByteEditor::keyPressEvent(QKeyEvent* event)
{
    // A key left to the window reaches the control only when no shortcut took it.
    if (m_windowKeys.IsLeftToWindow(*event)) {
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
    } else if (!ParagraphKeys::Handle(*this, *event)) {
        TextLimitGuard::UserInput input(m_limit);
        QsciScintilla::keyPressEvent(event);
        return;
    }
    event->accept();
}

void ByteEditor::inputMethodEvent(QInputMethodEvent* event)
{
    TextLimitGuard::UserInput input(m_limit);
    QsciScintilla::inputMethodEvent(event);
}

void ByteEditor::mousePressEvent(QMouseEvent* event)
{
    // The middle button pastes the X11 selection; it too keeps its line ends.
    if (event->button() == Qt::MiddleButton && QApplication::clipboard()->supportsSelection()) {
        const QPoint at = event->position().toPoint();
        const long position = SendScintilla(
            SCI_POSITIONFROMPOINT, static_cast<unsigned long>(at.x()), static_cast<long>(at.y()));
        SendScintilla(SCI_GOTOPOS, static_cast<unsigned long>(position));
        ReportCharactersBeyondLatin1(m_status, "Pasted", PasteFrom(QClipboard::Selection));
        event->accept();
        return;
    }
    ForwardAsStreamSelection(event, [this](QMouseEvent* e) { QsciScintilla::mousePressEvent(e); });
    if (event->button() == Qt::LeftButton)
        emit leftButtonPressed();
}

void ByteEditor::mouseMoveEvent(QMouseEvent* event)
{
    ForwardAsStreamSelection(event, [this](QMouseEvent* e) { QsciScintilla::mouseMoveEvent(e); });
}

void ByteEditor::mouseReleaseEvent(QMouseEvent* event)
{
    ForwardAsStreamSelection(
        event, [this](QMouseEvent* e) { QsciScintilla::mouseReleaseEvent(e); });
}

void ByteEditor::mouseDoubleClickEvent(QMouseEvent* event)
{
    ForwardAsStreamSelection(
        event, [this](QMouseEvent* e) { QsciScintilla::mouseDoubleClickEvent(e); });
}

void ByteEditor::contextMenuEvent(QContextMenuEvent* event)
{
    // QScintilla's own menu would act on the control directly, past the commands' states.
    emit contextMenuRequested(event->globalPos());
    event->accept();
}

void ByteEditor::HideDropCaret()
{
    QDragLeaveEvent leave;
    QsciScintillaBase::dragLeaveEvent(&leave);
}

void ByteEditor::dropEvent(QDropEvent* event)
{
    // QScintilla's own drop converts every line end and stops at a NUL.
    HideDropCaret();
    m_dragDrop.Drop(*event);
}

QByteArray ByteEditor::fromMimeData(const QMimeData* source, bool& rectangular) const
{
    // There are no rectangles here: a rectangle from elsewhere arrives as its stream.
    rectangular = false;
    return ByteClipboard::BytesOf(*source, m_encoding).bytes;
}

QMimeData* ByteEditor::toMimeData(const QByteArray& text, bool rectangular) const
{
    // Only QScintilla calls this, and only for the selection, which is never a rectangle.
    (void)rectangular;
    return m_dragDrop.DragData(text);
}
