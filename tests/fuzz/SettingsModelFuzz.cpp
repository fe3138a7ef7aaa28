// Loading the settings from any store: every key may be missing, hold any bytes, or a number
// of any size. Whatever is read, the record keeps its own limits (a face name of at most 31
// characters, histories read no further than their cap) and a save followed by a load gives
// the same record back, histories reversed and cut to what a save keeps.
#include <algorithm>
#include <charconv>
#include <cstring>
#include <map>
#include <stdlib.h>
#include <unistd.h>

#include "core/SettingsModel.h"
#include "core/SettingsProfile.h"
#include "settings/PasswordSetting.h"
#include "settings/SecretBox.h"
#include "tests/fuzz/FuzzCheck.h"

namespace {
// Texts by key; numbers are read from the text as the settings file holds them.
class MemoryProfile final : public SettingsProfile {
public:
    std::string GetProfileString(
        const std::string&, const std::string& key, const std::string& defaultValue) override
    {
        const auto found = values.find(key);
        return found == values.end() ? defaultValue : found->second;
    }
    int GetProfileInt(const std::string&, const std::string& key, int defaultValue) override
    {
        const auto found = values.find(key);
        if (found == values.end())
            return defaultValue;
        const std::string& text = found->second;
        int value = 0;
        const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
        return error == std::errc() && end == text.data() + text.size() ? value : defaultValue;
    }
    void WriteProfileString(
        const std::string&, const std::string& key, const std::string& value) override
    {
        values[key] = value;
    }
    void WriteProfileInt(const std::string&, const std::string& key, int value) override
    {
        values[key] = std::to_string(value);
    }

    std::map<std::string, std::string> values;
};

const char* const kKeys[] = { "Machine", "User", "n_map", "Template", "NumMachine", "Machine_0",
    "Machine_1", "Machine_2", "NumFileName", "FileName_0", "FileName_1", "NumTemplate",
    "Template_0", "Template_1", "FilePath", "HelpPath", "SafeSend", "GlobalUserPass",
    "ConvertUnprint", "ConvertPipe", "ConvertTab", "NoWarnUnprint", "WarnLen80", "TextStyle",
    "lfHeight", "lfWeight", "lfItalic", "lfFaceName", "bgColour", "fgColour" };

// One key file for the whole run, in a folder of its own removed at exit. Plain arrays, so
// that the exit handler never reads a string already destroyed.
char gKeyFolder[] = "/tmp/quillet-fuzz-XXXXXX";
char gKeyFile[sizeof gKeyFolder + sizeof "/secret.key"];

const char* KeyFile()
{
    if (gKeyFile[0] == '\0') {
        FUZZ_CHECK(::mkdtemp(gKeyFolder) != nullptr);
        std::snprintf(gKeyFile, sizeof gKeyFile, "%s/secret.key", gKeyFolder);
        std::atexit([] {
            ::unlink(gKeyFile);
            ::rmdir(gKeyFolder);
        });
    }
    return gKeyFile;
}

HistoryList Reloaded(const HistoryList& loaded, std::size_t cap, const HistoryList& seeds)
{
    const std::size_t kept = std::min(loaded.size(), cap);
    if (kept == 0)
        return seeds;
    return HistoryList(std::make_reverse_iterator(loaded.begin() + static_cast<long>(kept)),
        std::make_reverse_iterator(loaded.begin()));
}

void CheckLimits(const AppSettingsRecord& settings)
{
    FUZZ_CHECK(settings.Font.faceName.size() <= FontRecord::kMaxFaceNameLength);
    FUZZ_CHECK(settings.Font.faceName.find('\0') == std::string::npos);
    FUZZ_CHECK(!settings.Font.underline && !settings.Font.strikeOut);
    const auto limit = static_cast<std::size_t>(SettingsModel::kMaxHistoryEntriesRead);
    FUZZ_CHECK(settings.MachineHistory.size() <= limit);
    FUZZ_CHECK(settings.FileNameHistory.size() <= limit);
    FUZZ_CHECK(settings.TemplateHistory.size() <= limit);
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    FuzzInput input(data, size);
    MemoryProfile store;
    while (!input.empty()) {
        const char* key = kKeys[input.Byte() % std::size(kKeys)];
        store.values[key] = input.ShortText();
    }
    SecretBox box(KeyFile());
    AppSettingsRecord loaded;
    SettingsModel(store, "/default/cache").Load(loaded);
    PasswordSetting(store, box).Load(loaded);
    CheckLimits(loaded);
    FUZZ_CHECK(loaded.PasswordKeyError.empty() && loaded.KeptStoredPassword.empty());
    if (!store.values.count("NumMachine"))
        FUZZ_CHECK(loaded.MachineHistory == (HistoryList { "localhost", "ftp.example.com" }));

    MemoryProfile saved;
    SettingsModel(saved, "/other/default").Save(loaded);
    PasswordSetting(saved, box).Save(loaded);
    FUZZ_CHECK(saved.values["n_map"].empty() == loaded.Password.empty());
    // A short password may turn up in the base64 by chance; a longer one never does in clear.
    FUZZ_CHECK(loaded.Password.size() < 6
        || saved.values["n_map"].find(loaded.Password) == std::string::npos);
    AppSettingsRecord again;
    SettingsModel(saved, "/other/default").Load(again);
    PasswordSetting(saved, box).Load(again);
    CheckLimits(again);
    FUZZ_CHECK(again.Machine == loaded.Machine && again.User == loaded.User);
    FUZZ_CHECK(again.Password == loaded.Password && again.Template == loaded.Template);
    FUZZ_CHECK(again.FilePath == loaded.FilePath && again.HelpPath == loaded.HelpPath);
    FUZZ_CHECK(again.SafeSend == loaded.SafeSend && again.GlobalUserPass == loaded.GlobalUserPass);
    FUZZ_CHECK(again.ConvertUnprint == loaded.ConvertUnprint);
    FUZZ_CHECK(again.ConvertPipe == loaded.ConvertPipe && again.ConvertTab == loaded.ConvertTab);
    FUZZ_CHECK(again.NoWarnUnprint == loaded.NoWarnUnprint && again.WarnLen80 == loaded.WarnLen80);
    FUZZ_CHECK(again.TextStyle == loaded.TextStyle);
    FUZZ_CHECK(again.Font.height == loaded.Font.height);
    FUZZ_CHECK(again.Font.weight == loaded.Font.weight);
    FUZZ_CHECK(again.Font.italic == loaded.Font.italic);
    FUZZ_CHECK(again.Font.faceName == loaded.Font.faceName);
    FUZZ_CHECK(again.bgColour == loaded.bgColour && again.fgColour == loaded.fgColour);
    FUZZ_CHECK(again.MachineHistory
        == Reloaded(loaded.MachineHistory, 20, { "localhost", "ftp.example.com" }));
    FUZZ_CHECK(again.FileNameHistory == Reloaded(loaded.FileNameHistory, 40, {}));
    FUZZ_CHECK(again.TemplateHistory
        == Reloaded(loaded.TemplateHistory, 30,
            { "'hlq.project.include(#)'", "'hlq.project.source(#)'", "#.h", "#.c" }));
    return 0;
}
