#include "ui/DialogUnits.h"

#include <QFontMetrics>
#include <QWidget>

namespace {
// The average character width as the classic dialog-unit base: the width of the 52 letters.
int BaseX(const QWidget* dialog)
{
    const QFontMetrics metrics(dialog->font());
    const int letters = metrics.horizontalAdvance(
        QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"));
    return (letters / 26 + 1) / 2;
}
} // namespace

namespace DialogUnits {
int ToPixelsX(const QWidget* dialog, int units)
{
    return units * BaseX(dialog) / 4;
}

int ToPixelsY(const QWidget* dialog, int units)
{
    return units * QFontMetrics(dialog->font()).height() / 8;
}

QSize ToPixels(const QWidget* dialog, int width, int height)
{
    return QSize(ToPixelsX(dialog, width), ToPixelsY(dialog, height));
}
} // namespace DialogUnits
