#include "ui/HelpWindow.h"

#include <QPushButton>
#include <QTextBlock>
#include <QTextDocument>

#include "ui/HtmlView.h"

HelpWindow::HelpWindow(const std::string& helpPath, QWidget* parent)
    : HtmlPageDialog(
        QStringLiteral("Quillet - Help"), "helpDialog", QRect(5, 30, 394, 230), helpPath, parent)
{
    // No system menu, so no close box.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    // Read beside the text while the user types.
    setModal(false);
    m_home = Browser().source();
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

void HelpWindow::ShowSection(const std::string& anchor)
{
    // Back on the help file first, so that the mark is looked for in it.
    if (Browser().source().adjusted(QUrl::RemoveFragment) != m_home)
        OnIndex();
    const QString name = QString::fromLatin1(anchor.c_str());
    if (name.isEmpty() || !HasSection(name)) {
        OnIndex();
        return;
    }
    QUrl section = m_home;
    section.setFragment(name);
    Browser().setSource(section, QTextDocument::HtmlResource);
}

bool HelpWindow::HasSection(const QString& anchor) const
{
    const QTextDocument* page = Browser().document();
    for (QTextBlock block = page->begin(); block.isValid(); block = block.next()) {
        if (block.charFormat().anchorNames().contains(anchor))
            return true;
        for (auto it = block.begin(); !it.atEnd(); ++it)
            if (it.fragment().charFormat().anchorNames().contains(anchor))
                return true;
    }
    return false;
}
