#pragma once

#include <string>

class StatusSink;

// The one message for a link where the cache folder's files are read or written: it names the
// link (the file's own, or the folder's when the folder itself is one).
[[nodiscard]] std::string LinkRefusedMessage(const std::string& link);
// When a link stands at the path or its folder, or `error` (the errno of a failed read or
// write of it, 0 for none) is the refusal of one: shows the message (box and pane) and gives
// true. Otherwise shows nothing and gives false.
bool ReportIfLinkRefused(StatusSink& status, const std::string& path, int error = 0);
