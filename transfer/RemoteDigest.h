#pragma once

#include <optional>
#include <string>

#include "settings/RemoteFileSpec.h"

// The SHA-256 of a file's bytes (32 raw bytes), or none when it cannot be read.
[[nodiscard]] std::optional<std::string> FileDigest(const std::string& path);

// Which remote file a digest belongs to: the machine, the user and the name.
[[nodiscard]] std::string RemoteKey(const RemoteFileSpec& remote);
