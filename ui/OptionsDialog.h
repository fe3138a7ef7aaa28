#pragma once

#include <QDialog>
#include <string>

class QCheckBox;
class QLineEdit;

// The "Global Options" dialog: the cache folder and the seven on/off switches of transfers
// and text checks. It closes with OK only through its OK button, and only for a folder that exists.
class OptionsDialog : public QDialog {
    Q_OBJECT
public:
    explicit OptionsDialog(QWidget* parent = nullptr);

    // One per control; a flag is on when its box is checked.
    bool m_bConvertPipe = false;
    bool m_bConvertUnprint = false;
    bool m_bGlobalUserPass = false;
    bool m_bSafeSend = false;
    bool m_bWarnLen80 = false;
    bool m_bConvertTab = false;
    std::string m_strFilePath;
    bool m_bNoWarnUnprint = false;

    // The framework's accept: reads the controls once more and ends the dialog with OK.
    void accept() override;

protected:
    void showEvent(QShowEvent* event) override;
    // Enter carries out a focused push button and nothing else.
    void keyPressEvent(QKeyEvent* event) override;

private:
    void CreateControls();
    // true: controls into members; false: members into controls.
    void DoDataExchange(bool save);
    void OnOK();

    QCheckBox* m_convertPipe = nullptr;
    QCheckBox* m_convertUnprint = nullptr;
    QCheckBox* m_globalUserPass = nullptr;
    QCheckBox* m_safeSend = nullptr;
    QCheckBox* m_warnLen80 = nullptr;
    QCheckBox* m_convertTab = nullptr;
    QLineEdit* m_filePath = nullptr;
    QCheckBox* m_noWarnUnprint = nullptr;
};

// The Options command: the dialog over the options in AppSettings, copied back only on OK.
void EditGlobalOptions(QWidget* owner);
