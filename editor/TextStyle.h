#pragma once

#include <optional>

#include "settings/AppSettings.h"
#include "editor/CharFormat.h"

// How one text style looks: the format of the whole text and the window's background.
struct TextStyleLook {
    CharFormat format;
    COLORREF background = 0;
};

// The look of a style value: 0 is the custom style built from the settings' font and
// colours, 1 to 6 the presets; any other value has none. The custom style with equal text
// and background colours makes the background the inverse colour and keeps it in the
// settings, so the text never disappears.
[[nodiscard]] std::optional<TextStyleLook> LookOfTextStyle(int style, AppSettingsRecord& settings);
