#pragma once

#include <QApplication>
#include <QWidget>
#include <vector>

#include "ui/HelpWindow.h"

// The help windows on the screen now, wherever they belong.
inline std::vector<HelpWindow*> ShownHelpWindows()
{
    std::vector<HelpWindow*> shown;
    for (QWidget* window : QApplication::topLevelWidgets())
        if (auto* help = qobject_cast<HelpWindow*>(window); help && help->isVisible())
            shown.push_back(help);
    return shown;
}

// The one help window shown; null when there is none or more than one.
inline HelpWindow* ShownHelp()
{
    const std::vector<HelpWindow*> shown = ShownHelpWindows();
    return shown.size() == 1 ? shown.front() : nullptr;
}
