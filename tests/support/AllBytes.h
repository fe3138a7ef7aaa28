#pragma once

#include <string>

// Every byte value from 0x00 to 0xFF once, in order: NUL, lone CR and LF and the high half
// included.
inline std::string AllBytes()
{
    std::string bytes;
    for (int b = 0; b < 256; ++b)
        bytes += static_cast<char>(b);
    return bytes;
}
