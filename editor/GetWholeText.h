#pragma once

#include <string>

class ByteEditor;
class StatusSink;

// Reads the control's whole text into `text`, in blocks, leaving selection and caret where
// they are; a large text's progress goes to `status`. On failure it has told the user and
// `text` holds what was read; callers give up without a message of their own.
[[nodiscard]] bool GetWholeText(std::string& text, const ByteEditor& control, StatusSink& status);
