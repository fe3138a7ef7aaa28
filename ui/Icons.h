#pragma once

#include <QIcon>
#include <QString>

#include "resources/CommandIds.h"

// The program's images, drawn as SVG art (resources/icons) and rendered at each size asked for,
// so they stay crisp at any screen density.

// Icon 128, the application icon.
[[nodiscard]] QIcon AppIcon();
// Icon 129, the document windows' icon.
[[nodiscard]] QIcon DocumentIcon();
// The image of a toolbar 128 button, drawn on the bar's 15 by 15 grid; a null icon for a
// command that has no button.
[[nodiscard]] QIcon ToolbarIcon(Cmd command);
// The resource image `name` rendered at `baseSize` pixels square and at two, three and four
// times that.
[[nodiscard]] QIcon SvgIconAtScales(const QString& name, int baseSize);
