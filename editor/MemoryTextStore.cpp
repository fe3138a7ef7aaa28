/*
 * Tells a listener when the text leaves or reaches its saved state: Load, ReplaceAll and
 * SetSavePoint go through MoveSavePoint, silent if the state stays the same, while Adopt and Take
 * set the flag without a call.
 */
#include "editor/MemoryTextStore.h"

#include <utility>

void MemoryTextStore::Load(std::string text)
{
    m_text = std::move(text);
    MoveSavePoint(false);
}

void MemoryTextStore::ReplaceAll(std::string_view text)
{
    if (text == m_text)
        return;
    m_text.assign(text);
    MoveSavePoint(true);
}

void MemoryTextStore::SetSavePoint()
{
    MoveSavePoint(false);
}

void MemoryTextStore::SetSavePointListener(SavePointListener listener)
{
    m_listener = std::move(listener);
}

void MemoryTextStore::Adopt(std::string text, bool modified)
{
    m_text = std::move(text);
    m_modified = modified;
}

std::string MemoryTextStore::Take()
{
    std::string text = std::move(m_text);
    // A moved-from string has unspecified content, hence the clear.
    m_text.clear();
    m_modified = false;
    return text;
}

void MemoryTextStore::MoveSavePoint(bool modified)
{
    if (m_modified == modified)
        return;
    m_modified = modified;
    if (m_listener)
        m_listener(!modified);
}
