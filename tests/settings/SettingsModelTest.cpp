/*
 * Checks how SettingsModel turns stored texts and integers into an AppSettingsRecord and back,
 * against a profile held in two maps, so that raw values can be planted and the written ones
 * examined. Several tests plant values, Load, Clear the maps and then Save, so that what is found
 * afterwards can only come from Save. Tables of keys with pointers to members let one loop cover
 * many fields. Passwords pass through a SecretBox with its key file in a temporary folder, and two
 * tests make that key unusable on purpose.
 */
#include <climits>
#include <cstdio>
#include <gtest/gtest.h>
#include <map>
#include <optional>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

#include "settings/SecretBox.h"
#include "settings/SettingsModel.h"
#include "settings/SettingsProfile.h"
#include "tests/support/TempDir.h"

namespace {

// A profile in memory: texts and integers under "section/key".
class MemoryProfile final : public SettingsProfile {
public:
    std::map<std::string, std::string> texts;
    std::map<std::string, int> ints;

    std::string GetProfileString(const std::string& section, const std::string& key,
        const std::string& defaultValue) override
    {
        auto it = texts.find(section + "/" + key);
        return it == texts.end() ? defaultValue : it->second;
    }
    int GetProfileInt(const std::string& section, const std::string& key, int defaultValue) override
    {
        auto it = ints.find(section + "/" + key);
        return it == ints.end() ? defaultValue : it->second;
    }
    void WriteProfileString(
        const std::string& section, const std::string& key, const std::string& value) override
    {
        texts[section + "/" + key] = value;
    }
    void WriteProfileInt(const std::string& section, const std::string& key, int value) override
    {
        ints[section + "/" + key] = value;
    }

    // Shorthands for the "Settings" section.
    std::string& Text(const std::string& key) { return texts["Settings/" + key]; }
    // Like Text, this goes through operator[], so naming a missing key creates it with the value
    // 0. A check that has to tell a missing key from a stored 0 needs FindInt.
    int& Int(const std::string& key) { return ints["Settings/" + key]; }
    std::optional<std::string> FindText(const std::string& key) const
    {
        auto it = texts.find("Settings/" + key);
        return it == texts.end() ? std::nullopt : std::optional(it->second);
    }
    std::optional<int> FindInt(const std::string& key) const
    {
        auto it = ints.find("Settings/" + key);
        return it == ints.end() ? std::nullopt : std::optional(it->second);
    }
    void Clear()
    {
        texts.clear();
        ints.clear();
    }
};

HistoryList Numbered(int size)
{
    HistoryList list;
    for (int i = 0; i < size; ++i)
        list.push_back("e" + std::to_string(i));
    return list;
}

const HistoryList kMachineSeeds = { "localhost", SettingsModel::kPublicFtpHost };
const HistoryList kTemplateSeeds
    = { "'edvp.cxxprod.include(#)'", "'edvp.cxxprod.srce(#)'", "#.h", "#.c" };

// Ties one history list to its keys: entry is the stem to which "_" and an index are added, and
// list picks the member of the record. With kMachines that is NumMachine, then Machine_0,
// Machine_1 and so on.
struct HistoryKeys {
    const char* count;
    const char* entry;
    HistoryList AppSettingsRecord::*list;
};
const HistoryKeys kMachines = { "NumMachine", "Machine", &AppSettingsRecord::MachineHistory };
const HistoryKeys kFileNames = { "NumFileName", "FileName", &AppSettingsRecord::FileNameHistory };
const HistoryKeys kTemplates = { "NumTemplate", "Template", &AppSettingsRecord::TemplateHistory };

// GoogleTest builds a new fixture for each test, so no stored value passes from one to the next.
// The order of the members counts: secrets takes its path from dir, and model is given profile and
// secrets.
class SettingsModelTest : public ::testing::Test {
protected:
    TempDir dir;
    MemoryProfile profile;
    SecretBox secrets { dir.file("keys/secret.key") };
    SettingsModel model { profile, secrets, "/home/u/.cache/Harnwell/Quillet v1.7" };

    AppSettingsRecord Load()
    {
        AppSettingsRecord settings;
        model.Load(settings);
        return settings;
    }
};

} // namespace

TEST_F(SettingsModelTest, EmptyStoreGivesEveryDefault)
{
    const AppSettingsRecord s = Load();
    EXPECT_EQ(s.Machine, "localhost");
    EXPECT_EQ(s.User, "");
    EXPECT_EQ(s.Password, "");
    EXPECT_EQ(s.Template, "#");
    EXPECT_EQ(s.MachineHistory, kMachineSeeds);
    EXPECT_EQ(s.FileNameHistory, HistoryList {});
    EXPECT_EQ(s.TemplateHistory, kTemplateSeeds);
    EXPECT_EQ(s.FilePath, "/home/u/.cache/Harnwell/Quillet v1.7");
    EXPECT_EQ(s.HelpPath, "");
    EXPECT_TRUE(s.SafeSend);
    EXPECT_TRUE(s.GlobalUserPass);
    EXPECT_TRUE(s.ConvertUnprint);
    EXPECT_TRUE(s.ConvertPipe);
    EXPECT_TRUE(s.ConvertTab);
    EXPECT_FALSE(s.NoWarnUnprint);
    EXPECT_TRUE(s.WarnLen80);
    EXPECT_EQ(s.TextStyle, 3);
    EXPECT_EQ(s.Font.lfHeight, -12);
    EXPECT_EQ(s.Font.lfWeight, 400);
    EXPECT_EQ(s.Font.lfItalic, 0);
    EXPECT_STREQ(s.Font.lfFaceName, "Fixedsys");
    EXPECT_EQ(s.bgColour, 0u);
    EXPECT_EQ(s.fgColour, 60160u);
    EXPECT_EQ(s.ColumnGuides, "72,80");
    EXPECT_FALSE(s.ShowWhitespace);
    EXPECT_EQ(s.DataMode, 0);
    EXPECT_EQ(s.Security, 0);
    EXPECT_EQ(s.CaFile, "");
    EXPECT_TRUE(s.CheckRemoteChange);
}

// Each key gets a value of its own, so two keys swapped in Load or in Save show up. The texts
// contain their key, as in "value of User", and the integers run 100, 101, 102, none of which is a
// default.
TEST_F(SettingsModelTest, EveryStoredFieldComesBackUnderItsOwnKey)
{
    struct TextCase {
        const char* key;
        std::string AppSettingsRecord::*field;
    } texts[] = {
        { "Machine", &AppSettingsRecord::Machine },
        { "User", &AppSettingsRecord::User },
        { "Template", &AppSettingsRecord::Template },
        { "FilePath", &AppSettingsRecord::FilePath },
        { "HelpPath", &AppSettingsRecord::HelpPath },
        { "ColumnGuides", &AppSettingsRecord::ColumnGuides },
        { "CaFile", &AppSettingsRecord::CaFile },
    };
    struct IntCase {
        const char* key;
        int AppSettingsRecord::*field;
    } ints[] = {
        { "TextStyle", &AppSettingsRecord::TextStyle },
        { "DataMode", &AppSettingsRecord::DataMode },
        { "Security", &AppSettingsRecord::Security },
    };
    int n = 100;
    for (const TextCase& c : texts)
        profile.Text(c.key) = std::string("value of ") + c.key;
    for (const IntCase& c : ints)
        profile.Int(c.key) = n++;

    const AppSettingsRecord loaded = Load();
    profile.Clear();
    model.Save(loaded);

    n = 100;
    for (const TextCase& c : texts) {
        SCOPED_TRACE(c.key);
        EXPECT_EQ(loaded.*c.field, std::string("value of ") + c.key);
        EXPECT_EQ(profile.FindText(c.key), loaded.*c.field);
    }
    for (const IntCase& c : ints) {
        SCOPED_TRACE(c.key);
        EXPECT_EQ(loaded.*c.field, n);
        EXPECT_EQ(profile.FindInt(c.key), n++);
    }
}

namespace {
struct FlagCase {
    const char* key;
    bool AppSettingsRecord::*field;
    bool byDefault;
};
const FlagCase kFlags[] = {
    { "SafeSend", &AppSettingsRecord::SafeSend, true },
    { "GlobalUserPass", &AppSettingsRecord::GlobalUserPass, true },
    { "ConvertUnprint", &AppSettingsRecord::ConvertUnprint, true },
    { "ConvertPipe", &AppSettingsRecord::ConvertPipe, true },
    { "ConvertTab", &AppSettingsRecord::ConvertTab, true },
    { "NoWarnUnprint", &AppSettingsRecord::NoWarnUnprint, false },
    { "WarnLen80", &AppSettingsRecord::WarnLen80, true },
    { "ShowWhitespace", &AppSettingsRecord::ShowWhitespace, false },
    { "CheckRemoteChange", &AppSettingsRecord::CheckRemoteChange, true },
};
} // namespace

// One switch at a time turned from its default: only its own field follows, and it is saved
// under its own key as 0 or 1.
TEST_F(SettingsModelTest, EverySwitchComesBackUnderItsOwnKey)
{
    for (const FlagCase& turned : kFlags) {
        SCOPED_TRACE(turned.key);
        profile.Clear();
        // The planted number has to differ from the default, or a key that Load ignores would go
        // unnoticed: SafeSend, on by default, gets 0 and NoWarnUnprint, off by default, gets 1.
        profile.Int(turned.key) = turned.byDefault ? 0 : 1;

        const AppSettingsRecord loaded = Load();
        profile.Clear();
        model.Save(loaded);

        for (const FlagCase& c : kFlags) {
            SCOPED_TRACE(c.key);
            // Identity is tested by address, which works because both loops take references into
            // the same kFlags array; a copy in either loop would never match.
            const bool expected = &c == &turned ? !c.byDefault : c.byDefault;
            EXPECT_EQ(loaded.*c.field, expected);
            EXPECT_EQ(profile.FindInt(c.key), expected ? 1 : 0);
        }
    }
}

// Any whole number but 0 has always meant on; it is written back as 1.
TEST_F(SettingsModelTest, SwitchReadsEveryNumberButZeroAsOn)
{
    // The values are picked to catch shortcuts: a test for exactly 1 would read 2 as off, a test
    // for a positive number would miss -1, and a look at the low byte alone would miss INT_MIN.
    const struct {
        int stored;
        bool on;
    } cases[] = { { 0, false }, { 1, true }, { 2, true }, { -1, true }, { INT_MIN, true } };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored);
        for (const FlagCase& flag : kFlags) {
            SCOPED_TRACE(flag.key);
            profile.Clear();
            profile.Int(flag.key) = c.stored;
            const AppSettingsRecord loaded = Load();
            EXPECT_EQ(loaded.*flag.field, c.on);
            profile.Clear();
            model.Save(loaded);
            EXPECT_EQ(profile.FindInt(flag.key), c.on ? 1 : 0);
        }
    }
}

// Load puts the entry with the highest index at the front, while Save writes the front as index 0.
// Stored A, B, C load as C, B, A and are saved in that order, so one load and save turns the
// stored order round and the next turns it back.
TEST_F(SettingsModelTest, HistoriesLoadHighestIndexFirstAndSaveFrontFirst)
{
    for (const HistoryKeys& h : { kMachines, kFileNames, kTemplates }) {
        SCOPED_TRACE(h.count);
        profile.Clear();
        profile.Int(h.count) = 3;
        profile.Text(std::string(h.entry) + "_0") = "A";
        profile.Text(std::string(h.entry) + "_1") = "B";
        profile.Text(std::string(h.entry) + "_2") = "C";

        const AppSettingsRecord loaded = Load();
        EXPECT_EQ(loaded.*h.list, (HistoryList { "C", "B", "A" }));

        model.Save(loaded);
        EXPECT_EQ(profile.Int(h.count), 3);
        EXPECT_EQ(profile.Text(std::string(h.entry) + "_0"), "C");
        EXPECT_EQ(profile.Text(std::string(h.entry) + "_1"), "B");
        EXPECT_EQ(profile.Text(std::string(h.entry) + "_2"), "A");
    }
}

// Save writes at most 20 machines, 40 file names and 30 templates and drops the rest from the
// back: of 25 machines e0 to e19 are kept and NumMachine becomes 20. A list exactly at its cap is
// saved whole.
TEST_F(SettingsModelTest, SaveKeepsTheEntriesNearestTheFrontUpToEachCap)
{
    struct Case {
        HistoryKeys keys;
        int size;
        int saved;
    } cases[] = {
        { kMachines, 25, 20 },
        { kFileNames, 45, 40 },
        { kTemplates, 35, 30 },
        { kMachines, 20, 20 },
        { kFileNames, 3, 3 },
        { kTemplates, 0, 0 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.keys.count) + " " + std::to_string(c.size));
        profile.Clear();
        AppSettingsRecord settings;
        settings.*c.keys.list = Numbered(c.size);
        model.Save(settings);
        EXPECT_EQ(profile.FindInt(c.keys.count), c.saved);
        for (int i = 0; i < c.saved; ++i)
            EXPECT_EQ(profile.FindText(c.keys.entry + ("_" + std::to_string(i))),
                "e" + std::to_string(i));
        EXPECT_EQ(profile.FindText(c.keys.entry + ("_" + std::to_string(c.saved))), std::nullopt);
    }
}

// Save overwrites FileName_0 and FileName_1 and sets the count to 2, leaving FileName_2 to
// FileName_4 as they were. Load therefore has to go by the count and not by which keys exist.
TEST_F(SettingsModelTest, EntriesBeyondTheSavedCountAreNotRead)
{
    for (int i = 0; i < 5; ++i)
        profile.Text("FileName_" + std::to_string(i)) = "old" + std::to_string(i);
    AppSettingsRecord settings;
    settings.FileNameHistory = { "new0", "new1" };
    model.Save(settings);

    EXPECT_EQ(profile.Text("FileName_4"), "old4") << "older entries stay in the store";
    EXPECT_EQ(Load().FileNameHistory, (HistoryList { "new1", "new0" }));
}

// For machines and templates a count that is missing or 0 brings the seeds, while a negative one
// brings an empty list. A count larger than the entries is followed all the same: 4 with two
// stored reads indexes 3 and 2 as "", then stored1 and stored0.
TEST_F(SettingsModelTest, CountsDecideEntriesAndSeeds)
{
    struct Case {
        const char* why;
        HistoryKeys keys;
        std::optional<int> count;
        HistoryList expected;
    } cases[] = {
        { "no machine count: seeds", kMachines, std::nullopt, kMachineSeeds },
        { "machine count 0 with entries present: seeds", kMachines, 0, kMachineSeeds },
        { "template count 0 with entries present: seeds", kTemplates, 0, kTemplateSeeds },
        { "file name count 0: empty, no seed", kFileNames, 0, {} },
        { "negative machine count: nothing, no seed", kMachines, -1, {} },
        { "negative template count: nothing, no seed", kTemplates, INT_MIN, {} },
        { "count beyond the entries present: empty entries", kFileNames, 4,
            { "", "", "stored1", "stored0" } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        profile.Clear();
        profile.Text(std::string(c.keys.entry) + "_0") = "stored0";
        profile.Text(std::string(c.keys.entry) + "_1") = "stored1";
        if (c.count)
            profile.Int(c.keys.count) = *c.count;
        EXPECT_EQ(Load().*c.keys.list, c.expected);
    }
}

// The list stops at kMaxHistoryEntriesRead entries whatever the count says, so a damaged number
// cannot make Load build a gigantic list. As the highest index comes first, Machine_0 ends up last
// and the front is an index with nothing stored.
TEST_F(SettingsModelTest, HugeCountReadsNoMoreThanTheBound)
{
    profile.Int("NumMachine") = INT_MAX;
    profile.Text("Machine_0") = "first";
    profile.Text("Machine_1") = "second";

    const HistoryList machines = Load().MachineHistory;
    // An ASSERT, because the checks below index from the end: with fewer than two entries size() -
    // 2 would wrap round.
    ASSERT_EQ(machines.size(), static_cast<std::size_t>(SettingsModel::kMaxHistoryEntriesRead));
    EXPECT_EQ(machines.back(), "first");
    EXPECT_EQ(machines[machines.size() - 2], "second");
    EXPECT_EQ(machines.front(), "");
}

// lfItalic keeps the low byte of the stored integer: 256 is 0x100 and gives 0, 257 gives 1, and -1
// has all bits set and gives 255.
TEST_F(SettingsModelTest, FontKeepsFourMembersAndTheLowByteOfItalic)
{
    struct Case {
        int stored;
        int loaded;
    } cases[] = { { 0, 0 }, { 1, 1 }, { 255, 255 }, { 256, 0 }, { 257, 1 }, { -1, 255 } };
    profile.Int("lfHeight") = -20;
    profile.Int("lfWeight") = 700;
    profile.Text("lfFaceName") = "Courier";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        profile.Int("lfItalic") = c.stored;
        AppSettingsRecord settings;
        // These four members are not among the stored ones. Setting them to something other than 0
        // first shows that Load clears them and does not just fill in the other four.
        settings.Font.lfWidth = 7;
        settings.Font.lfUnderline = 1;
        settings.Font.lfCharSet = 2;
        settings.Font.lfPitchAndFamily = 49;
        model.Load(settings);
        EXPECT_EQ(settings.Font.lfItalic, c.loaded);
        EXPECT_EQ(settings.Font.lfHeight, -20);
        EXPECT_EQ(settings.Font.lfWeight, 700);
        EXPECT_STREQ(settings.Font.lfFaceName, "Courier");
        EXPECT_EQ(settings.Font.lfWidth, 0);
        EXPECT_EQ(settings.Font.lfUnderline, 0);
        EXPECT_EQ(settings.Font.lfCharSet, 0);
        EXPECT_EQ(settings.Font.lfPitchAndFamily, 0);
    }
}

// Load keeps 31 characters, leaving a place for the ending NUL. Of the 40 letters the 26 capitals
// and "abcde" survive.
TEST_F(SettingsModelTest, FaceNameIsCutTo31Characters)
{
    const std::string longName = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmn"; // 40
    profile.Text("lfFaceName") = longName;
    EXPECT_EQ(std::string(Load().Font.lfFaceName), longName.substr(0, 31));

    // A record filled to its last byte without a terminator still saves 31 characters.
    AppSettingsRecord settings;
    std::fill(std::begin(settings.Font.lfFaceName), std::end(settings.Font.lfFaceName), 'F');
    settings.Font.lfItalic = 255;
    model.Save(settings);
    EXPECT_EQ(profile.FindText("lfFaceName"), std::string(31, 'F'));
    EXPECT_EQ(profile.FindInt("lfItalic"), 255);
}

// A colour is unsigned and the profile holds int, so the 32 bits are carried over unchanged:
// 0x80000000 is stored as INT_MIN and 0xFFFFFFFF as -1, and Load turns them back. Clamping to the
// int range or masking to 24 bits would lose such values.
TEST_F(SettingsModelTest, ColoursRoundTripAsWhole32BitValues)
{
    struct Case {
        COLORREF colour;
        int stored;
    } cases[] = {
        { 0, 0 },
        { 60160, 60160 },
        { 0x00FFFFFF, 0x00FFFFFF },
        { 0x80000000u, INT_MIN },
        { 0xFFFFFFFFu, -1 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.colour);
        AppSettingsRecord settings;
        settings.bgColour = c.colour;
        settings.fgColour = c.colour;
        model.Save(settings);
        EXPECT_EQ(profile.FindInt("bgColour"), c.stored);
        EXPECT_EQ(profile.FindInt("fgColour"), c.stored);
        const AppSettingsRecord loaded = Load();
        EXPECT_EQ(loaded.bgColour, c.colour);
        EXPECT_EQ(loaded.fgColour, c.colour);
    }
}

// Digits in n_map are the older form, here nine digits for three characters. Save writes the
// sealed form under the same key, so the second Load has to read the new form where the first read
// the old.
TEST_F(SettingsModelTest, LegacyPasswordIsDecodedWithTheStoredNamesAndSavedProtected)
{
    profile.Text("Machine") = "localhost";
    profile.Text("User") = "\x80\x80\x80";
    profile.Text("n_map") = "173029175";

    const AppSettingsRecord loaded = Load();
    EXPECT_EQ(loaded.Password, "abc");

    model.Save(loaded);
    EXPECT_TRUE(profile.Text("n_map").starts_with(SecretBox::kPrefix)) << profile.Text("n_map");
    EXPECT_EQ(Load().Password, "abc");
}

TEST_F(SettingsModelTest, PasswordIsStoredProtectedAndEmptyStaysEmpty)
{
    // The last text needs its length spelled out, since it begins with a NUL and would otherwise
    // be empty. "123456" has the shape of the older digit form, so it must be sealed like any
    // other password.
    struct Case {
        std::string password;
    } cases[] = { { "" }, { "s3cret" }, { "123456" }, { std::string("\0\xFF\r\n", 4) } };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.password);
        AppSettingsRecord settings;
        settings.Password = c.password;
        model.Save(settings);
        const std::string stored = profile.Text("n_map");
        if (c.password.empty())
            EXPECT_EQ(stored, "");
        else
            EXPECT_TRUE(stored.starts_with(SecretBox::kPrefix)) << stored;
        EXPECT_EQ(Load().Password, c.password);
    }
}

// The first two texts have the prefix of a sealed password but nothing usable behind it; the other
// two have neither the prefix nor digits alone. Load gives "" for each, so the raw text is not
// taken for a password.
TEST_F(SettingsModelTest, UnreadableProtectedPasswordGivesEmpty)
{
    for (const char* stored : { "sbx1:not base64", "sbx1:", "12a", "plain text" }) {
        SCOPED_TRACE(stored);
        profile.Text("n_map") = stored;
        EXPECT_EQ(Load().Password, "");
    }
}

// The path runs through a regular file, so the key cannot be created there, whatever rights the
// test runs with. Save then writes "" to n_map: the next run finds no password, but the readable
// text stays out of the store.
TEST(SettingsModel, PasswordThatCannotBeProtectedIsNotStoredInTheClear)
{
    TempDir dir;
    WriteFileBytes(dir.file("plain"), "a file where the key folder should be");
    MemoryProfile profile;
    SecretBox secrets(dir.file("plain/secret.key"));
    AppSettingsRecord settings;
    settings.Password = "s3cret";
    SettingsModel(profile, secrets, "/cache").Save(settings);
    EXPECT_EQ(profile.FindText("n_map"), "");
}

// A sealed text whose key cannot be read may still be good later, so Save must not put an empty
// password or a newly typed one over it. Load leaves Password empty and sets PasswordKeyError;
// once the key file is back, the same text opens to "s3cret" and the error is empty.
TEST(SettingsModel, PasswordSealedUnderAKeyThatCannotBeReadIsKeptForLater)
{
    TempDir dir;
    const std::string keyFile = dir.file("secret.key");
    MemoryProfile profile;
    SecretBox sealer(keyFile);
    const std::string sealed = sealer.Protect("s3cret");
    profile.Text("n_map") = sealed;
    ASSERT_EQ(rename(keyFile.c_str(), dir.file("saved.key").c_str()), 0);
    ASSERT_EQ(mkdir(keyFile.c_str(), 0700), 0); // exists, cannot be read as a key

    struct Case {
        const char* why;
        std::string typedThisRun;
    } cases[] = {
        { "password left empty", "" },
        { "new password typed, which cannot be sealed", "typed" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        SecretBox secrets(keyFile);
        SettingsModel model(profile, secrets, "/cache");
        AppSettingsRecord settings;
        model.Load(settings);
        EXPECT_EQ(settings.Password, "");
        EXPECT_NE(settings.PasswordKeyError, "");
        settings.Password = c.typedThisRun;
        model.Save(settings);
        EXPECT_EQ(profile.Text("n_map"), sealed) << "the stored text goes back unchanged";
    }

    // The folder has to go first, as rename does not replace a folder with a regular file.
    ASSERT_EQ(rmdir(keyFile.c_str()), 0);
    ASSERT_EQ(rename(dir.file("saved.key").c_str(), keyFile.c_str()), 0);
    SecretBox secrets(keyFile);
    AppSettingsRecord settings;
    SettingsModel(profile, secrets, "/cache").Load(settings);
    EXPECT_EQ(settings.Password, "s3cret");
    EXPECT_EQ(settings.PasswordKeyError, "");
}

// MemoryProfile keeps texts and integers apart, so "1.0" is there as a text while the integer of
// that name is missing. The integer default alone could not tell this from an absent key; Load
// reports it as kDamagedSecurity and gives 0 once the key is gone altogether.
TEST_F(SettingsModelTest, ASecurityTextThatIsNoNumberReadsDamagedAndAMissingOneAsNone)
{
    profile.Text("Security") = "1.0";
    EXPECT_EQ(Load().Security, AppSettingsRecord::kDamagedSecurity);
    profile.Clear();
    EXPECT_EQ(Load().Security, 0);
}
