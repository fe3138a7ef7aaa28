#pragma once

#include <optional>

#include "text/RecordFormat.h"

class EditorView;

// Before a send, when the host has named the remote file's record format: lines longer than a
// record holds are named in one question, since the host will cut them. `lineLengthsAsked`
// tells that the 80-column question has run. True to go on (no format, no such line, the
// 80-column question already asked about the same lines, or the user said Yes); false to stop
// (the user said No, or the text could not be read and the user was told).
[[nodiscard]] bool AcceptRecordLength(
    EditorView& view, const std::optional<RecordFormat>& format, bool lineLengthsAsked);
