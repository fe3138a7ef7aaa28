#pragma once

#include <QDialog>
#include <string>

class QPlainTextEdit;

// The Status window of one transfer or print command: modeless, no close box, no buttons; one
// line per step. It lives as long as the object, so every way out of the command destroys it.
class CStatusDlg : public QDialog {
    Q_OBJECT
public:
    CStatusDlg();

    // Creates and shows the window (centred, in front).
    void Create();
    // Appends a line (CR LF between lines), shows the newest line and repaints at once.
    void AddLine(const std::string& text);

    const std::string& Text() const { return m_strText; }

private:
    std::string m_strText;
    QPlainTextEdit* m_edit = nullptr;
};
