#pragma once

#include <span>
#include <string_view>

#include "resources/CommandIds.h"

// Accelerator table 128, used by the main frame and, since the document type has none of its
// own, in document windows too. Keys are in Qt's portable key-sequence text.
struct Accelerator {
    std::string_view key;
    Cmd id;
};

namespace AcceleratorTable {
[[nodiscard]] std::span<const Accelerator> ForMainWindow();
} // namespace AcceleratorTable
