#pragma once

#include <QMainWindow>
#include <string>

#include "ui/CommandTarget.h"

class QLabel;
class QMdiArea;

// The top-level window: menu bar, toolbar, status bar and the area holding the document
// windows. Other parts reach it as the application's main window (MainFrame()).
class CMainFrame : public QMainWindow, public CommandTarget {
    Q_OBJECT
public:
    CMainFrame();
    ~CMainFrame() override;

    // Pane 0, the message pane; repainted at once.
    void ShowStatusText(const std::string& text);
    // Pane 1: "Ln %ld,Col %d", or "Lns %ld, %dk" when column is -1; repainted at once.
    void ShowPositionText(long line, int column, int size);

    // What the panes show now (8-bit texts).
    std::string StatusText() const;
    std::string PositionText() const;

    QMdiArea* mdiArea() const { return m_mdiArea; }

    bool OnCommand(int id) override;
    bool OnUpdateCommand(int id, CommandState& state) override;

private:
    QMdiArea* m_mdiArea = nullptr;
    QLabel* m_messagePane = nullptr;
    QLabel* m_positionPane = nullptr;
};

// The application's main window, or null when there is none (some tests run without it).
CMainFrame* MainFrame();
