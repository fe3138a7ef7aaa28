/*
 * Turns a menu resource into a tree of QMenu popups filled with the shared actions that
 * CommandActions hands out. BuildMenu walks the top-level entries, and BuildPopup calls itself for
 * nested ones; both fill the same BuiltMenu, so the caller gets the menu-bar order, the flat list
 * and the Window popup from one pass. The popups draw through one shared style object, created
 * when the first of them is built.
 */
#include "ui/MenuBuilder.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QPointer>
#include <QProxyStyle>
#include <QStyleFactory>

#include "resources/CommandIds.h"
#include "ui/ApplicationStyle.h"
#include "ui/CommandActions.h"
#include "ui/Latin1Text.h"

QString PlainMenuText(const QString& text)
{
    // Without a tab indexOf gives -1, and left(-1) returns the whole text.
    QString plain = text.left(text.indexOf(QLatin1Char('\t')));
    QString out;
    for (qsizetype i = 0; i < plain.size(); ++i) {
        // The character after a marker is copied unseen, so "A && B" gives "A & B". A single "&"
        // at the very end marks nothing and stays.
        if (plain[i] == QLatin1Char('&') && i + 1 < plain.size())
            ++i;
        out += plain[i];
    }
    return out;
}

namespace {
// Desktop menus let the pointer or the arrow keys rest on a greyed item too, so that its prompt
// shows in the message pane; choosing it still does nothing.
class MenuStyle : public QProxyStyle {
public:
    using QProxyStyle::QProxyStyle;
    int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
        QStyleHintReturn* returnData) const override
    {
        if (hint == SH_Menu_AllowActiveAndDisabled)
            return 1;
        return QProxyStyle::styleHint(hint, option, widget, returnData);
    }
};

// One for every menu, over the style the application uses; it lives as long as the application,
// so it outlasts every menu that uses it.
QStyle* SharedMenuStyle()
{
    static QPointer<QStyle> style;
    if (!style) {
        // A proxy style takes ownership of its base, so it gets a fresh style of the same name
        // rather than the application's own object.
        style
            = new MenuStyle(QStyleFactory::create(UnderlyingStyle(QApplication::style())->name()));
        style->setParent(qApp);
    }
    return style;
}

bool HoldsWindowCommands(const std::vector<MenuItem>& items)
{
    // The Window popup is recognised by its Cascade command, not by its name. Nested popups are
    // not searched: each is tested when it is built itself.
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

QString PopupObjectName(std::string_view prefix, std::string_view name)
{
    QString objectName = Latin1Text(name);
    // An empty name stays empty even with a prefix; there is no first letter to raise.
    if (prefix.empty() || objectName.isEmpty())
        return objectName;
    objectName[0] = objectName[0].toUpper();
    return Latin1Text(prefix) + objectName;
}

QMenu* BuildPopup(const MenuItem& popup, const CommandActions& actions, QWidget* parent,
    std::string_view namePrefix, BuiltMenu& built)
{
    auto* menu = new QMenu(Latin1Text(popup.text), parent);
    menu->setObjectName(PopupObjectName(namePrefix, popup.name));
    menu->setAccessibleName(PlainMenuText(menu->title()));
    menu->setToolTipsVisible(false);
    menu->setStyle(SharedMenuStyle());
    // Added before its items are built, so a popup stands ahead of its nested ones in the list.
    built.all.push_back(menu);
    if (HoldsWindowCommands(popup.items))
        built.windowMenu = menu;
    for (const MenuItem& item : popup.items) {
        switch (item.kind) {
        case MenuItem::Kind::Separator:
            menu->addSeparator();
            break;
        case MenuItem::Kind::Popup:
            // The enclosing menu is passed as parent because addMenu does not take ownership;
            // nested popups are deleted with it.
            menu->addMenu(BuildPopup(item, actions, menu, namePrefix, built));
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

BuiltMenu BuildMenu(const MenuResource& resource, const CommandActions& actions, QWidget* parent,
    std::string_view namePrefix)
{
    BuiltMenu built;
    for (const MenuItem& popup : resource)
        built.topLevel.push_back(BuildPopup(popup, actions, parent, namePrefix, built));
    return built;
}
