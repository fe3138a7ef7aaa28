#pragma once

#include <string>

class QWidget;

// F1: the help, opened at the section about the window or dialog that has the focus, modal
// dialogs included.
namespace HelpKey {
// The help file's mark for the window holding `focus`: looked up for `focus` and each widget
// around it up to its window, by object name or class name. Empty when none is known.
[[nodiscard]] std::string SectionFor(const QWidget* focus);
// Makes F1 open the help anywhere in the program for as long as `owner` lives; the help
// belongs to `owner` (the main window).
void Install(QWidget& owner);
} // namespace HelpKey
