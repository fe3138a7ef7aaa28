#pragma once

#include <string>

#include "settings/RemoteFileSpec.h"

// Which remote file a window's reference copy belongs to: the machine, the user and the name.
[[nodiscard]] std::string RemoteKey(const RemoteFileSpec& remote);
