#pragma once

#include <string>

#include "core/SettingsRecord.h"
#include "settings/SecretString.h"

class StoredPasswords;

// Every option, the last connection values and the histories: one record for the whole
// process, loaded once at start-up and saved once at exit. All texts are 8-bit byte strings.
struct AppSettingsRecord : SettingsRecord {
    SecretString Password; // in locked memory, wiped when it changes or goes
    // The stored password text, kept when it could not be opened because its key file exists
    // but cannot be read: written back unchanged at exit instead of being lost. Not stored.
    std::string KeptStoredPassword;
    // Why that key file could not be read, for the one message at start-up. Not stored.
    std::string PasswordKeyError;
    // A stored password that this user's key does not open (sealed under another user's key,
    // or damaged): the run starts with an empty password and says so once. Not stored.
    bool PasswordNotOpened = false;
    // The settings file marks the password as kept in the desktop's keyring. Not stored.
    bool PasswordInKeyring = false;
    // Where passwords are kept for the run (the keyring and the list of its logins); null in
    // a run or test that keeps them only in the settings file. Not stored.
    StoredPasswords* Passwords = nullptr;
};

// The process-wide record.
extern AppSettingsRecord AppSettings;

// Fills AppSettings from the user's settings store; called once at start-up, before any window.
void LoadSettings();
// Writes AppSettings back to the user's settings store and flushes it; called once at exit.
void SaveSettings();
