#pragma once

#include <QDialog>
#include <string>

class QCheckBox;
class QLineEdit;

// Dialog 131, "Global Options": the cache folder and the seven on/off switches of transfers and
// text checks. It closes with OK only through its OK button, and only for a folder that exists.
class CGlobalOptionsDlg : public QDialog {
    Q_OBJECT
public:
    explicit CGlobalOptionsDlg(QWidget* parent = nullptr);

    // One per control; a flag is 1 when its box is checked.
    int m_bConvertPipe = 0;
    int m_bConvertUnprint = 0;
    int m_bGlobalUserPass = 0;
    int m_bSafeSend = 0;
    int m_bWarnLen80 = 0;
    int m_bConvertTab = 0;
    std::string m_strFilePath;
    int m_bNoWarnUnprint = 0;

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
