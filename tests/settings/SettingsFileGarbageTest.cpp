// A settings file damaged in every way a file can be: each value that cannot be used gives
// its default, what can be used is kept, nothing crashes, and the file the next exit writes
// reads back as the record it was written from.
#include <cstdio>
#include <filesystem>
#include <functional>
#include <gtest/gtest.h>
#include <string>

#include "settings/AppSettings.h"
#include "settings/SecretBox.h"
#include "settings/SettingsStore.h"
#include "tests/support/AllBytes.h"
#include "tests/support/TempDir.h"

namespace {
std::string ConfFile()
{
    return std::string(std::getenv("XDG_CONFIG_HOME")) + "/Harnwell/Quillet v1.7.conf";
}

const HistoryList kMachineSeeds { "localhost", "ftp.example.com" };

void ExpectSameRecord(const AppSettingsRecord& a, const AppSettingsRecord& b)
{
    EXPECT_EQ(a.Machine, b.Machine);
    EXPECT_EQ(a.User, b.User);
    EXPECT_EQ(a.Password, b.Password);
    EXPECT_EQ(a.Template, b.Template);
    EXPECT_EQ(a.FilePath, b.FilePath);
    EXPECT_EQ(a.HelpPath, b.HelpPath);
    EXPECT_EQ(a.SafeSend, b.SafeSend);
    EXPECT_EQ(a.GlobalUserPass, b.GlobalUserPass);
    EXPECT_EQ(a.ConvertUnprint, b.ConvertUnprint);
    EXPECT_EQ(a.ConvertPipe, b.ConvertPipe);
    EXPECT_EQ(a.ConvertTab, b.ConvertTab);
    EXPECT_EQ(a.NoWarnUnprint, b.NoWarnUnprint);
    EXPECT_EQ(a.WarnLen80, b.WarnLen80);
    EXPECT_EQ(a.TextStyle, b.TextStyle);
    EXPECT_EQ(a.Font.height, b.Font.height);
    EXPECT_EQ(a.Font.weight, b.Font.weight);
    EXPECT_EQ(a.Font.italic, b.Font.italic);
    EXPECT_EQ(a.Font.faceName, b.Font.faceName);
    EXPECT_EQ(a.bgColour, b.bgColour);
    EXPECT_EQ(a.fgColour, b.fgColour);
}

// A password sealed under a key of another user's: a valid protected text that this user's
// key cannot open.
std::string SealedUnderAnotherKey()
{
    TempDir other;
    SecretBox box(other.file("secret.key"));
    return box.Protect("their password");
}

class SettingsFileGarbage : public ::testing::Test {
protected:
    void SetUp() override { AppSettings = AppSettingsRecord {}; }
    // Loads the file, then saves and loads again: the written file must give the same record.
    AppSettingsRecord LoadedFrom(const std::string& file)
    {
        std::filesystem::create_directories(std::filesystem::path(ConfFile()).parent_path());
        WriteFileBytes(ConfFile(), file);
        AppSettings = AppSettingsRecord {};
        LoadSettings();
        const AppSettingsRecord loaded = AppSettings;
        std::remove(ConfFile().c_str());
        SaveSettings();
        AppSettings = AppSettingsRecord {};
        LoadSettings();
        ExpectSameRecord(AppSettings, loaded);
        std::remove(ConfFile().c_str());
        return loaded;
    }
};
} // namespace

TEST_F(SettingsFileGarbage, UnusableValuesGiveTheirDefaultsAndUsableOnesAreKept)
{
    struct Case {
        const char* name;
        std::string file;
        std::function<void(const AppSettingsRecord&)> check;
    } cases[] = {
        { "numbers that are not numbers",
            "[Settings]\nSafeSend=yes\nGlobalUserPass=\nConvertTab=1.5\nTextStyle=3x\n"
            "lfHeight=--12\nlfWeight=0x190\nbgColour=red\nNumMachine=three\nWarnLen80= 0 \n",
            [](const AppSettingsRecord& s) {
                EXPECT_EQ(s.SafeSend, 1);
                EXPECT_EQ(s.GlobalUserPass, 1);
                EXPECT_EQ(s.ConvertTab, 1);
                EXPECT_EQ(s.TextStyle, 3);
                EXPECT_EQ(s.Font.height, -12);
                EXPECT_EQ(s.Font.weight, 400);
                EXPECT_EQ(s.bgColour, 0u);
                EXPECT_EQ(s.MachineHistory, kMachineSeeds);
                EXPECT_EQ(s.WarnLen80, 0) << "blanks around a number are allowed";
            } },
        { "numbers beyond 32 bits",
            "[Settings]\nNumFileName=99999999999\nfgColour=4294967296\nTextStyle=-2147483649\n"
            "lfHeight=-2147483648\n",
            [](const AppSettingsRecord& s) {
                EXPECT_TRUE(s.FileNameHistory.empty());
                EXPECT_EQ(s.fgColour, 60160u);
                EXPECT_EQ(s.TextStyle, 3);
                EXPECT_EQ(s.Font.height, -2147483647 - 1);
            } },
        { "huge and negative counts",
            "[Settings]\nNumMachine=2147483647\nMachine_5=kept\nNumTemplate=-7\n"
            "Template_0=never read\nlfItalic=-1\n",
            [](const AppSettingsRecord& s) {
                ASSERT_EQ(s.MachineHistory.size(), 1000u) << "no more than the bound is read";
                EXPECT_EQ(s.MachineHistory[1000 - 1 - 5], "kept");
                EXPECT_TRUE(s.TemplateHistory.empty()) << "a negative count seeds nothing";
                EXPECT_EQ(s.Font.italic, 255);
            } },
        { "overlong face name", "[Settings]\nlfFaceName=" + std::string(5000, 'W') + "\n",
            [](const AppSettingsRecord& s) { EXPECT_EQ(s.Font.faceName, std::string(31, 'W')); } },
        { "protected password that is not base64", "[Settings]\nn_map=sbx1:%%%not*base64\n",
            [](const AppSettingsRecord& s) { EXPECT_EQ(s.Password, ""); } },
        { "protected password cut short",
            "[Settings]\nn_map=" + SealedUnderAnotherKey().substr(0, 20) + "\n",
            [](const AppSettingsRecord& s) { EXPECT_EQ(s.Password, ""); } },
        { "password sealed under another user's key",
            "[Settings]\nn_map=" + SealedUnderAnotherKey() + "\nMachine=mvs1\n",
            [](const AppSettingsRecord& s) {
                EXPECT_EQ(s.Password, "");
                EXPECT_EQ(s.Machine, "mvs1");
            } },
        { "legacy password of three thousand digits",
            "[Settings]\nn_map=" + std::string(3000, '7') + "\n",
            [](const AppSettingsRecord& s) { EXPECT_EQ(s.Password.size(), 1000u); } },
        { "file cut inside a quoted value",
            "[Settings]\nMachine=mvs1\nUser=joe\nTemplate=\"'edvp.srce(#",
            [](const AppSettingsRecord& s) {
                EXPECT_EQ(s.Machine, "mvs1");
                EXPECT_EQ(s.User, "joe");
            } },
        { "file cut inside the section name", "[Sett",
            [](const AppSettingsRecord& s) {
                EXPECT_EQ(s.Machine, "localhost");
                EXPECT_EQ(s.Template, "#");
                EXPECT_EQ(s.MachineHistory, kMachineSeeds);
            } },
        { "lines that are not settings",
            "[Settings]\nMachine=mvs1\nthis line has no equals sign\n=no key\n\\\\\\\n"
            "Machine_x=1\n;comment=1\nUser=joe\n",
            [](const AppSettingsRecord& s) {
                EXPECT_EQ(s.Machine, "mvs1");
                EXPECT_EQ(s.User, "joe");
            } },
        // Bytes a save never writes raw: Qt reads the file as UTF-8 and gives up on a line or on
        // the rest of the file where quotes, NUL or line breaks stand inside a value; each key
        // then holds what the file says or its default, never anything else.
        { "every byte value written raw in a text",
            "[Settings]\nMachine=" + AllBytes() + "\nUser=joe\nSafeSend=0\n",
            [](const AppSettingsRecord& s) {
                EXPECT_TRUE(s.User == "joe" || s.User.empty()) << s.User;
                EXPECT_TRUE(s.SafeSend == 0 || s.SafeSend == 1) << s.SafeSend;
                EXPECT_EQ(s.Template, "#");
            } },
        { "bytes above 127 written raw in a text",
            "[Settings]\nMachine=" + AllBytes().substr(128) + "\nUser=joe\nSafeSend=0\n",
            [](const AppSettingsRecord& s) {
                EXPECT_EQ(s.User, "joe");
                EXPECT_EQ(s.SafeSend, 0);
            } },
        { "nothing but binary bytes", AllBytes() + AllBytes(),
            [](const AppSettingsRecord& s) {
                EXPECT_EQ(s.Machine, "localhost");
                EXPECT_EQ(s.SafeSend, 1);
            } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.check(LoadedFrom(c.file));
    }
}

// Unlike every other number, a Security value that cannot be used never gives the default (plain
// FTP): it stays damaged, and no transfer connects under it. Only a missing key is the default.
TEST_F(SettingsFileGarbage, ASecurityValueThatCannotBeUsedStaysDamagedAcrossAnExit)
{
    const int damaged = AppSettingsRecord::kDamagedSecurity;
    struct Case {
        std::string line;
        int security;
    } cases[] = {
        { "Security=1.0\n", damaged },
        { "Security=yes\n", damaged },
        { "Security=\n", damaged },
        { "Security=0x1\n", damaged },
        { "Security=42\n", 42 },
        { "Security=-1\n", -1 },
        { "Security= 1 \n", 1 },
        { "Security=0\n", 0 },
        { "", 0 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        const AppSettingsRecord loaded = LoadedFrom("[Settings]\nUser=joe\n" + c.line);
        EXPECT_EQ(loaded.Security, c.security);
        EXPECT_EQ(AppSettings.Security, c.security) << "as read again after the exit";
    }
}
