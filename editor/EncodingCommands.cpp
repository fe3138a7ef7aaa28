// View > Encoding: how the window shows its bytes, and the status bar's pane that says so.
#include "editor/EditorView.h"

namespace {
const char* EncodingName(TextEncoding encoding)
{
    return encoding == TextEncoding::Utf8 ? "UTF-8" : "Latin-1";
}
} // namespace

TextEncoding EditorView::EncodingOfCommand(Cmd id)
{
    return id == Cmd::ViewEncodingUtf8 ? TextEncoding::Utf8 : TextEncoding::Latin1;
}

void EditorView::SetEncoding(TextEncoding encoding)
{
    m_control->SetEncoding(encoding);
    ShowEncoding();
    UpdateCaretPosition();
}

void EditorView::ShowEncoding() const
{
    m_status.ShowEncodingText(EncodingName(Encoding()));
}
