#pragma once

#include <QWidget>

class QPlainTextEdit;

// The "Transfer Log" window: the run's TransferLog, newest last, selectable and copyable,
// following each new entry. One for the process, made when first shown.
class TransferLogWindow : public QWidget {
    Q_OBJECT
public:
    TransferLogWindow();
    ~TransferLogWindow() override;

    // Shows the window (made on first use) in front.
    static TransferLogWindow* Show();
    // The window if it was made, or none.
    static TransferLogWindow* Instance();

private:
    void Refresh();

    QPlainTextEdit* m_edit = nullptr;
};
