#pragma once

#include <QDialog>
#include <string>

class QPlainTextEdit;

// The help text of the remote file dialog, in a bordered pop-up without a caption bar, closed
// by its default button "Dismiss".
class RemoteFileHelpDialog : public QDialog {
    Q_OBJECT
public:
    explicit RemoteFileHelpDialog(QWidget* parent = nullptr);

    // The help text as the dialog holds it: 27 lines, each ending in CR LF.
    [[nodiscard]] static const std::string& HelpText();

private:
    QPlainTextEdit* m_edit = nullptr;
};
