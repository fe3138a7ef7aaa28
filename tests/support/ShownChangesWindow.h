#pragma once

#include <QApplication>

#include "editor/ChangesWindow.h"

// The changes window on the screen now; null when there is none.
inline ChangesWindow* OpenChangesWindow()
{
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (auto* dialog = qobject_cast<ChangesWindow*>(widget); dialog && dialog->isVisible())
            return dialog;
    return nullptr;
}
