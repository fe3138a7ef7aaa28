#pragma once

#include "settings/RemoteFileSpec.h"

class QWidget;

// Asks the user to confirm or change where a window's text lives remotely, in dialog 130.
// direction 1 is a receive, anything else a send. With one user ID and password for all
// windows (AppSettings.GlobalUserPass), the window first takes the shared machine, user ID and
// password, even if the user then cancels, and the values accepted become the shared ones.
// Gives 0 when accepted (remote then holds the accepted values), 1 when cancelled or closed.
[[nodiscard]] int PromptForRemoteFile(
    RemoteFileSpec& remote, int direction, QWidget* parent = nullptr);
