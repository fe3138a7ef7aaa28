#pragma once

#include <QDialog>
#include <string>

struct AppSettingsRecord;
class QCheckBox;
class QComboBox;
class QLineEdit;
class QRadioButton;

// The "Transfer Settings" dialog: how data connections are made and whether TLS is required,
// with the CA certificate file the host's certificate is verified against, and whether Send
// first checks the remote file for changes, and the host's code page. OK only through its OK
// button, and only for a CA file that can be read (or none) and a valid code page (or none).
class TransferSettingsDialog : public QDialog {
    Q_OBJECT
public:
    explicit TransferSettingsDialog(QWidget* parent = nullptr);

    int m_nDataMode = 0; // 0 active, 1 passive, 2 active then passive
    int m_nSecurity = 0; // 0 none, 1 require TLS
    std::string m_strCaFile;
    bool m_bCheckRemoteChange = true;
    // The host's code page; empty: the host's default. OK takes only a valid name.
    std::string m_strHostCodePage;

protected:
    void showEvent(QShowEvent* event) override;
    // Enter carries out a focused push button and nothing else.
    void keyPressEvent(QKeyEvent* event) override;

private:
    void CreateControls();
    // true: controls into members; false: members into controls.
    void DoDataExchange(bool save);
    void OnBrowse();
    void OnOK();

    QRadioButton* m_dataModes[3] = {};
    QRadioButton* m_securities[2] = {};
    QLineEdit* m_caFile = nullptr;
    QCheckBox* m_checkRemoteChange = nullptr;
    QComboBox* m_hostCodePage = nullptr;
};

// The Transfer Settings command: the dialog over `settings`, copied back only on OK.
void EditTransferSettings(QWidget* owner, AppSettingsRecord& settings);
