#pragma once

#include <QDialog>
#include <string>

class QHBoxLayout;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class QTimer;
class StatusSink;

// The Status window of one transfer or print command: modeless, no close box; one line per
// step. It lives as long as the object, so every way out of the command destroys it.
//
// While a transfer runs it also shows a "Cancel" button and a line with the bytes moved so
// far. Then Cancel (or Esc) asks the transfer to stop, and every input to the other windows is
// dropped: the transfer lets user input reach this window alone.
//
// Each step reported to it (ProgressLog::ReportStep) shows first in the message pane of the
// status sink it was made with: the one of the window whose command it serves.
class StatusWindow : public QDialog {
    Q_OBJECT
public:
    explicit StatusWindow(StatusSink& sink);
    ~StatusWindow() override;

    // Creates and shows the window (centred, in front).
    void Create();
    // Creates the window, shown only once the command has lasted kShowDelayMs (while it waits
    // on the network, whose waits let the time pass): a command that ends sooner has shown its
    // steps in the message pane, and the desktop maps and draws no window for it. A dialog the
    // command has opened meanwhile stays in front, with the keyboard: the window shows beneath.
    void CreateShownAfterDelay();
    static constexpr int kShowDelayMs = 300;
    // Shows a window that waits for its delay at once.
    void ShowNow();
    // The window is made and waits for its delay.
    bool ShowPending() const;
    // Lets the window system show and draw what is pending (the window's first showing, its
    // lines), user input left for later: for a caller about to wait on something else.
    void DrawPending();
    // Appends a line (CR LF between lines), shows the newest line; drawn with
    // the next frame (a transfer draws between its waits).
    void AddLine(const std::string& text);

    const std::string& Text() const { return m_strText; }
    // Where the steps' texts go besides this window.
    StatusSink& Sink() const { return m_sink; }

    // A transfer starts: the Cancel button and the bytes line show, no cancel is pending.
    void BeginTransfer();
    // The transfer ended: both hide again and input to the other windows is no longer dropped.
    void EndTransfer();
    bool InTransfer() const { return m_inTransfer; }
    // The bytes line's text.
    void SetProgress(const std::string& text);
    std::string ProgressText() const;
    // Cancel or Esc was pressed during the transfer in progress.
    bool CancelRequested() const { return m_cancelRequested; }

    // Esc during a transfer asks it to stop; the window itself stays.
    void reject() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool IsOwnWindow(QObject* object) const;
    void PlaceCentred();
    void ShowWhenDelayPassed();

    StatusSink& m_sink;
    std::string m_strText;
    QPlainTextEdit* m_edit = nullptr;
    QLabel* m_progress = nullptr;
    QPushButton* m_cancel = nullptr;
    QHBoxLayout* m_transferRow = nullptr;
    QTimer* m_showDelay = nullptr;
    bool m_inTransfer = false;
    bool m_cancelRequested = false;
};
