#pragma once

#include <QApplication>

#include "editor/CChangesDlg.h"

// The changes window on the screen now; null when there is none.
inline CChangesDlg* OpenChangesWindow()
{
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (auto* dialog = qobject_cast<CChangesDlg*>(widget); dialog && dialog->isVisible())
            return dialog;
    return nullptr;
}
