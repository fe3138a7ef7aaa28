#pragma once

// The sizes every whole-text operation shares.
namespace TextSizes {
// Characters fetched from the control, or bytes read from a file, per request.
constexpr long BlockSize = 100000;
// Texts longer than this get progress lines.
constexpr long LargeText = 1024000;
// Loading stops once more than this has been read; typing and pasting stop at it.
constexpr long TextLimit = 5120000;
} // namespace TextSizes
