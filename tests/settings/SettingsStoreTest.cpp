/*
 * Runs LoadSettings and SaveSettings, and SettingsStore itself, against a real INI file under
 * XDG_CONFIG_HOME. The global AppSettings is the record both functions work on: a typical test
 * fills it, saves, resets it and loads again, so that the values compared must have come from the
 * store. The XDG variables have to be set beforehand and should name scratch folders, because the
 * conf file is deleted before each test. As file and record are shared, tests must not run side by
 * side on the same folders.
 */
#include <QSettings>
#include <QStringList>
#include <algorithm>
#include <climits>
#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>
#include <set>
#include <string>
#include <sys/stat.h>

#include "settings/AppSettings.h"
#include "settings/SettingsStore.h"
#include "tests/support/TempDir.h"

using namespace std::string_literals;

namespace {

std::string Env(const char* name)
{
    return std::getenv(name);
}

std::string ConfFile()
{
    return Env("XDG_CONFIG_HOME") + "/Harnwell/Quillet v1.7.conf";
}

std::string EveryByte()
{
    std::string bytes;
    for (int i = 0; i < 256; ++i)
        bytes += static_cast<char>(i);
    return bytes;
}

std::set<std::string> KeysInSettingsGroup()
{
    QSettings file(QString::fromStdString(ConfFile()), QSettings::IniFormat);
    file.beginGroup("Settings");
    std::set<std::string> keys;
    for (const QString& key : file.childKeys())
        keys.insert(key.toStdString());
    return keys;
}

// Each test starts from an empty store and an empty record, as a fresh process does.
class SettingsStoreTest : public ::testing::Test {
protected:
    // Removing a file that is not there does no harm, so the result is ignored. The record needs a
    // reset as well, being a global that keeps the values of the test before.
    void SetUp() override
    {
        std::remove(ConfFile().c_str());
        AppSettings = AppSettingsRecord {};
    }
};

} // namespace

// Loading first puts the defaults and seeds in the record, which is why two Machine_ and four
// Template_ entries are expected and no FileName_ entry. The sets are compared whole, so an extra
// key fails as well as a missing one.
TEST_F(SettingsStoreTest, SaveWritesEveryKeyToTheUsersConfFile)
{
    LoadSettings();
    SaveSettings();

    EXPECT_EQ(SettingsStore().FileName(), ConfFile());
    const std::set<std::string> expected = { "Machine", "User", "Template", "n_map", "NumMachine",
        "Machine_0", "Machine_1", "NumFileName", "NumTemplate", "Template_0", "Template_1",
        "Template_2", "Template_3", "FilePath", "HelpPath", "SafeSend", "GlobalUserPass",
        "ConvertUnprint", "ConvertPipe", "ConvertTab", "NoWarnUnprint", "WarnLen80", "TextStyle",
        "lfHeight", "lfWeight", "lfItalic", "lfFaceName", "bgColour", "fgColour", "ColumnGuides",
        "ShowWhitespace", "DataMode", "Security", "CaFile", "CheckRemoteChange", "HostCodePage",
        "NumLanguageChoice", "PrintInColour" };
    EXPECT_EQ(KeysInSettingsGroup(), expected);

    // Plain values stay readable in the file.
    const std::string file = ReadFileBytes(ConfFile());
    EXPECT_NE(file.find("[Settings]\n"), std::string::npos) << file;
    // The newlines at both ends make this match a whole line, so neither a longer key nor a longer
    // value passes.
    EXPECT_NE(file.find("\nMachine=localhost\n"), std::string::npos) << file;
    EXPECT_NE(file.find("\nfgColour=60160\n"), std::string::npos) << file;
}

// Loading alone must not create a key file. SetUp does not remove that file, so the check needs a
// data folder in which no password has been sealed before.
TEST_F(SettingsStoreTest, EmptyStoreTakesTheCacheFolderAndMakesNoKey)
{
    LoadSettings();
    EXPECT_EQ(AppSettings.FilePath, Env("XDG_CACHE_HOME") + "/Harnwell/Quillet v1.7");
    EXPECT_EQ(AppSettings.Machine, "localhost");
    EXPECT_FALSE(FileExists(SettingsStore::PasswordKeyFile()));
    EXPECT_EQ(SettingsStore::PasswordKeyFile(),
        Env("XDG_DATA_HOME") + "/Harnwell/Quillet v1.7/secret.key");
}

// Some texts mean something to QSettings: an unquoted comma makes a list and a leading @ marks a
// typed value. An empty text must come back as "", unlike a missing key, which gives the default.
// "\0" and "7" are separate literals because "\07" would be a single octal escape.
TEST_F(SettingsStoreTest, TextsRoundTripByteForByte)
{
    struct Case {
        const char* why;
        std::string text;
    } cases[] = {
        { "every byte value", EveryByte() },
        { "NUL then a digit",
            std::string("\0"
                        "7",
                2) },
        { "line ends", "\r\n\r" },
        { "DEL and high bytes", "\x7F\x80\xBA\xFF" },
        { "comma", "a,b" },
        { "leading and trailing blanks", "  x  " },
        { "at sign first", "@ByteArray(x)" },
        { "quotes and backslashes", "\"q\\\"" },
        { "INI punctuation", "k=v;#[x]" },
        { "empty", "" },
    };
    {
        SettingsStore store;
        int i = 0;
        for (const Case& c : cases)
            store.WriteProfileString("Settings", "T" + std::to_string(i++), c.text);
    }
    SettingsStore store;
    int i = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        EXPECT_EQ(store.GetProfileString("Settings", "T" + std::to_string(i++), "default"), c.text);
    }
    EXPECT_EQ(store.GetProfileString("Settings", "Missing", "default"), "default");
}

// 42 is not among the values, so a default cannot pass for a stored number; INT_MIN and INT_MAX
// check both ends of the range.
TEST_F(SettingsStoreTest, IntegersRoundTripAndNonNumbersGiveTheDefault)
{
    const int values[] = { 0, -1, 60160, INT_MIN, INT_MAX };
    {
        SettingsStore store;
        for (int v : values)
            store.WriteProfileInt("Settings", "I" + std::to_string(v), v);
        store.WriteProfileString("Settings", "Word", "abc");
    }
    SettingsStore store;
    for (int v : values)
        EXPECT_EQ(store.GetProfileInt("Settings", "I" + std::to_string(v), 42), v);
    EXPECT_EQ(store.GetProfileInt("Settings", "Word", 42), 42);
    EXPECT_EQ(store.GetProfileInt("Settings", "Missing", 42), 42);
}

// MachineHistory and FileNameHistory return with their two entries swapped, since saving writes
// the front as index 0 and loading puts the highest index first. The s suffix on Template keeps
// the final NUL, which a plain literal would lose.
TEST_F(SettingsStoreTest, WholeRecordKeepsEightBitTextsThroughTheFile)
{
    const std::string bytes = EveryByte();
    AppSettings.Machine = bytes;
    AppSettings.User = std::string(bytes.rbegin(), bytes.rend());
    AppSettings.Template = "'A.B(#)'\xBA\x00"s;
    AppSettings.MachineHistory = { bytes, "m2" };
    AppSettings.FileNameHistory = { "\r\n", bytes };
    AppSettings.TemplateHistory = { "#\xFF" };
    AppSettings.FilePath = "/tmp/caf\xE9";
    AppSettings.HelpPath = bytes;
    const AppSettingsRecord saved = AppSettings;
    SaveSettings();

    AppSettings = AppSettingsRecord {};
    LoadSettings();
    EXPECT_EQ(AppSettings.Machine, saved.Machine);
    EXPECT_EQ(AppSettings.User, saved.User);
    EXPECT_EQ(AppSettings.Template, saved.Template);
    EXPECT_EQ(AppSettings.MachineHistory, (HistoryList { "m2", bytes }));
    EXPECT_EQ(AppSettings.FileNameHistory, (HistoryList { bytes, "\r\n" }));
    EXPECT_EQ(AppSettings.TemplateHistory, saved.TemplateHistory);
    EXPECT_EQ(AppSettings.FilePath, saved.FilePath);
    EXPECT_EQ(AppSettings.HelpPath, saved.HelpPath);
}

TEST_F(SettingsStoreTest, FaceNameKeepsEveryNonZeroByte)
{
    // The face is a C string of at most 31 bytes, so the byte values go through in pieces.
    for (int first = 1; first < 256; first += 31) {
        std::string face;
        // The pieces run 1 to 31, 32 to 62 and so on; the last starts at 249 and is cut by min to
        // the seven bytes up to 255.
        for (int b = first; b < std::min(first + 31, 256); ++b)
            face += static_cast<char>(b);
        SCOPED_TRACE(first);
        AppSettings = AppSettingsRecord {};
        AppSettings.Font.faceName = face;
        SaveSettings();
        AppSettings = AppSettingsRecord {};
        LoadSettings();
        EXPECT_EQ(AppSettings.Font.faceName, face);
    }
}

TEST_F(SettingsStoreTest, PasswordNeverReachesTheFileInTheClear)
{
    const std::string password = "Zq8-tangerine-Wobble";
    AppSettings.Password = password;
    SaveSettings();

    const std::string file = ReadFileBytes(ConfFile());
    EXPECT_EQ(file.find(password), std::string::npos) << file;
    // Without this check the one before would also pass if no password had been written at all.
    EXPECT_NE(file.find("sbx1:"), std::string::npos) << file;

    AppSettings = AppSettingsRecord {};
    LoadSettings();
    EXPECT_EQ(AppSettings.Password, password);
}

// The digits are planted through a store that is gone before LoadSettings runs. After the save
// they must have left the file, and the second load has to get "hi" from the sealed form.
TEST_F(SettingsStoreTest, LegacyPasswordIsRewrittenProtectedAtTheNextSave)
{
    {
        SettingsStore store;
        store.WriteProfileString("Settings", "Machine", "AB");
        store.WriteProfileString("Settings", "User", "\xE9");
        store.WriteProfileString("Settings", "n_map", "235128");
    }
    LoadSettings();
    EXPECT_EQ(AppSettings.Password, "hi");
    SaveSettings();

    const std::string file = ReadFileBytes(ConfFile());
    EXPECT_EQ(file.find("235128"), std::string::npos) << file;
    AppSettings = AppSettingsRecord {};
    LoadSettings();
    EXPECT_EQ(AppSettings.Password, "hi");
}

// The store names the user's machines and user IDs and holds the protected password: like the
// key file it is the user's alone, whatever the umask, a new file and folder or an old one.
TEST_F(SettingsStoreTest, TheFileAndItsFolderAreTheUsersAloneWhenWritten)
{
    // The folder is removed too, so that saving has to create it and its mode can be checked.
    const std::string folder = Env("XDG_CONFIG_HOME") + "/Harnwell";
    std::filesystem::remove_all(folder);
    // No umask to hide what the program asks for.
    struct NoUmask {
        // umask returns the old mask as it sets the new one; the destructor puts it back even when
        // an ASSERT leaves the test early.
        mode_t before = ::umask(0);
        ~NoUmask() { ::umask(before); }
    } noUmask;
    // lstat looks at the path itself and does not follow a link. A failed call gives 07777, which
    // matches neither expected mode.
    const auto modeOf = [](const std::string& path) {
        struct stat st { };
        return ::lstat(path.c_str(), &st) == 0 ? st.st_mode & 07777 : 07777u;
    };

    LoadSettings();
    EXPECT_FALSE(FileExists(ConfFile())) << "reading writes nothing";
    AppSettings.Machine = "mvs1.example.com";
    SaveSettings();
    EXPECT_EQ(modeOf(ConfFile()), 0600u);
    EXPECT_EQ(modeOf(folder), 0700u);

    // A store left open by an earlier version, or copied in, is closed at its next write.
    ASSERT_EQ(::chmod(ConfFile().c_str(), 0644), 0);
    ASSERT_EQ(::chmod(folder.c_str(), 0755), 0);
    AppSettings.Machine = "mvs2.example.com";
    SaveSettings();
    EXPECT_EQ(modeOf(ConfFile()), 0600u);
    EXPECT_EQ(modeOf(folder), 0700u);
    EXPECT_NE(ReadFileBytes(ConfFile()).find("mvs2.example.com"), std::string::npos);
}
