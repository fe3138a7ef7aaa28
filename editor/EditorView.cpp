#include "editor/EditorView.h"

#include <QApplication>
#include <QInputDialog>
#include <QKeyEvent>
#include <QMenu>
#include <QVBoxLayout>
#include <algorithm>
#include <optional>

#include "core/CaretPosition.h"
#include "core/TextStyle.h"
#include "editor/ByteClipboard.h"
#include "editor/ByteEditor.h"
#include "editor/Document.h"
#include "editor/EditContextMenu.h"
#include "editor/FindReplaceDialog.h"
#include "editor/GetWholeText.h"
#include "editor/GoToLineDialog.h"
#include "editor/TextFinder.h"
#include "resources/CommandIds.h"
#include "settings/AppSettings.h"
#include "text/CharacterCheck.h"
#include "text/ColumnList.h"
#include "text/Format.h"
#include "text/TextSizes.h"
#include "ui/BusyCursor.h"
#include "ui/CommandActions.h"
#include "ui/Latin1Text.h"
#include "ui/MessageBox.h"
#include "ui/ProgressLog.h"
#include "ui/TextStyleCommands.h"

namespace {
// Half an inch on every side.
constexpr int PrintMarginTwips = 720;
// Typed TABs become spaces up to the next multiple of this column.
constexpr int TabStop = 8;
// Go To Line puts its line this many lines below the top of the window.
constexpr int GotoLineFromTop = 10;
} // namespace

EditorView::EditorView(
    Document* document, AppSettingsRecord& settings, StatusSink& status, QWidget* parent)
    : QWidget(parent)
    , m_document(document)
    , m_settings(settings)
    , m_status(status)
    , m_control(new ByteEditor(status, this))
    , m_textStore(*m_control)
    , m_language(*m_control, settings, [this] { ApplyTextStyle(m_settings.TextStyle, false); })
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_control);
    setFocusProxy(m_control);
    // The frame's accelerators (undo and the clipboard keys among them) go through the command
    // route, which consults each command's state first.
    m_control->LeaveKeysToWindow(CommandActions::AcceleratorKeys());
    // The control's buffer holds the document's text while this view shows it.
    document->ShowIn(*this, m_textStore);
    m_control->installEventFilter(this);
    connect(m_control, &ByteEditor::leftButtonPressed, this,
        qOverload<>(&EditorView::UpdateCaretPosition));

    connect(m_control, &ByteEditor::contextMenuRequested, this,
        [this](const QPoint& at) { EditContextMenu::Create(*this, this)->popup(at); });
    // Screen readers name the text after its document.
    auto name = [this] {
        const QString title = Latin1Text(m_document->GetTitle());
        m_control->setAccessibleName(title);
        m_control->setAccessibleDescription(QStringLiteral("Text of ") + title);
        setAccessibleName(title);
    };
    connect(document, &Document::titleChanged, this, name);
    name();
}

EditorView::~EditorView()
{
    // The document takes its text back into its own memory: it must not reach for a control
    // that is gone.
    if (m_document)
        m_document->StopShowingIn(*this);
}

void EditorView::OnInitialUpdate()
{
    m_control->SetWordWrap(false);
    m_control->LimitText(TextSizes::TextLimit);
    ApplyTextStyle(m_settings.TextStyle, false);
    ApplyColumnSettings();
    if (m_document)
        m_language.ChooseFor(m_document->GetPathName());
    m_rectMargin = QMargins(PrintMarginTwips, PrintMarginTwips, PrintMarginTwips, PrintMarginTwips);
}

void EditorView::OnActivateView(bool activate)
{
    // The find dialog acts on its own window: it steps aside while another window is active,
    // so that what it finds or replaces is always in the window in front.
    if (!activate && m_findDialog && m_findDialog->isVisible()) {
        m_findDialog->hide();
        m_findDialogSteppedAside = true;
    } else if (activate && m_findDialogSteppedAside) {
        m_findDialogSteppedAside = false;
        if (m_findDialog)
            m_findDialog->show();
    }
    if (activate) {
        // Another window may have changed the settings meanwhile.
        ApplyColumnSettings();
        ShowRecordFormat();
        ShowEncoding();
        m_status.ShowPositionText(
            m_control->GetLineCount(), -1, static_cast<int>(m_control->GetTextLength()));
    }
}

void EditorView::ApplyColumnSettings()
{
    std::vector<int> columns = ParseColumnList(m_settings.ColumnGuides);
    if (m_recordFormat && m_recordFormat->LongestLine() > 0) {
        columns.push_back(static_cast<int>(m_recordFormat->LongestLine()));
        std::sort(columns.begin(), columns.end());
        columns.erase(std::unique(columns.begin(), columns.end()), columns.end());
    }
    if (columns != m_control->ColumnGuides())
        m_control->SetColumnGuides(columns);
    m_control->SetWhitespaceVisible(m_settings.ShowWhitespace);
}

void EditorView::SetRecordFormat(const std::optional<RecordFormat>& format)
{
    m_recordFormat = format;
    ApplyColumnSettings();
    ShowRecordFormat();
}

void EditorView::ShowRecordFormat() const
{
    m_status.ShowRecordFormatText(m_recordFormat ? m_recordFormat->Name() : std::string());
}

void EditorView::UpdateCaretPosition(long& line, int& column)
{
    SelectionLines selection;
    m_control->GetSel(selection.start, selection.end);
    selection.startLine = m_control->LineFromChar(selection.start);
    selection.endLine = m_control->LineFromChar(selection.end);
    const long caret = m_control->SendScintilla(QsciScintillaBase::SCI_GETCURRENTPOS);
    selection.caretLine = m_control->LineFromChar(caret);
    selection.caretLineStart = m_control->LineIndex(static_cast<int>(selection.caretLine));
    const CaretPlace place = PlaceOfCaret(selection);
    line = place.line;
    column = static_cast<int>(place.column);
    // In a UTF-8 window the column counts the characters before the caret on its line.
    if (Encoding() == TextEncoding::Utf8 && column > 0) {
        const long caretAt = selection.caretLineStart + place.column;
        column = static_cast<int>(CharacterCount(
            m_control->GetTextRange(selection.caretLineStart, caretAt), TextEncoding::Utf8));
    }
    m_status.ShowPositionText(line + 1, column + 1, 0);
}

void EditorView::UpdateCaretPosition()
{
    long line = 0;
    int column = 0;
    UpdateCaretPosition(line, column);
}

bool EditorView::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != m_control || event->type() != QEvent::KeyPress)
        return QWidget::eventFilter(watched, event);
    auto* key = static_cast<QKeyEvent*>(event);
    if (IsTabToConvert(*key)) {
        TypeTabAsSpaces(*key);
        key->accept();
    } else {
        OnKeyDown(key);
    }
    UpdateCaretPosition();
    // Handled here, the control included; a key the control left goes on to the window.
    return true;
}

void EditorView::OnKeyDown(QKeyEvent* event)
{
    const Qt::KeyboardModifiers modifiers = event->modifiers();
    const bool ctrl = modifiers.testFlag(Qt::ControlModifier);
    const bool insert
        = event->key() == Qt::Key_Insert && !ctrl && !modifiers.testFlag(Qt::ShiftModifier);
    if (ctrl && event->key() == Qt::Key_Up)
        m_control->LineScroll(-1);
    else if (ctrl && event->key() == Qt::Key_Down)
        m_control->LineScroll(1);
    else if (insert)
        m_bOverwrite = !m_bOverwrite;
    m_control->HandleKey(event);
    // The control switches its own mode on Insert; the flag decides, so that the indicator
    // always tells what typing does.
    if (insert)
        m_control->SetOverwrite(m_bOverwrite);
}

bool EditorView::IsTabToConvert(const QKeyEvent& event) const
{
    const Qt::KeyboardModifiers other
        = Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier | Qt::ShiftModifier;
    return m_settings.ConvertTab && event.key() == Qt::Key_Tab
        && (event.modifiers() & other) == Qt::NoModifier && !m_control->isReadOnly();
}

void EditorView::TypeTabAsSpaces(const QKeyEvent& event)
{
    long line = 0;
    int column = 0;
    UpdateCaretPosition(line, column);
    // The first TAB of the key reaches the next stop; each repeat of it is a whole stop.
    const int repeats = std::max(event.count(), 1);
    const int spaces = TabStop - column % TabStop + TabStop * (repeats - 1);
    for (int i = 0; i < spaces; ++i) {
        QKeyEvent space(QEvent::KeyPress, Qt::Key_Space, event.modifiers(), QStringLiteral(" "),
            event.isAutoRepeat());
        m_control->HandleKey(&space);
    }
}

void EditorView::OnGoToLine()
{
    GoToLineDialog dialog(this);
    if (dialog.exec() != QDialog::Accepted || dialog.m_nLine == 0)
        return;
    int target = dialog.m_nLine - 1;
    const int count = m_control->GetLineCount();
    if (target >= count)
        target = count - 1;
    m_control->LineScroll((target - GotoLineFromTop) - m_control->GetFirstVisibleLine());
    const long start = m_control->LineIndex(target);
    m_control->SetSel(start, start);
    m_status.ShowPositionText(target + 1, 1, 0);
}

void EditorView::OnEditPaste()
{
    ProgressLog::ShowStatus(m_status, "Pasting...");
    const int replaced = m_control->InsertClipboard();
    // Read once for the completeness check and, for a large text, its progress lines.
    std::string scratch;
    (void)GetWholeText(scratch, *m_control, m_status);
    ProgressLog::ShowStatus(m_status, "Done.");
    // Told last, so that the pane keeps it.
    ReportCharactersBeyondLatin1(m_status, "Pasted", replaced);
}

void EditorView::ApplyTextStyle(int style, bool restyleExisting)
{
    if (style == 0)
        KeepCustomTextVisible(m_settings);
    const std::optional<TextStyleLook> look = LookOfTextStyle(style, m_settings);
    if (!look)
        return;
    std::optional<BusyCursor> busy;
    if (restyleExisting)
        busy.emplace();
    // All text is in the control's one default style, so setting it restyles the existing
    // text as well, without touching the selection.
    m_control->SetDefaultCharFormat(look->format);
    m_control->SetBackgroundColor(look->background);
    m_language.ApplyLook(*look);
}

bool EditorView::OnCommand(Cmd id)
{
    if (OnEditCommand(id) || OnStyleCommand(id) || OnViewCommand(id) || m_language.OnCommand(id))
        return true;
    // Options and Transfer Settings are left to the route: the frame shows the same dialog,
    // with the same effect, whether a document window is active or not.
    switch (id) {
    case Cmd::DetabNow:
        OnDetabNow();
        return true;
    case Cmd::GoToLine:
        OnGoToLine();
        return true;
    default:
        break;
    }
    for (CommandTarget* handler : m_handlers)
        if (handler->OnCommand(id))
            return true;
    return false;
}

bool EditorView::OnUpdateCommand(Cmd id, CommandState& state)
{
    long start = 0;
    long end = 0;
    switch (id) {
    case Cmd::EditUndo:
        state.enabled = m_control->CanUndo();
        return true;
    case Cmd::EditRedo:
        state.enabled = m_control->isRedoAvailable();
        return true;
    case Cmd::EditCut:
    case Cmd::EditCopy:
        m_control->GetSel(start, end);
        state.enabled = start != end;
        return true;
    case Cmd::EditPaste:
        state.enabled = m_control->CanPaste();
        return true;
    case Cmd::EditSelectAll:
    case Cmd::EditFind:
    case Cmd::EditRepeat:
    case Cmd::EditReplace:
    case Cmd::SelectTextStyle:
    case Cmd::Font:
    case Cmd::ForegroundColour:
    case Cmd::BackgroundColour:
    case Cmd::DetabNow:
    case Cmd::GoToLine:
        state.enabled = true;
        return true;
    case Cmd::IndicatorOvr:
        state.enabled = m_bOverwrite;
        return true;
    case Cmd::ViewColumnGuides:
        state.enabled = true;
        return true;
    case Cmd::ViewShowWhitespace:
        state.checked = m_settings.ShowWhitespace;
        return true;
    case Cmd::ViewEncodingLatin1:
    case Cmd::ViewEncodingUtf8:
        state.enabled = true;
        state.checked = EncodingOfCommand(id) == Encoding();
        return true;
    default:
        if (m_language.OnUpdateCommand(id, state))
            return true;
        break;
    }
    for (CommandTarget* handler : m_handlers)
        if (handler->OnUpdateCommand(id, state))
            return true;
    return false;
}

bool EditorView::OnEditCommand(Cmd id)
{
    switch (id) {
    case Cmd::EditUndo:
        m_control->undo();
        return true;
    case Cmd::EditRedo:
        m_control->redo();
        return true;
    case Cmd::EditCut:
        m_control->cut();
        return true;
    case Cmd::EditCopy:
        m_control->copy();
        return true;
    case Cmd::EditPaste:
        OnEditPaste();
        return true;
    case Cmd::EditSelectAll:
        m_control->SetSel(0, -1);
        return true;
    case Cmd::EditFind:
        OnEditFindReplace(true);
        return true;
    case Cmd::EditReplace:
        OnEditFindReplace(false);
        return true;
    case Cmd::EditRepeat:
        OnEditRepeat();
        return true;
    default:
        return false;
    }
}

bool EditorView::OnStyleCommand(Cmd id)
{
    using namespace TextStyleCommands;
    bool (*operation)(QWidget*) = nullptr;
    switch (id) {
    case Cmd::SelectTextStyle:
        operation = &OnSelectTextStyle;
        break;
    case Cmd::Font:
        operation = &OnFont;
        break;
    case Cmd::ForegroundColour:
        operation = &OnForegroundColour;
        break;
    case Cmd::BackgroundColour:
        operation = &OnBackgroundColour;
        break;
    default:
        return false;
    }
    if (!operation(this))
        return true;
    // A font or colour chosen in a window makes that window's style the custom one.
    if (id != Cmd::SelectTextStyle)
        m_settings.TextStyle = 0;
    ApplyTextStyle(m_settings.TextStyle, true);
    return true;
}

bool EditorView::OnViewCommand(Cmd id)
{
    switch (id) {
    case Cmd::ViewColumnGuides:
        OnColumnGuides();
        return true;
    case Cmd::ViewShowWhitespace:
        OnShowWhitespace();
        return true;
    case Cmd::ViewEncodingLatin1:
    case Cmd::ViewEncodingUtf8:
        SetEncoding(EncodingOfCommand(id));
        return true;
    default:
        return false;
    }
}

void EditorView::OnColumnGuides()
{
    bool accepted = false;
    const QString columns = QInputDialog::getText(this, QStringLiteral("Column Guides"),
        QStringLiteral("Guides after columns (for example 72,80; empty for none):"),
        QLineEdit::Normal, Latin1Text(m_settings.ColumnGuides), &accepted);
    if (!accepted)
        return;
    m_settings.ColumnGuides = columns.toLatin1().toStdString();
    ApplyColumnSettingsToEveryWindow();
}

void EditorView::OnShowWhitespace()
{
    m_settings.ShowWhitespace = !m_settings.ShowWhitespace;
    ApplyColumnSettingsToEveryWindow();
}

// The settings are everyone's: windows side by side show the change at once, not only when
// each becomes active.
void EditorView::ApplyColumnSettingsToEveryWindow()
{
    for (QWidget* topLevel : QApplication::topLevelWidgets()) {
        if (auto* view = qobject_cast<EditorView*>(topLevel))
            view->ApplyColumnSettings();
        for (EditorView* view : topLevel->findChildren<EditorView*>())
            view->ApplyColumnSettings();
    }
}

void EditorView::OnEditFindReplace(bool findOnly)
{
    if (m_findDialog && m_findDialog->IsFindOnly() != findOnly) {
        delete m_findDialog;
    }
    if (!m_findDialog) {
        m_findDialog = new FindReplaceDialog(findOnly, this);
        connect(m_findDialog, &FindReplaceDialog::findNext, this, &EditorView::FindNextFromDialog);
        connect(
            m_findDialog, &FindReplaceDialog::replaceCurrent, this, &EditorView::ReplaceFromDialog);
        connect(
            m_findDialog, &FindReplaceDialog::replaceAll, this, &EditorView::ReplaceAllFromDialog);
    }
    // A selection within one line is what the user most likely wants to find.
    FindOptions options = LastFind();
    const std::string selected = m_control->GetSelText();
    if (!selected.empty() && selected.find_first_of("\r\n") == std::string::npos)
        options.findWhat = selected;
    m_findDialog->SetOptions(options, Encoding());
    m_findDialog->show();
    m_findDialog->raise();
    m_findDialog->activateWindow();
}

void EditorView::OnEditRepeat()
{
    if (LastFind().findWhat.empty()) {
        OnEditFindReplace(true);
        return;
    }
    if (!TextFinder(*m_control).FindNext(LastFind()))
        TextNotFound(LastFind().findWhat);
}

void EditorView::FindNextFromDialog()
{
    LastFind() = m_findDialog->Options();
    if (!TextFinder(*m_control).FindNext(LastFind()))
        TextNotFound(LastFind().findWhat);
}

void EditorView::ReplaceFromDialog()
{
    LastFind() = m_findDialog->Options();
    TextFinder finder(*m_control);
    if (finder.ReplaceAndFindNext(LastFind()))
        return;
    if (finder.RefusedLength() > 0)
        TextTooLong("Replace", finder.RefusedLength());
    else
        TextNotFound(LastFind().findWhat);
}

void EditorView::ReplaceAllFromDialog()
{
    LastFind() = m_findDialog->Options();
    TextFinder finder(*m_control);
    const std::optional<int> replaced = finder.ReplaceAll(LastFind());
    if (!replaced)
        TextTooLong("Replace All", finder.RefusedLength());
    else if (*replaced == 0)
        TextNotFound(LastFind().findWhat);
}

void EditorView::TextTooLong(const char* command, long length)
{
    MessageBox(Format("%s would make the text %ld characters long, more than the %ld a window "
                      "holds.\nNothing was replaced.",
                   command, length, m_control->GetLimitText()),
        MsgButtons::Ok, MsgIcon::Exclamation);
}

void EditorView::TextNotFound(const std::string& findWhat)
{
    // The text shows as the window shows it.
    MessageBox(MessageBoxRequest { Format("Cannot find the string '%s'.", findWhat.c_str()),
        MsgButtons::Ok, MsgIcon::Information, Encoding() });
}

namespace {
CharacterCheckSettings CheckSettings(const AppSettingsRecord& settings, TextEncoding encoding)
{
    return { settings.ConvertUnprint, settings.ConvertPipe, encoding == TextEncoding::Utf8 };
}
} // namespace

CharacterCheckCounts EditorView::CheckAndConvertBytes(std::string& text) const
{
    const CharacterCheckCounts counts
        = CheckAndConvertText(text, CheckSettings(m_settings, Encoding()), [this](long byte) {
              ProgressLog::ShowStatus(m_status, Format("Char Convert/Check (%ld)...", byte));
          });
    ShowPassEnded();
    return counts;
}

void EditorView::TellCharacterCheck(CharacterCheckCounts counts, bool silent) const
{
    if (!silent && (counts.nonPrintable > 0 || counts.badPipes > 0))
        MessageBox(
            CharacterCheckWarning(counts, CheckSettings(m_settings, Encoding())), MsgButtons::Ok);
}
