#pragma once

// A run of the program as far as its passwords go, over the real settings store of the test
// process: the settings loaded and the stored passwords begun as at start-up, then saved as
// at exit. The notes meant for the message pane are kept in `notes`.
#include <memory>
#include <string>
#include <vector>

#include "settings/AppSettings.h"
#include "settings/SettingsStore.h"
#include "settings/StoredPasswords.h"
#include "tests/support/MemoryProfile.h"
#include "tests/support/TempDir.h"
#include "tests/support/WaitFor.h"

class PasswordRun {
public:
    PasswordRun() { Start(); }
    ~PasswordRun() { End(); }
    PasswordRun(const PasswordRun&) = delete;
    PasswordRun& operator=(const PasswordRun&) = delete;

    void Start()
    {
        AppSettings = AppSettingsRecord();
        notes.clear();
        LoadSettings();
        passwords = std::make_unique<StoredPasswords>();
        SettingsStore store;
        passwords->Load(store);
        passwords->SetTeller([this](const std::string& text) { notes.push_back(text); });
        AppSettings.Passwords = passwords.get();
        passwords->BeginRun(AppSettings);
    }
    void End()
    {
        if (!passwords)
            return;
        SaveSettings();
        AppSettings.Passwords = nullptr;
        passwords.reset();
    }
    void Restart()
    {
        End();
        Start();
    }

    // A prompt accepted with these values under one login for all windows.
    void Accept(const std::string& machine, const std::string& user, const std::string& password)
    {
        AppSettings.Machine = machine;
        AppSettings.User = user;
        AppSettings.Password = password;
        passwords->KeepRecordPassword(AppSettings);
    }

    static std::string SettingsFile() { return ReadFileBytes(SettingsStore().FileName()); }
    static std::string StoredText(const std::string& key)
    {
        return SettingsStore().GetProfileString("Settings", key, "");
    }

    std::unique_ptr<StoredPasswords> passwords;
    std::vector<std::string> notes;
};

// An earlier run kept `password` for `login` in the keyring: `run` knows only the mark, as a
// new run does.
inline void KeepInAnEarlierRun(
    const KeptLogin& login, const std::string& password, StoredPasswords& run)
{
    MemoryProfile marks;
    {
        StoredPasswords earlierRun;
        earlierRun.Keep(login, password);
        ASSERT_EVENTUALLY(earlierRun.Holds(login));
        earlierRun.Save(marks);
    }
    run.Load(marks);
}
