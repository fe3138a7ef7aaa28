#pragma once

#include <functional>
#include <string>
#include <string_view>

// Where a document's bytes are held: in memory of its own, or in the buffer of the editor
// control that shows it (so a large text is never kept twice). Offsets and lengths are bytes.
class TextStore {
public:
    // Told with false when the text moves away from the save point, true when it comes back.
    using SavePointListener = std::function<void(bool reached)>;

    virtual ~TextStore() = default;

    [[nodiscard]] virtual long Length() const = 0;
    // The whole text without a copy; valid until the text next changes.
    [[nodiscard]] virtual std::string_view Bytes() const = 0;
    // A freshly loaded text: nothing before or of it can be undone.
    virtual void Load(std::string text) = 0;
    // Replaces the whole text as one undoable step; an identical text is left alone, so it
    // neither leaves the save point nor moves the caret.
    virtual void ReplaceAll(std::string_view text) = 0;
    // Marks the current text as the saved one.
    virtual void SetSavePoint() = 0;
    [[nodiscard]] virtual bool IsModifiedSinceSavePoint() const = 0;
    // The one listener of the save point (an empty function: none).
    virtual void SetSavePointListener(SavePointListener listener) = 0;
};
