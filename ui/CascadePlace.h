#pragma once

#include <QPoint>
#include <QSize>

#include "core/CascadePlace.h"

// The cascade placement of core/CascadePlace.h in Qt's sizes and points.
[[nodiscard]] inline QPoint CascadePosition(QSize window, QSize area, int index, int step)
{
    const PixelPoint at = CascadePosition(PixelSize { window.width(), window.height() },
        PixelSize { area.width(), area.height() }, index, step);
    return { at.x, at.y };
}
