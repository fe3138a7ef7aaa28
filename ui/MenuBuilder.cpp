#include "ui/MenuBuilder.h"

#include <QAction>
#include <QMenu>

#include "resources/CommandIds.h"
#include "ui/CommandActions.h"
#include "ui/Latin1Text.h"

QString PlainMenuText(const QString& text)
{
    QString plain = text.left(text.indexOf(QLatin1Char('\t')));
    QString out;
    for (qsizetype i = 0; i < plain.size(); ++i) {
        if (plain[i] == QLatin1Char('&') && i + 1 < plain.size())
            ++i;
        out += plain[i];
    }
    return out;
}

namespace {
bool HoldsWindowCommands(const std::vector<MenuItem>& items)
{
    for (const MenuItem& item : items)
        if (item.kind == MenuItem::Kind::Command && item.id == Cmd::WindowCascade)
            return true;
    return false;
}

void AddRecentFileSlots(QMenu* menu, const CommandActions& actions)
{
    menu->addAction(actions.RecentPlaceholder());
    for (int i = 0; i < RecentFileList::Size; ++i)
        menu->addAction(actions.RecentEntry(i));
}

QMenu* BuildPopup(
    const MenuItem& popup, const CommandActions& actions, QWidget* parent, BuiltMenu& built)
{
    auto* menu = new QMenu(Latin1Text(popup.text), parent);
    menu->setAccessibleName(PlainMenuText(menu->title()));
    menu->setToolTipsVisible(false);
    built.all.push_back(menu);
    if (HoldsWindowCommands(popup.items))
        built.windowMenu = menu;
    for (const MenuItem& item : popup.items) {
        switch (item.kind) {
        case MenuItem::Kind::Separator:
            menu->addSeparator();
            break;
        case MenuItem::Kind::Popup:
            menu->addMenu(BuildPopup(item, actions, menu, built));
            break;
        case MenuItem::Kind::Command:
            if (item.id == Cmd::RecentFileFirst)
                AddRecentFileSlots(menu, actions);
            else
                menu->addAction(actions.Command(item.id));
            break;
        }
    }
    return menu;
}
} // namespace

BuiltMenu BuildMenu(const MenuResource& resource, const CommandActions& actions, QWidget* parent)
{
    BuiltMenu built;
    for (const MenuItem& popup : resource)
        built.topLevel.push_back(BuildPopup(popup, actions, parent, built));
    return built;
}
