#include "editor/EditContextMenu.h"

#include <QAction>
#include <QMenu>
#include <algorithm>

#include "resources/CommandIds.h"
#include "resources/MenuResources.h"
#include "ui/CommandActions.h"
#include "ui/CommandTarget.h"

namespace {
// The popup of the document menu that holds the clipboard commands.
const MenuItem* EditPopup()
{
    for (const MenuItem& popup : MenuResources::Menu(MenuResources::Document)) {
        const bool holdsPaste = std::any_of(popup.items.begin(), popup.items.end(),
            [](const MenuItem& item) { return item.id == Cmd::EditPaste; });
        if (holdsPaste)
            return &popup;
    }
    return nullptr;
}

bool IsEnabled(CommandTarget& route, Cmd id)
{
    // A command no link answers for is greyed.
    CommandState state;
    return route.OnUpdateCommand(id, state) && state.enabled;
}
} // namespace

namespace EditContextMenu {
QMenu* Create(CommandTarget& route, QWidget* parent)
{
    auto* menu = new QMenu(parent);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    const MenuItem* popup = EditPopup();
    if (!popup)
        return menu;
    for (const MenuItem& item : popup->items) {
        if (item.kind == MenuItem::Kind::Separator) {
            menu->addSeparator();
            continue;
        }
        if (item.kind != MenuItem::Kind::Command)
            continue;
        const Cmd id = item.id;
        QAction* action = menu->addAction(
            QString::fromLatin1(item.text.data(), static_cast<qsizetype>(item.text.size())));
        action->setData(CommandNumber(id));
        // The same keys as the Edit menu shows; they are the window's to carry out.
        CommandActions::ShowKeys(*action, id);
        action->setShortcutVisibleInContextMenu(true);
        action->setEnabled(IsEnabled(route, id));
        QObject::connect(action, &QAction::triggered, menu, [&route, id] {
            if (IsEnabled(route, id))
                route.OnCommand(id);
        });
    }
    return menu;
}
} // namespace EditContextMenu
