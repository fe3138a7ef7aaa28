#pragma once

#include <string>
#include <string_view>
#include <vector>

class SettingsProfile;

// The rules of where a stored password lives: in the desktop's keyring, one item per machine
// and user ID, with only a mark left in the settings file; or, where no keyring answers,
// protected in the settings file as before. Pure decisions, so that the store's adapter only
// carries them out.

// One login whose password the keyring holds.
struct KeptLogin {
    std::string machine;
    std::string user;
    friend bool operator==(const KeptLogin&, const KeptLogin&) = default;
};

// The keyring item's label, as the keyring's own tool shows it: "Quillet: IBMUSER on host".
[[nodiscard]] std::string KeyringLabel(const KeptLogin& login);
// The same for the user to read in the program: "IBMUSER on host".
[[nodiscard]] std::string KeptLoginText(const KeptLogin& login);

// The password key's text when the keyring holds the password: never digits alone, never the
// protected form's prefix, so it is told apart from both older forms.
inline constexpr const char* kKeyringMark = "keyring";

// What the stored password text is.
enum class StoredPasswordForm {
    Empty, // no password
    InKeyring, // the mark: the keyring holds it
    InFile, // the protected (or legacy) form in the settings file
};
[[nodiscard]] StoredPasswordForm FormOfStoredPassword(std::string_view stored);

// What is known at exit about the record's password.
struct PasswordFacts {
    bool empty = true; // the record's password is empty
    // The keyring confirmed during this run that it holds exactly this password for the
    // record's machine and user ID.
    bool confirmedInKeyring = false;
    // The settings file marks the record's login as kept in the keyring (its password may
    // never have been read this run, or the keyring did not answer).
    bool markedInKeyring = false;
};

// The form the password key is written in.
[[nodiscard]] StoredPasswordForm FormToSave(const PasswordFacts& facts);

// A password known to the record but not (yet) confirmed by the keyring is to be written to
// it: a password read in the older form moves, a newly typed one is kept there.
[[nodiscard]] bool ShouldWriteToKeyring(const PasswordFacts& facts);

// The list of logins the keyring holds a password for, as the settings file keeps it (names
// only, never a password).
class KeptLogins {
public:
    [[nodiscard]] bool Holds(const KeptLogin& login) const;
    void Add(const KeptLogin& login);
    void Remove(const KeptLogin& login);
    const std::vector<KeptLogin>& All() const { return m_logins; }

    void Load(SettingsProfile& profile);
    void Save(SettingsProfile& profile) const;

    static constexpr const char* kSection = "Keyring";
    // Most entries read, whatever count a damaged file holds.
    static constexpr int kMaxRead = 200;

private:
    std::vector<KeptLogin> m_logins;
};
