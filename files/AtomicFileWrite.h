#pragma once

#include <string>
#include <string_view>

// Writes the bytes to a new file beside the target and renames it over the target, so the
// target holds either its old content or all of the new, never a part. An existing target
// keeps its permissions, and a symbolic link keeps pointing where it did. Gives 0, or the
// errno of the step that failed (the target is then untouched and no stray file is left).
[[nodiscard]] int WriteFileAtomically(const std::string& path, std::string_view bytes);
