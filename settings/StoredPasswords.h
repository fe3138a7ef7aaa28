#pragma once

#include <QObject>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "core/KeptPasswords.h"
#include "settings/Keyring.h"
#include "settings/SecretString.h"

class SettingsProfile;
struct AppSettingsRecord;

// The passwords the program keeps: in the desktop's keyring where it answers, one item per
// machine and user ID, with the list of those logins (names only) in the settings file; where
// no keyring answers, the record's password stays protected in the settings file and one line
// in the message pane says so. One for the whole process, made at start-up and handed to
// whatever needs a stored password (through the settings record). Nothing here waits: every
// keyring request answers later on the event loop.
class StoredPasswords final : public QObject {
public:
    using Teller = std::function<void(const std::string&)>;

    explicit StoredPasswords(QObject* parent = nullptr);

    // The list of logins the keyring holds, from and to the settings file.
    void Load(SettingsProfile& profile);
    void Save(SettingsProfile& profile) const;
    // Where the one-line notes go (the main window's message pane).
    void SetTeller(Teller tell) { m_tell = std::move(tell); }

    // After the first window is up: reads the record's password from the keyring when the
    // settings file marks it as kept there, or moves a password kept the old way into it.
    void BeginRun(AppSettingsRecord& settings);
    // After the record's password may have changed (a prompt accepted): a password the keyring
    // does not hold yet is written to it.
    void KeepRecordPassword(const AppSettingsRecord& settings);

    [[nodiscard]] bool Holds(const KeptLogin& login) const { return m_logins.Holds(login); }
    const std::vector<KeptLogin>& Logins() const { return m_logins.All(); }
    // The password the keyring gave or confirmed for the login this run; null when none.
    [[nodiscard]] const SecretString* Known(const KeptLogin& login) const;
    // Reads the login's password from the keyring; `done` runs once it answered (Known() then
    // has the password, or none when the keyring holds none or did not answer).
    void Fetch(const KeptLogin& login, std::function<void()> done);
    // Writes the password to the keyring; once it confirms, the login is marked as kept.
    void Keep(const KeptLogin& login, const SecretString& password);
    // Removes the login's item from the keyring, and the record's password when it is that
    // login's; `done` gets an empty text, or why the keyring could not remove it.
    void Forget(const KeptLogin& login, AppSettingsRecord& settings,
        std::function<void(const std::string& failure)> done);

    // Where passwords are kept, in a sentence or two for the Options dialog.
    [[nodiscard]] std::string WhereKept() const;
    // What the settings file is to say about the record's password.
    [[nodiscard]] static PasswordFacts FactsOf(const AppSettingsRecord& settings);

private:
    using LoginKey = std::pair<std::string, std::string>;
    static LoginKey KeyOf(const KeptLogin& login) { return { login.machine, login.user }; }
    void OnUnavailable(const std::string& reason, const std::string& note);
    void Tell(const std::string& note);
    void OnRead(const KeptLogin& login, KeyringAnswer answer);

    Keyring m_keyring;
    KeptLogins m_logins;
    std::map<LoginKey, SecretString> m_known;
    std::map<LoginKey, std::vector<std::function<void()>>> m_fetching;
    std::string m_unavailable; // why the keyring last did not answer; empty when it did
    bool m_answered = false; // it answered at least once this run
    std::set<std::string> m_told; // the notes shown this run
    Teller m_tell;
};
