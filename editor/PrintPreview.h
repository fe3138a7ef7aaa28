#pragma once

#include <string>

class EditorView;

// What Print/Preview came to.
enum class PreviewResult {
    Shown, // the preview window was shown and has closed
    Stopped, // the command stopped before it (the user has been told, unless the window closes)
};

// Print/Preview of one editor window: the text saved into "PrintTemp" in the cache folder of
// the window's settings, turned into "PrintTemp.html" beside it and shown in the preview
// window, where it is printed.
// Both files are removed once the preview window has closed (or the command stopped); a link
// in the place of either stops the command before anything is written.
// The document's path, title and modified mark stay as they were. `pageTitle` heads the page.
PreviewResult PrintPreviewDocument(EditorView& view, const std::string& pageTitle);

// The two temporary files in a cache folder.
[[nodiscard]] std::string PrintTempPath(const std::string& cacheFolder);
[[nodiscard]] std::string PrintTempHtmlPath(const std::string& cacheFolder);
