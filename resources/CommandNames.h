#pragma once

#include <string>

#include "resources/CommandIds.h"

// The word a command's widgets are named after, in lowerCamelCase ("newFile", "receive"): its
// action is "<word>Action", its toolbar button "<word>Button", its status-bar pane
// "<word>Pane". Tests and accessibility tools find the widgets by these names. Empty for
// Cmd::None and for any number that names no command.
[[nodiscard]] std::string CommandName(Cmd id);
