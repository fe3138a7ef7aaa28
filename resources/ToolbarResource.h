#pragma once

#include <span>

#include "resources/CommandIds.h"

// Toolbar 128: the command of each button from left to right; Separator stands for a gap.
// Button images are 15 by 15 units.
namespace ToolbarResource {
constexpr int ImageSize = 15;
constexpr Cmd Separator = Cmd::None;

[[nodiscard]] std::span<const Cmd> ForMainWindow();
} // namespace ToolbarResource
