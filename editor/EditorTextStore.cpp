/*
 * Forwards text store calls to one editor control, keeping no text itself; its only own state is
 * the connection that reports save point changes.
 */
#include "editor/EditorTextStore.h"

#include "editor/ByteEditor.h"

EditorTextStore::EditorTextStore(ByteEditor& control)
    : m_control(control)
{ }

EditorTextStore::~EditorTextStore()
{
    // The control is the connection's context, so the connection would otherwise outlive this
    // store.
    QObject::disconnect(m_listening);
}

long EditorTextStore::Length() const
{
    return m_control.GetTextLength();
}

std::string_view EditorTextStore::Bytes() const
{
    const long length = m_control.GetTextLength();
    if (length == 0)
        return {};
    // The control closes its gap and gives its buffer as one run of bytes: nothing is copied.
    const auto* bytes = static_cast<const char*>(
        m_control.SendScintillaPtrResult(QsciScintillaBase::SCI_GETCHARACTERPOINTER));
    // Points into the control's buffer, so it is valid only until the text next changes.
    return { bytes, static_cast<std::size_t>(length) };
}

void EditorTextStore::Load(std::string text)
{
    m_control.LoadText(text);
}

void EditorTextStore::ReplaceAll(std::string_view text)
{
    m_control.SetWindowText(text);
}

void EditorTextStore::SetSavePoint()
{
    m_control.SetSavePoint();
}

bool EditorTextStore::IsModifiedSinceSavePoint() const
{
    return m_control.SendScintilla(QsciScintillaBase::SCI_GETMODIFY) != 0;
}

void EditorTextStore::SetSavePointListener(SavePointListener listener)
{
    // Cut first, so at most one listener is called; an empty one just ends the reports.
    QObject::disconnect(m_listening);
    if (listener)
        m_listening = QObject::connect(&m_control, &ByteEditor::savePointChanged, &m_control,
            [listener = std::move(listener)](bool reached) { listener(reached); });
}
