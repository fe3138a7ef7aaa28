#pragma once

#include <QString>

#include "resources/CommandIds.h"
#include "resources/CommandNames.h"

// The object name of one of a command's widgets: the command's word and what the widget is,
// as "newFileButton" or "capsLockPane".
[[nodiscard]] inline QString CommandObjectName(Cmd id, const char* kind)
{
    return QString::fromStdString(CommandName(id)) + QLatin1String(kind);
}
