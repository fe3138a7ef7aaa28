#pragma once

#include <QPoint>
#include <QSize>

// Where the window numbered `index` (from 0) goes when document windows open one below and to
// the right of the other by `step`, starting again at the top left once the next would reach
// past the area. A window larger than the area goes to its top left.
[[nodiscard]] QPoint CascadePosition(QSize window, QSize area, int index, int step);
