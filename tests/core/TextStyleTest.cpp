// The looks of the text styles worked out from the settings record: the presets, the custom
// style from the font record and colours, and the inverse background that keeps it readable.
#include <cstdint>
#include <cstring>
#include <gtest/gtest.h>

#include "core/TextStyle.h"

TEST(TextStyle, PresetsHaveTheirFacesColoursAndTenPoints)
{
    SettingsRecord settings;
    struct Case {
        int style;
        const char* face;
        BgrColour text;
        BgrColour background;
    } cases[] = {
        { 1, "Courier", 0, 14273729 },
        { 2, "Fixedsys", 0, 14273729 },
        { 3, "Fixedsys", 60160, 0 },
        { 4, "Fixedsys", 10025880, 0 },
        { 5, "Fixedsys", 16776960, 0 },
        { 6, "Fixedsys", 13353215, 0 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.style);
        const auto look = LookOfTextStyle(c.style, settings);
        ASSERT_TRUE(look);
        EXPECT_EQ(look->format.faceName, c.face);
        EXPECT_EQ(look->format.sizeTwips, 200);
        EXPECT_EQ(look->format.colour, c.text);
        EXPECT_EQ(look->background, c.background);
        EXPECT_FALSE(look->format.bold);
        EXPECT_FALSE(look->format.italic);
    }
    for (int outside : { -1, 7, 100 }) {
        SCOPED_TRACE(outside);
        EXPECT_FALSE(LookOfTextStyle(outside, settings));
    }
}

TEST(TextStyle, CustomStyleComesFromTheFontRecordAndColours)
{
    struct Case {
        const char* name;
        int height;
        int weight;
        int italic;
        BgrColour fg;
        BgrColour bg;
        int twips;
        bool bold;
        BgrColour shownBg;
    } cases[] = {
        { "the default record", -12, 400, 0, 0xFFFFFF, 0, 144, false, 0 },
        { "bold above 400", -16, 401, 0, 0xFFFFFF, 0, 192, true, 0 },
        { "italic", -10, 700, 1, 0x00FF00, 0x000080, 120, true, 0x000080 },
        { "equal colours: as the settings hold them", -12, 400, 0, 7, 7, 144, false, 7 },
        { "height 0: the presets' size", 0, 400, 0, 1, 2, 200, false, 2 },
        { "a cell height counts the same", 12, 400, 0, 1, 2, 144, false, 2 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SettingsRecord settings;
        settings.Font.faceName = "Fixedsys";
        settings.Font.height = c.height;
        settings.Font.weight = c.weight;
        settings.Font.italic = static_cast<std::uint8_t>(c.italic);
        settings.fgColour = c.fg;
        settings.bgColour = c.bg;
        const auto look = LookOfTextStyle(0, settings);
        ASSERT_TRUE(look);
        EXPECT_EQ(look->format.faceName, "Fixedsys");
        EXPECT_EQ(look->format.sizeTwips, c.twips);
        EXPECT_EQ(look->format.bold, c.bold);
        EXPECT_EQ(look->format.italic, c.italic != 0);
        EXPECT_EQ(look->format.colour, c.fg);
        EXPECT_EQ(look->background, c.shownBg);
        EXPECT_EQ(settings.bgColour, c.bg) << "the look only answers";
    }
}

TEST(TextStyle, EqualCustomColoursGetTheInverseBackground)
{
    struct Case {
        const char* name;
        BgrColour fg;
        BgrColour bg;
        BgrColour kept;
    } cases[] = {
        { "both black: white", 0, 0, 0xFFFFFF },
        { "both white: black", 0xFFFFFF, 0xFFFFFF, 0 },
        { "equal colours: 255 minus each", 0x123456, 0x123456, 0xEDCBA9 },
        { "different colours stay", 0x123456, 0x123457, 0x123457 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SettingsRecord settings;
        settings.fgColour = c.fg;
        settings.bgColour = c.bg;
        KeepCustomTextVisible(settings);
        EXPECT_EQ(settings.fgColour, c.fg);
        EXPECT_EQ(settings.bgColour, c.kept);
    }
}
