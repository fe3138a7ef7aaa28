#pragma once

#include "settings/RemoteFileSpec.h"

class QWidget;
class StatusSink;
struct AppSettingsRecord;

// Asks the user to confirm or change where a window's text lives remotely, in dialog 130.
// direction 1 is a receive, anything else a send. With one user ID and password for all
// windows (the settings' GlobalUserPass), the window first takes the shared machine, user ID
// and password of the settings, even if the user then cancels, and the values accepted become
// the shared ones. The dialog offers and extends the settings' histories.
// A field that cannot be sent as typed is refused in a box and in `status`'s message pane.
// Gives 0 when accepted (remote then holds the accepted values), 1 when cancelled or closed.
[[nodiscard]] int PromptForRemoteFile(RemoteFileSpec& remote, int direction,
    AppSettingsRecord& settings, StatusSink& status, QWidget* parent = nullptr);
