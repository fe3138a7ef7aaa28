#pragma once

#include <string>
#include <string_view>

#include "core/RemoteName.h"
#include "settings/RemoteFileSpec.h"

class StatusSink;

// The one way a text that cannot go to the FTP server as typed is refused, before anything is
// sent: the reason (from RemoteName's checks) in a message box, then in `status`'s message pane.
void ReportUnsendable(StatusSink& status, const std::string& reason);

// Checks one field's bytes (UnsendableBytes) and reports the fault, if any. True when the
// text was refused.
[[nodiscard]] bool RefuseUnsendable(StatusSink& status, RemoteField field, std::string_view text);

// Checks what a transfer of `remote` would send, the user ID, the password and the file name
// in that order, and reports the first fault. True when all of it can be sent.
[[nodiscard]] bool CheckSendable(StatusSink& status, const RemoteFileSpec& remote);
