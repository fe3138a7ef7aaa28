#pragma once

#include <optional>
#include <string>

#include "text/RecordFormat.h"
#include "transfer/TransferModes.h"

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

// The code page the window's transfers go by: the one it was last received or sent with, or
// for a window that has transferred nothing the settings' HostCodePage (empty: the host's
// default).
[[nodiscard]] std::string HostCodePageOf(const TransferWindow& window);
// The settings a transfer of this window connects with: the transfer settings, and the
// conversion between the code page and the window's encoding. Nothing when the code page is
// no valid name (the user has been told), and then no connection is made.
[[nodiscard]] std::optional<ConnectionSettings> WindowConnectionSettings(
    const TransferWindow& window);
