#pragma once

#include <QIcon>

// The program's images, drawn as vector art so they stay crisp at any screen density.

// Icon 128, the application icon.
[[nodiscard]] QIcon AppIcon();
// Icon 129, the document windows' icon.
[[nodiscard]] QIcon DocumentIcon();
// The image of a toolbar 128 button, drawn on the bar's 15 by 15 grid; a null icon for a
// command that has no button.
[[nodiscard]] QIcon ToolbarIcon(int commandId);
