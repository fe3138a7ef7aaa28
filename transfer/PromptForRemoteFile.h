#pragma once

#include "settings/RemoteFileSpec.h"

class QWidget;
class StatusSink;
struct AppSettingsRecord;

// Which way the text is to go; the dialog names it.
enum class TransferDirection {
    Receive, // from the host into the window
    Send, // from the window to the host
};

// How the user left the dialog.
enum class RemoteFileAnswer {
    Accepted, // with OK: the remote file spec holds the accepted values
    Cancelled, // with Cancel or by closing it: the remote file is as it was (but for the shared
               // login)
};

// Asks the user to confirm or change where a window's text lives remotely, in dialog 130. With one
// user ID and password for all windows (the settings' GlobalUserPass), the window first takes the
// shared machine, user ID and password of the settings, even if the user then cancels, and the
// values accepted become the shared ones. The dialog offers and extends the settings' histories. A
// field that cannot be sent as typed is refused in a box and in `status`'s message pane.
// `machineAdded`, when given, tells whether the machine accepted was new to the history (so a
// command that then cannot reach it takes it back out).
[[nodiscard]] RemoteFileAnswer PromptForRemoteFile(RemoteFileSpec& remote,
    TransferDirection direction, AppSettingsRecord& settings, StatusSink& status,
    QWidget* parent = nullptr, bool* machineAdded = nullptr);

// After a command that prompted (and so added the machine when `machineAdded`) and then could
// not reach the host: the machine leaves the history again, a mistyped host is not offered.
void ForgetUnreachedMachine(
    AppSettingsRecord& settings, const RemoteFileSpec& remote, bool machineAdded, bool unreached);
