#pragma once

#include <QString>
#include <string_view>
#include <vector>

#include "resources/MenuResources.h"

class CommandActions;
class QMenu;
class QWidget;

// The popups of one menu resource, built over the shared command actions.
struct BuiltMenu {
    std::vector<QMenu*> topLevel; // in menu-bar order
    std::vector<QMenu*> all; // every popup, nested ones included
    QMenu* windowMenu = nullptr; // the popup that lists the open document windows, if any
};

// The "Recent File" item becomes the recent-file slots (placeholder and entries). Each popup is
// named after its entry in the resource, behind `namePrefix` when one is given ("noDocument"
// and "fileMenu" give "noDocumentFileMenu").
[[nodiscard]] BuiltMenu BuildMenu(const MenuResource& resource, const CommandActions& actions,
    QWidget* parent, std::string_view namePrefix = {});

// The text without its mnemonic markers and accelerator text: "&Open...\tCtrl+O" gives
// "Open...". Used for accessible names.
[[nodiscard]] QString PlainMenuText(const QString& text);
