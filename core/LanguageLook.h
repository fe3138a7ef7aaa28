#pragma once

#include "core/ColumnLanguage.h"
#include "core/TextStyle.h"

// How a style of a language looks over the window's text style: plain text keeps the style's
// own colour, the sequence columns take a colour between text and background (dimmed), and
// the others a colour of a set chosen for a dark or a light background, so that they read on
// every scheme. The font, size and background stay the text style's.
struct LexStyleLook {
    BgrColour colour = 0;
    bool bold = false;
};

[[nodiscard]] LexStyleLook LookOfLexStyle(LexStyle style, const TextStyleLook& look);
