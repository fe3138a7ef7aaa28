#pragma once

#include <span>

// Toolbar 128: the command of each button from left to right; 0 stands for a separator gap.
// Button images are 15 by 15 units.
namespace ToolbarResource {
constexpr int ImageSize = 15;
constexpr int Separator = 0;

[[nodiscard]] std::span<const int> MainFrame();
} // namespace ToolbarResource
