#pragma once

#include <optional>

#include "core/CharFormat.h"
#include "core/SettingsRecord.h"

// How one text style looks: the format of the whole text and the window's background.
struct TextStyleLook {
    CharFormat format;
    BgrColour background = 0;
};

// The look of a style value: 0 is the custom style built from the settings' font and
// colours, 1 to 6 the presets; any other value has none.
[[nodiscard]] std::optional<TextStyleLook> LookOfTextStyle(
    int style, const SettingsRecord& settings);

// A step of applying the custom style: equal text and background colours would hide the text,
// so the background becomes the inverse colour (255 minus each of red, green and blue), and
// the settings keep it.
void KeepCustomTextVisible(SettingsRecord& settings);
