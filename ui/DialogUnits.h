#pragma once

#include <QSize>

class QWidget;

// Dialog templates are laid out in dialog units: a quarter of the average character width
// across, an eighth of the character height down, in the dialog's font.
namespace DialogUnits {
[[nodiscard]] int ToPixelsX(const QWidget* dialog, int units);
[[nodiscard]] int ToPixelsY(const QWidget* dialog, int units);
[[nodiscard]] QSize ToPixels(const QWidget* dialog, int width, int height);
} // namespace DialogUnits
