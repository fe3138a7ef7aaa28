#pragma once

#include <QDialog>
#include <string>

#include "settings/AppSettings.h"

class StatusSink;

class QComboBox;
class QLineEdit;
class QPushButton;
class QTextEdit;

// The dialog where the user names the remote file: machine, user ID, password, file name and
// template, offered from the histories. Only the OK button accepts; OK also records the values
// in the histories and expands the file name through the template. While a field holds a
// character beyond Latin-1, which has no byte to be sent as, OK says so and the dialog stays
// open.
class RemoteFileDialog : public QDialog {
    Q_OBJECT
public:
    explicit RemoteFileDialog(QWidget* parent = nullptr);
    // Wipes the dialog's copy of the password.
    ~RemoteFileDialog() override;

    // Puts the values into the controls, offers the settings' histories, runs the dialog
    // modally and gives QDialog::Accepted or QDialog::Rejected. OK records the values in those
    // histories. A field that cannot be sent as typed is reported in a box and `status`'s pane.
    int DoModal(AppSettingsRecord& settings, StatusSink& status);

    // The dialog's copies: given before DoModal, read after it ended with OK.
    std::string m_strFileName;
    std::string m_strMachine;
    std::string m_strUser;
    std::string m_strPassword;
    std::string m_strTemplate;
    std::string m_strDirection; // CR LF between its lines

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void CreateControls();
    void SetTabOrder();
    void OnInitDialog();
    void OnOK();
    // False, with the field and the character reported, when a field holds a character
    // beyond Latin-1.
    bool AllFieldsLatin1();
    void OnHelp();

    QComboBox* m_machineBox = nullptr;
    QLineEdit* m_userEdit = nullptr;
    QLineEdit* m_passwordEdit = nullptr;
    QComboBox* m_fileNameBox = nullptr;
    QComboBox* m_templateBox = nullptr;
    QPushButton* m_okButton = nullptr;
    QPushButton* m_helpButton = nullptr;
    QPushButton* m_cancelButton = nullptr;
    QTextEdit* m_directionLabel = nullptr;
    // The settings whose histories the dialog offers and extends, while DoModal runs.
    AppSettingsRecord* m_settings = nullptr;
    // Where the refusal of a field goes, while DoModal runs.
    StatusSink* m_status = nullptr;
};
