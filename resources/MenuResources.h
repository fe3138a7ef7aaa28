#pragma once

#include <string_view>
#include <vector>

#include "resources/CommandIds.h"

// A menu resource as data: each top-level entry is a popup; items are commands, separators or
// nested popups. A "&" marks the mnemonic letter, no letter twice in one menu; the keys shown
// beside an item are its accelerators (resources/AcceleratorTable.h), never part of the text.
// A popup carries the object name its menu gets ("fileMenu"); a command's widgets are named
// after the command (resources/CommandNames.h).
struct MenuItem {
    enum class Kind { Command, Separator, Popup };
    Kind kind = Kind::Separator;
    std::string_view text;
    Cmd id = Cmd::None;
    std::vector<MenuItem> items; // a popup's contents
    std::string_view name; // a popup's object name

    static MenuItem Command(std::string_view text, Cmd id)
    {
        return { Kind::Command, text, id, {}, {} };
    }
    static MenuItem Separator() { return {}; }
    static MenuItem Popup(std::string_view text, std::string_view name, std::vector<MenuItem> items)
    {
        return { Kind::Popup, text, Cmd::None, std::move(items), name };
    }
};

using MenuResource = std::vector<MenuItem>;

namespace MenuResources {
constexpr int NoDocument = 128; // shown while no document window is active
constexpr int Document = 129; // the document type's menu

// What the object names of a menu's popups start with, so that the two menus' popups differ:
// "fileMenu" in the document menu, "noDocumentFileMenu" in the other; empty for the document
// menu and any other number.
[[nodiscard]] std::string_view NamePrefix(int id);

// The menu of that number; empty for any other number.
[[nodiscard]] const MenuResource& Menu(int id);
} // namespace MenuResources
