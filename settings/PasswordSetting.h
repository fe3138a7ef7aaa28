#pragma once

#include <string>

#include "core/KeptPasswords.h"
#include "settings/AppSettings.h"
#include "settings/SecretString.h"

class PasswordProtector;
class SettingsProfile;

// The password's key in the settings store ("n_map"): the keyring's mark when the desktop's
// keyring holds the password; otherwise read into locked memory, opened from its protected
// form or from the legacy scramble, and written back only protected. Beside SettingsModel,
// which reads and writes every other key of the record.
class PasswordSetting {
public:
    PasswordSetting(SettingsProfile& profile, PasswordProtector& protector);

    // After SettingsModel::Load: the legacy form is decoded with the record's machine and user.
    void Load(AppSettingsRecord& settings) const;
    // `facts` says what the keyring holds (StoredPasswords::FactsOf); without them, only what
    // the settings file itself marks.
    void Save(const AppSettingsRecord& settings, const PasswordFacts& facts) const;
    void Save(const AppSettingsRecord& settings) const;

    static constexpr const char* kKey = "n_map";

private:
    SecretString Read(AppSettingsRecord& settings) const;
    std::string StoredText(const AppSettingsRecord& settings, const PasswordFacts& facts) const;

    SettingsProfile& m_profile;
    PasswordProtector& m_protector;
};
