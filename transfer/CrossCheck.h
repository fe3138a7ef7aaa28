#pragma once

#include <string>

class EditorView;
class StatusSink;

// Compares the file that was sent with the copy fetched back, byte for byte. 0 when they are
// the same; above 0 the offset (from 1) of their first difference, after the report of where
// it lies in the window and the bytes around it has been shown (its box, then `status`'s
// pane); -1 when a file could not be opened or read (the user has been told).
// `onWire`, when given, is what went on the wire instead of the file's bytes (a text of lone
// LFs goes as CR LF in the text type): the copy is compared with that, and the report still
// names the place in the window.
[[nodiscard]] int CompareSentAndReceived(EditorView& view, StatusSink& status,
    const std::string& sentPath, const std::string& backPath, const std::string* onWire = nullptr);
