#pragma once

#include <QProxyStyle>

// The style the program's windows are drawn in: the one Qt chose for the run (the desktop's,
// or -style, or QT_STYLE_OVERRIDE), whose standard images that a window seldom shows are made
// when they are first drawn rather than when the window is made. A toolbar's extension button
// (shown only when the bar is too short for its buttons) and a document window's own menu ask
// for their images the moment they are made, and the first image read loads every
// image-format plugin installed.
class ApplicationStyle final : public QProxyStyle {
    Q_OBJECT
public:
    // Takes over `base`, as any proxy style does.
    explicit ApplicationStyle(QStyle* base);

    QIcon standardIcon(StandardPixmap standardIcon, const QStyleOption* option = nullptr,
        const QWidget* widget = nullptr) const override;
};

// Puts the application style over the style the application has now.
void InstallApplicationStyle();

// The style under any proxy over it: the one whose name says which style the run uses.
[[nodiscard]] const QStyle* UnderlyingStyle(const QStyle* style);
