#pragma once

#include <QGroupBox>

class QComboBox;
class QLabel;
class QPushButton;
class StoredPasswords;
struct AppSettingsRecord;

// The Options dialog's "Passwords" group: where passwords are kept (the desktop's keyring, or
// the settings file), the logins the keyring holds a password for, and a button that forgets
// the chosen one at once (from the keyring, and from the settings when it is the current
// login's). The keyring answers later; the window does not wait for it.
class StoredPasswordsGroup : public QGroupBox {
public:
    StoredPasswordsGroup(StoredPasswords& passwords, AppSettingsRecord& settings, QWidget* parent);

private:
    void Refresh();
    void OnForget();

    StoredPasswords& m_passwords;
    AppSettingsRecord& m_settings;
    QLabel* m_where = nullptr;
    QComboBox* m_logins = nullptr;
    QPushButton* m_forget = nullptr;
    QLabel* m_outcome = nullptr;
};
