#pragma once

#include <initializer_list>
#include <string>

#include "core/SettingsRecord.h"

class SettingsProfile;

// Reads and writes the settings record, key by key and in a fixed order, over a profile, so
// the same rules hold whatever store lies underneath. The password, kept in locked memory, is
// read and written beside it by the settings folder (settings/PasswordSetting.h).
class SettingsModel {
public:
    // defaultFilePath is the cache folder used when the store names none.
    SettingsModel(SettingsProfile& profile, std::string defaultFilePath);

    void Load(SettingsRecord& settings) const;
    void Save(const SettingsRecord& settings) const;

    static constexpr const char* kSection = "Settings";
    // The second machine offered before any was entered: a name reserved for examples, which
    // shows the form of a host name and is nobody's server.
    static constexpr const char* kExampleHost = "ftp.example.com";
    // Most entries saved per history.
    static constexpr int kMaxMachinesSaved = 20;
    static constexpr int kMaxFileNamesSaved = 40;
    static constexpr int kMaxTemplatesSaved = 30;
    // Most entries read per history, whatever count the store holds. Saving never writes more
    // than the caps above, so a larger count comes from a damaged or edited file; reading it in
    // full could take hours and all memory.
    static constexpr int kMaxHistoryEntriesRead = 1000;

private:
    std::string ReadText(const char* key, const std::string& defaultValue) const;
    int ReadInt(const char* key, int defaultValue) const;
    bool ReadFlag(const char* key, bool defaultValue) const;
    int ReadSecurity() const;
    void WriteText(const std::string& key, const std::string& value) const;
    void WriteInt(const char* key, int value) const;
    void WriteFlag(const char* key, bool value) const;

    // The count, then that many entries each put in at the front; seeded only when the count
    // reads exactly 0.
    HistoryList ReadHistory(const char* countKey, const char* entryKey,
        std::initializer_list<const char*> seedsBackToFront) const;
    void WriteHistory(
        const HistoryList& history, int cap, const char* countKey, const char* entryKey) const;
    NameChoices ReadNameChoices(const char* countKey, const char* entryKey) const;
    void WriteNameChoices(
        const NameChoices& choices, const char* countKey, const char* entryKey) const;
    FontRecord ReadFont() const;
    void WriteFont(const FontRecord& font) const;

    SettingsProfile& m_profile;
    std::string m_defaultFilePath;
};
