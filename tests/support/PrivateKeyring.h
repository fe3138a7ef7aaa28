#pragma once

// A desktop keyring of the test's own: a private D-Bus session bus (dbus-daemon with its own
// address and a configuration that activates nothing) and gnome-keyring-daemon on it, its
// "login" collection made and unlocked with a throw-away password, all under fresh HOME and
// XDG folders, so the real user's bus and keyring are never reached. In place of the
// desktop's prompter stands one that declines every prompt (declining_prompter.py), as a user
// pressing Cancel in the unlock dialog. The process's
// DBUS_SESSION_BUS_ADDRESS points at the private bus for as long as the fixture lives; both
// daemons are stopped when it goes. Make it before the first keyring request of the process:
// the bus a process first talks to is the one it keeps.
#include <QProcess>
#include <memory>
#include <string>

#include "tests/support/TempDir.h"

class PrivateKeyring {
public:
    // How the stand-in prompter answers an unlock prompt.
    enum class Prompts { Declined, NeverAnswered };
    explicit PrivateKeyring(Prompts prompts = Prompts::Declined);
    ~PrivateKeyring();
    PrivateKeyring(const PrivateKeyring&) = delete;
    PrivateKeyring& operator=(const PrivateKeyring&) = delete;

    // Empty when both daemons run and the Secret Service answers; otherwise why not.
    const std::string& Error() const { return m_error; }

    // Locks the login collection, as a screen lock does: opening it again takes a prompt,
    // which nobody here can answer.
    [[nodiscard]] bool Lock();
    // The secret `secret-tool` finds for these attributes; nothing when none.
    [[nodiscard]] std::string Lookup(const std::string& server, const std::string& user) const;
    // Removes the item with `secret-tool clear`, as a user would with the keyring's own tool.
    [[nodiscard]] bool Clear(const std::string& server, const std::string& user) const;
    // `secret-tool search --all` over the item's server attribute: every field it shows.
    [[nodiscard]] std::string Describe(const std::string& server) const;

    // Points the process at a session bus address where nothing listens (for the fallback),
    // until the object goes: with the variable unset the bus library would look for the
    // user's own bus in XDG_RUNTIME_DIR.
    class NoBus {
    public:
        NoBus();
        ~NoBus();
        NoBus(const NoBus&) = delete;
        NoBus& operator=(const NoBus&) = delete;

    private:
        TempDir m_dir;
        std::string m_saved;
        bool m_had = false;
    };

private:
    bool StartBus();
    bool StartKeyring();
    bool StartPrompter(Prompts prompts);
    [[nodiscard]] bool Run(
        const QString& program, const QStringList& arguments, std::string* out = nullptr) const;

    TempDir m_dir;
    std::unique_ptr<QProcess> m_bus;
    std::unique_ptr<QProcess> m_keyring;
    std::unique_ptr<QProcess> m_prompter;
    std::string m_address;
    std::string m_savedAddress;
    bool m_hadAddress = false;
    std::string m_error;
};
