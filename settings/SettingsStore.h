#pragma once

#include <QSettings>
#include <string>

#include "core/SettingsProfile.h"

// The user's settings store: an INI file, ~/.config/Harnwell/Quillet v1.7.conf (under
// $XDG_CONFIG_HOME when set; the names come from resources/ProgramNames.h). Everything the
// program keeps there, the recent-file list included, is read and written through this class. Texts
// are 8-bit and kept byte for byte: each byte is stored as the character of the same number, so
// plain ASCII stays readable in the file while Qt escapes control bytes and NUL. Integers are
// 32-bit signed.
class SettingsStore final : public SettingsProfile {
public:
    SettingsStore();
    ~SettingsStore() override;
    SettingsStore(const SettingsStore&) = delete;
    SettingsStore& operator=(const SettingsStore&) = delete;

    std::string GetProfileString(const std::string& section, const std::string& key,
        const std::string& defaultValue) override;
    int GetProfileInt(
        const std::string& section, const std::string& key, int defaultValue) override;
    void WriteProfileString(
        const std::string& section, const std::string& key, const std::string& value) override;
    void WriteProfileInt(const std::string& section, const std::string& key, int value) override;

    // Writes everything set so far to the file.
    void Sync();
    // The file's path, as bytes.
    std::string FileName() const;

    // Forgets every key of the section.
    void RemoveSection(const std::string& section);

    // The per-user folder for cached remote files: ~/.cache/Harnwell/Quillet v1.7 (under
    // $XDG_CACHE_HOME when set), the folder used when the store names none.
    static std::string DefaultCacheFolder();
    // The file holding the key that protects the stored password:
    // ~/.local/share/Harnwell/Quillet v1.7/secret.key (under $XDG_DATA_HOME when set).
    static std::string PasswordKeyFile();

private:
    QSettings m_settings;
};
