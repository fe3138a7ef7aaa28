#pragma once

#include <string>

#include "editor/TextStore.h"

// A document's bytes while no editor control shows them: a plain string. It keeps no undo
// history, so only a change away from the saved text or a new save point moves the save point.
class MemoryTextStore final : public TextStore {
public:
    [[nodiscard]] long Length() const override { return static_cast<long>(m_text.size()); }
    [[nodiscard]] std::string_view Bytes() const override { return m_text; }
    void Load(std::string text) override;
    void ReplaceAll(std::string_view text) override;
    void SetSavePoint() override;
    [[nodiscard]] bool IsModifiedSinceSavePoint() const override { return m_modified; }
    void SetSavePointListener(SavePointListener listener) override;

    // Takes over a text from another store, modified or not since its save point.
    void Adopt(std::string text, bool modified);
    // Hands the text over, leaving this store empty.
    [[nodiscard]] std::string Take();

private:
    void MoveSavePoint(bool modified);

    std::string m_text;
    bool m_modified = false;
    SavePointListener m_listener;
};
