#include "core/TextStyle.h"

#include <cstdlib>
#include <iterator>

namespace {
constexpr BgrColour Rgb(unsigned red, unsigned green, unsigned blue)
{
    return red | (green << 8) | (blue << 16);
}

struct Preset {
    const char* face;
    BgrColour text;
    BgrColour background;
};

constexpr BgrColour Grey = Rgb(193, 204, 217);
constexpr BgrColour Black = 0;
// Styles 1 to 6, all 10-point, neither bold nor italic.
constexpr Preset Presets[] = {
    { "Courier", Black, Grey },
    { "Fixedsys", Black, Grey },
    { "Fixedsys", Rgb(0, 235, 0), Black },
    { "Fixedsys", Rgb(152, 251, 152), Black },
    { "Fixedsys", Rgb(0, 255, 255), Black },
    { "Fixedsys", Rgb(255, 192, 203), Black },
};
constexpr int PresetSizeTwips = 200;

TextStyleLook CustomLook(const SettingsRecord& settings)
{
    const FontRecord& font = settings.Font;
    TextStyleLook look;
    look.format.faceName = font.faceName;
    // 12 twips per logical unit of height. A positive height (a cell height) counts the
    // same, and a height of 0 (any size) takes the presets' size, so the text stays visible.
    look.format.sizeTwips = 12 * std::abs(font.height);
    if (look.format.sizeTwips == 0)
        look.format.sizeTwips = PresetSizeTwips;
    look.format.colour = settings.fgColour;
    look.format.bold = font.weight > 400;
    look.format.italic = font.italic != 0;
    look.background = settings.bgColour;
    return look;
}
} // namespace

std::optional<TextStyleLook> LookOfTextStyle(int style, const SettingsRecord& settings)
{
    if (style == 0)
        return CustomLook(settings);
    if (style < 1 || style > static_cast<int>(std::size(Presets)))
        return std::nullopt;
    const Preset& preset = Presets[style - 1];
    TextStyleLook look;
    look.format.faceName = preset.face;
    look.format.sizeTwips = PresetSizeTwips;
    look.format.colour = preset.text;
    look.background = preset.background;
    return look;
}

void KeepCustomTextVisible(SettingsRecord& settings)
{
    if (settings.fgColour == settings.bgColour)
        settings.bgColour = ~settings.bgColour & 0x00FFFFFF;
}
