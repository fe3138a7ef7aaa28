#include "settings/AppSettings.h"

#include "settings/SecretBox.h"
#include "settings/SettingsModel.h"
#include "settings/SettingsStore.h"

AppSettingsRecord AppSettings;

void LoadSettings()
{
    SettingsStore store;
    SecretBox secrets(SettingsStore::PasswordKeyFile());
    SettingsModel(store, secrets, SettingsStore::DefaultCacheFolder()).Load(AppSettings);
}

void SaveSettings()
{
    SettingsStore store;
    SecretBox secrets(SettingsStore::PasswordKeyFile());
    SettingsModel(store, secrets, SettingsStore::DefaultCacheFolder()).Save(AppSettings);
    store.Sync();
}
