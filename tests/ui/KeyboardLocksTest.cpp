/*
 * Checks how the caps, num and scroll lock states are read from a folder that has one subfolder
 * per keyboard light, each with a brightness file inside. Each table case builds such a tree in a
 * temporary folder through Led, hands its path to KeyboardLocks::Read and compares the three
 * flags. A last test reads a folder that does not exist.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include "tests/support/TempDir.h"
#include "ui/KeyboardLocks.h"

namespace {
// Makes one light as a folder of that name. A null brightness leaves the folder without its file,
// which is how a case gets an unreadable light.
void Led(const TempDir& folder, const std::string& name, const char* brightness)
{
    const std::string led = folder.file(name);
    mkdir(led.c_str(), 0700);
    if (brightness)
        WriteFileBytes(led + "/brightness", brightness);
}
} // namespace

TEST(KeyboardLocks, ReadsTheKeyboardLightsAnyLitOneCounting)
{
    struct Case {
        const char* name;
        std::vector<std::pair<const char*, const char*>> leds; // device::light, brightness
        bool caps, num, scroll;
    } cases[] = {
        { "no lights at all", {}, false, false, false },
        { "all dark",
            { { "input3::capslock", "0\n" }, { "input3::numlock", "0\n" },
                { "input3::scrolllock", "0\n" } },
            false, false, false },
        { "one lit of two keyboards",
            { { "input3::numlock", "0\n" }, { "input7::numlock", "1\n" },
                { "input3::capslock", "1\n" } },
            true, true, false },
        { "unreadable brightness counts as dark",
            { { "input3::scrolllock", nullptr }, { "input4::capslock", "x" } }, false, false,
            false },
        { "other lights ignored", { { "phy0-led", "1\n" }, { "input3::kana", "1\n" } }, false,
            false, false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new folder for each case, so the lights of one case do not count in the next.
        TempDir folder;
        for (const auto& [name, brightness] : c.leds)
            Led(folder, name, brightness);
        const KeyboardLocks locks = KeyboardLocks::Read(folder.path());
        EXPECT_EQ(locks.caps, c.caps);
        EXPECT_EQ(locks.num, c.num);
        EXPECT_EQ(locks.scroll, c.scroll);
    }
}

TEST(KeyboardLocks, MissingFolderMeansAllOff)
{
    TempDir folder;
    const KeyboardLocks locks = KeyboardLocks::Read(folder.file("no-such-folder"));
    EXPECT_FALSE(locks.caps || locks.num || locks.scroll);
}
