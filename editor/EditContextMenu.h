#pragma once

class CommandTarget;
class QMenu;
class QWidget;

// The editor window's context menu: the window's Edit menu, whose items go through the
// window's command route. Each item's state is asked when the menu opens and again when it is
// chosen, so a greyed command is not carried out and every command does what it does from the
// menu bar (Paste is the view's byte-exact paste).
namespace EditContextMenu {
// A new menu, deleted when it closes.
[[nodiscard]] QMenu* Create(CommandTarget& route, QWidget* parent);
} // namespace EditContextMenu
