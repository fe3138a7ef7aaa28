#pragma once

#include <string>

#include "core/SettingsRecord.h"

// One character format for the whole text: face, size, colour, bold and italic together.
struct CharFormat {
    std::string faceName;
    int sizeTwips = 0; // 1/20 of a point
    BgrColour colour = 0; // 0x00BBGGRR
    bool bold = false;
    bool italic = false;
};
