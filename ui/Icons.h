#pragma once

#include <QIcon>

// Icon 128, the application icon, drawn as vector art so it stays crisp at any density.
[[nodiscard]] QIcon AppIcon();
