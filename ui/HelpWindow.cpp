#include "ui/HelpWindow.h"

#include <QPushButton>

#include "ui/HtmlView.h"

HelpWindow::HelpWindow(const std::string& helpPath, QWidget* parent)
    : HtmlPageDialog(
        QStringLiteral("Quillet - Help"), "helpDialog", QRect(5, 30, 394, 230), helpPath, parent)
{
    // No system menu, so no close box.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    // INDEX takes the top left; Print moves beside Print Setup.
    QPushButton* index = AddButton(QStringLiteral("INDEX"), "indexButton");
    Place(index, kMargin, kMargin, kButtonWidth, kButtonHeight);
    connect(index, &QPushButton::clicked, this, &HelpWindow::OnIndex);
    auto* print = findChild<QPushButton*>(QStringLiteral("printButton"));
    Place(print, kWidth - kMargin - 2 * kButtonWidth - 4, kMargin, kButtonWidth, kButtonHeight);
    setTabOrder(index, print);
}

void HelpWindow::OnIndex()
{
    Browser().Navigate(Url());
}
