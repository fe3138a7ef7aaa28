#include "core/SettingsModel.h"

#include <algorithm>
#include <climits>
#include <utility>

#include "core/SettingsProfile.h"

namespace {

std::string IndexedKey(const char* prefix, int index)
{
    return std::string(prefix) + "_" + std::to_string(index);
}

} // namespace

SettingsModel::SettingsModel(SettingsProfile& profile, std::string defaultFilePath)
    : m_profile(profile)
    , m_defaultFilePath(std::move(defaultFilePath))
{ }

std::string SettingsModel::ReadText(const char* key, const std::string& defaultValue) const
{
    return m_profile.GetProfileString(kSection, key, defaultValue);
}

int SettingsModel::ReadInt(const char* key, int defaultValue) const
{
    return m_profile.GetProfileInt(kSection, key, defaultValue);
}

int SettingsModel::ReadSecurity() const
{
    // A whole number comes back as it is (and any but 0 and 1 is refused by the transfers); a
    // text that is none ("1.0", "yes") must not read as the default 0, plain FTP, as it would
    // for every other key: it reads as damaged. Only a missing key means the default.
    const int low = ReadInt("Security", INT_MIN);
    if (low == ReadInt("Security", INT_MAX))
        return low;
    const bool missing = ReadText("Security", "0") != ReadText("Security", "1");
    return missing ? 0 : SettingsRecord::kDamagedSecurity;
}

// Any whole number but 0 is on, as the switches have always read it; a text that is no number
// reads as the default.
bool SettingsModel::ReadFlag(const char* key, bool defaultValue) const
{
    return ReadInt(key, defaultValue ? 1 : 0) != 0;
}

void SettingsModel::WriteText(const std::string& key, const std::string& value) const
{
    m_profile.WriteProfileString(kSection, key, value);
}

void SettingsModel::WriteInt(const char* key, int value) const
{
    m_profile.WriteProfileInt(kSection, key, value);
}

void SettingsModel::WriteFlag(const char* key, bool value) const
{
    WriteInt(key, value ? 1 : 0);
}

void SettingsModel::Load(SettingsRecord& settings) const
{
    settings.Machine = ReadText("Machine", "localhost");
    settings.User = ReadText("User", "");
    settings.Template = ReadText("Template", "#");

    settings.MachineHistory = ReadHistory("NumMachine", "Machine", { kExampleHost, "localhost" });
    settings.FileNameHistory = ReadHistory("NumFileName", "FileName", {});
    // Examples of "#" in a template: members of two data sets of a high-level qualifier (hlq),
    // and two file names.
    settings.TemplateHistory = ReadHistory("NumTemplate", "Template",
        { "#.c", "#.h", "'hlq.project.source(#)'", "'hlq.project.include(#)'" });

    settings.FilePath = ReadText("FilePath", m_defaultFilePath);
    settings.HelpPath = ReadText("HelpPath", "");

    settings.SafeSend = ReadFlag("SafeSend", true);
    settings.GlobalUserPass = ReadFlag("GlobalUserPass", true);
    settings.ConvertUnprint = ReadFlag("ConvertUnprint", true);
    settings.ConvertPipe = ReadFlag("ConvertPipe", true);
    settings.ConvertTab = ReadFlag("ConvertTab", true);
    settings.NoWarnUnprint = ReadFlag("NoWarnUnprint", false);
    settings.WarnLen80 = ReadFlag("WarnLen80", true);
    settings.TextStyle = ReadInt("TextStyle", 3);

    settings.Font = ReadFont();

    // Colours are whole 32-bit values kept in signed integers.
    settings.bgColour = static_cast<BgrColour>(ReadInt("bgColour", 0));
    settings.fgColour = static_cast<BgrColour>(ReadInt("fgColour", 60160));

    settings.ColumnGuides = ReadText("ColumnGuides", "72,80");
    settings.ShowWhitespace = ReadFlag("ShowWhitespace", false);
    settings.DataMode = ReadInt("DataMode", 0);
    settings.Security = ReadSecurity();
    settings.CaFile = ReadText("CaFile", "");
    settings.CheckRemoteChange = ReadFlag("CheckRemoteChange", true);
    settings.LanguageChoices = ReadNameChoices("NumLanguageChoice", "LanguageChoice");
    settings.PrintInColour = ReadFlag("PrintInColour", false);
    settings.HostCodePage = ReadText("HostCodePage", "");
}

// Each entry is a name key and a value key, newest first; at most the cap is read back.
NameChoices SettingsModel::ReadNameChoices(const char* countKey, const char* entryKey) const
{
    NameChoices choices;
    const int count = std::min(ReadInt(countKey, 0), kMaxHistoryEntriesRead);
    const std::string valueKey = std::string(entryKey) + "Value";
    for (int i = 0; i < count; ++i) {
        const std::string name = ReadText(IndexedKey(entryKey, i).c_str(), "");
        const std::string value = ReadText(IndexedKey(valueKey.c_str(), i).c_str(), "");
        if (!name.empty())
            choices.AddOlder(name, value);
    }
    return choices;
}

void SettingsModel::WriteNameChoices(
    const NameChoices& choices, const char* countKey, const char* entryKey) const
{
    const std::string valueKey = std::string(entryKey) + "Value";
    const auto& entries = choices.Entries();
    WriteInt(countKey, static_cast<int>(entries.size()));
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const int index = static_cast<int>(i);
        WriteText(IndexedKey(entryKey, index), entries[i].name);
        WriteText(IndexedKey(valueKey.c_str(), index), entries[i].value);
    }
}

HistoryList SettingsModel::ReadHistory(const char* countKey, const char* entryKey,
    std::initializer_list<const char*> seedsBackToFront) const
{
    HistoryList history;
    const int count = ReadInt(countKey, 0);
    for (int i = 0; i < std::min(count, kMaxHistoryEntriesRead); ++i)
        history.push_front(ReadText(IndexedKey(entryKey, i).c_str(), ""));
    if (count == 0) {
        for (const char* seed : seedsBackToFront)
            history.push_front(seed);
    }
    return history;
}

FontRecord SettingsModel::ReadFont() const
{
    FontRecord font; // no underline or strike-out
    font.height = ReadInt("lfHeight", -12);
    font.weight = ReadInt("lfWeight", 400);
    font.italic = static_cast<std::uint8_t>(ReadInt("lfItalic", 0) & 0xFF);
    font.faceName = KeptFaceName(ReadText("lfFaceName", "Fixedsys"));
    return font;
}

void SettingsModel::Save(const SettingsRecord& settings) const
{
    WriteText("Machine", settings.Machine);
    WriteText("User", settings.User);
    WriteText("Template", settings.Template);

    WriteHistory(settings.MachineHistory, kMaxMachinesSaved, "NumMachine", "Machine");
    WriteHistory(settings.FileNameHistory, kMaxFileNamesSaved, "NumFileName", "FileName");
    WriteHistory(settings.TemplateHistory, kMaxTemplatesSaved, "NumTemplate", "Template");

    WriteText("FilePath", settings.FilePath);
    WriteText("HelpPath", settings.HelpPath);

    WriteFlag("SafeSend", settings.SafeSend);
    WriteFlag("GlobalUserPass", settings.GlobalUserPass);
    WriteFlag("ConvertUnprint", settings.ConvertUnprint);
    WriteFlag("ConvertPipe", settings.ConvertPipe);
    WriteFlag("ConvertTab", settings.ConvertTab);
    WriteFlag("NoWarnUnprint", settings.NoWarnUnprint);
    WriteFlag("WarnLen80", settings.WarnLen80);
    WriteInt("TextStyle", settings.TextStyle);

    WriteFont(settings.Font);
    WriteInt("bgColour", static_cast<int>(settings.bgColour));
    WriteInt("fgColour", static_cast<int>(settings.fgColour));
    WriteText("ColumnGuides", settings.ColumnGuides);
    WriteFlag("ShowWhitespace", settings.ShowWhitespace);

    WriteInt("DataMode", settings.DataMode);
    WriteInt("Security", settings.Security);
    WriteText("CaFile", settings.CaFile);
    WriteFlag("CheckRemoteChange", settings.CheckRemoteChange);
    WriteText("HostCodePage", settings.HostCodePage);
    WriteNameChoices(settings.LanguageChoices, "NumLanguageChoice", "LanguageChoice");
    WriteFlag("PrintInColour", settings.PrintInColour);
}

void SettingsModel::WriteHistory(
    const HistoryList& history, int cap, const char* countKey, const char* entryKey) const
{
    const int count = static_cast<int>(std::min<std::size_t>(history.size(), cap));
    WriteInt(countKey, count);
    for (int i = 0; i < count; ++i)
        WriteText(IndexedKey(entryKey, i), history[static_cast<std::size_t>(i)]);
}

void SettingsModel::WriteFont(const FontRecord& font) const
{
    // The keys keep the names they have always had in the settings file.
    WriteInt("lfHeight", font.height);
    WriteInt("lfWeight", font.weight);
    WriteInt("lfItalic", font.italic);
    // A face set longer than a stored one can be is still saved as one.
    WriteText("lfFaceName", KeptFaceName(font.faceName));
}
