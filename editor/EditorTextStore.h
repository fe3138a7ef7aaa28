#pragma once

#include <QMetaObject>

#include "editor/TextStore.h"

class ByteEditor;

// The editor control's buffer as a document's text store, while a view shows the document:
// the bytes are read in place, and the control's own save point is the store's.
class EditorTextStore final : public TextStore {
public:
    explicit EditorTextStore(ByteEditor& control);
    ~EditorTextStore() override;
    EditorTextStore(const EditorTextStore&) = delete;
    EditorTextStore& operator=(const EditorTextStore&) = delete;

    [[nodiscard]] long Length() const override;
    [[nodiscard]] std::string_view Bytes() const override;
    void Load(std::string text) override;
    void ReplaceAll(std::string_view text) override;
    void SetSavePoint() override;
    [[nodiscard]] bool IsModifiedSinceSavePoint() const override;
    void SetSavePointListener(SavePointListener listener) override;

private:
    ByteEditor& m_control;
    QMetaObject::Connection m_listening;
};
