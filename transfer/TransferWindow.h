#pragma once

#include <optional>
#include <string>

#include "text/RecordFormat.h"

class EditorView;
class StatusSink;
struct AppSettingsRecord;
struct RemoteSession;

// The window a receive or send works on: its view (and through it the document), its remote
// session, the settings it goes by and the status bar it reports to.
struct TransferWindow {
    EditorView& view;
    RemoteSession& session;
    AppSettingsRecord& settings;
    StatusSink& status;
};

// After a receive or send that left the host holding `text` (or `hostCopy`, where the host
// took another form of it): the session remembers the remote file and those bytes, and the
// view shows the host's record format.
void NoteTransferred(const TransferWindow& window, std::string text,
    std::optional<std::string> hostCopy, const std::optional<RecordFormat>& format);
