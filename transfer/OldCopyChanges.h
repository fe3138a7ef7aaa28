#pragma once

#include <string>

class EditorView;

// "Changes Since Old Copy...": the window's text against the previous copy of its remote file
// that the cache folder keeps (the copy a receive moved aside).
namespace OldCopyChanges {
// True when the cache folder holds an old copy for the window's remote name.
[[nodiscard]] bool Available(const EditorView& view, const std::string& cacheFolder);
// Opens the changes window, or says that there is nothing to compare against.
void Show(EditorView& view, const std::string& cacheFolder);
} // namespace OldCopyChanges
