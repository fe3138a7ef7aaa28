#pragma once

#include <string_view>
#include <vector>

#include "resources/CommandIds.h"

// A menu resource as data: each top-level entry is a popup; items are commands, separators or
// nested popups. The text after a tab is the accelerator's text shown beside the item.
struct MenuItem {
    enum class Kind { Command, Separator, Popup };
    Kind kind = Kind::Separator;
    std::string_view text;
    Cmd id = Cmd::None;
    std::vector<MenuItem> items; // a popup's contents

    static MenuItem Command(std::string_view text, Cmd id)
    {
        return { Kind::Command, text, id, {} };
    }
    static MenuItem Separator() { return {}; }
    static MenuItem Popup(std::string_view text, std::vector<MenuItem> items)
    {
        return { Kind::Popup, text, Cmd::None, std::move(items) };
    }
};

using MenuResource = std::vector<MenuItem>;

namespace MenuResources {
constexpr int NoDocument = 128; // shown while no document window is active
constexpr int Document = 129; // the document type's menu

// The menu of that number; empty for any other number.
[[nodiscard]] const MenuResource& Menu(int id);
} // namespace MenuResources
