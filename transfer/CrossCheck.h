#pragma once

#include <string>

class EditorView;
class StatusSink;

// What comparing the file sent with the copy fetched back came to.
enum class CrossCheckResult {
    Same, // the copy holds the same bytes
    Differ, // the copy differs: where, and the bytes around it, have been reported
    Unreadable, // a file could not be opened or read (the user has been told)
};

// Compares the file that was sent with the copy fetched back, byte for byte. Where they
// differ, the report of where it lies in the window and the bytes around it is shown (its
// box, then `status`'s pane).
// `onWire`, when given, is what went on the wire instead of the file's bytes (a text of lone
// LFs goes as CR LF in the text type): the copy is compared with that, and the report still
// names the place in the window.
[[nodiscard]] CrossCheckResult CompareSentAndReceived(EditorView& view, StatusSink& status,
    const std::string& sentPath, const std::string& backPath, const std::string* onWire = nullptr);
