#include "settings/PasswordSetting.h"

#include <optional>
#include <utility>

#include "core/KeptPasswords.h"
#include "core/LegacyPassword.h"
#include "core/SettingsModel.h"
#include "core/SettingsProfile.h"
#include "settings/PasswordProtector.h"
#include "settings/WipeSecret.h"

PasswordSetting::PasswordSetting(SettingsProfile& profile, PasswordProtector& protector)
    : m_profile(profile)
    , m_protector(protector)
{ }

void PasswordSetting::Load(AppSettingsRecord& settings) const
{
    settings.Password = Read(settings);
}

void PasswordSetting::Save(const AppSettingsRecord& settings, const PasswordFacts& facts) const
{
    m_profile.WriteProfileString(SettingsModel::kSection, kKey, StoredText(settings, facts));
}

void PasswordSetting::Save(const AppSettingsRecord& settings) const
{
    PasswordFacts facts;
    facts.empty = settings.Password.empty();
    facts.markedInKeyring = settings.PasswordInKeyring;
    Save(settings, facts);
}

SecretString PasswordSetting::Read(AppSettingsRecord& settings) const
{
    const std::string stored = m_profile.GetProfileString(SettingsModel::kSection, kKey, "");
    settings.PasswordInKeyring = FormOfStoredPassword(stored) == StoredPasswordForm::InKeyring;
    if (stored.empty() || settings.PasswordInKeyring)
        return {};
    if (IsLegacyPasswordForm(stored)) {
        std::string decoded = DecodeLegacyPassword(stored, settings.Machine, settings.User);
        SecretString password(decoded);
        WipeSecret(decoded);
        return password;
    }
    if (std::optional<SecretString> password = m_protector.Unprotect(stored))
        return std::move(*password);
    settings.PasswordKeyError = m_protector.KeyReadError();
    if (!settings.PasswordKeyError.empty())
        settings.KeptStoredPassword = stored;
    else
        settings.PasswordNotOpened = true;
    return {};
}

// The keyring's mark when the keyring holds the password; otherwise the protected password,
// or an empty text when protecting fails: the password is never written in the clear. A
// stored text kept because its key could not be read goes back as it was whenever there is
// nothing new that can be sealed in its place.
std::string PasswordSetting::StoredText(
    const AppSettingsRecord& settings, const PasswordFacts& facts) const
{
    if (FormToSave(facts) == StoredPasswordForm::InKeyring)
        return kKeyringMark;
    const std::string sealed
        = settings.Password.empty() ? std::string() : m_protector.Protect(settings.Password);
    return sealed.empty() && !settings.KeptStoredPassword.empty() ? settings.KeptStoredPassword
                                                                  : sealed;
}
