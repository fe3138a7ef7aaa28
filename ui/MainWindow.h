#pragma once

#include <QMainWindow>
#include <QPointer>
#include <array>
#include <functional>
#include <string>

#include "ui/CommandTarget.h"
#include "ui/KeyboardLocks.h"
#include "ui/MenuBuilder.h"
#include "ui/StatusSink.h"

class DocumentWindow;
class CommandActions;
class QAction;
class QMdiArea;
class QMdiSubWindow;
class QMenu;
class QToolBar;
class StatusPanes;
class WindowListMenu;

// The top-level window: menu bar, toolbar, status bar and the area holding the document
// windows. Other parts reach it as the application's main window (TheMainWindow()).
//
// Every command goes through one route: the active document window (its view, its document,
// the window itself), then this frame, then the application. State queries (enabled, checked)
// take the same route before a menu shows; the toolbar and the indicators ask again after each
// event that can change an answer (activation, focus, clipboard, lock and Insert keys, and
// whatever a document window reports through CommandStateChanged).
class MainWindow : public QMainWindow, public CommandTarget, public StatusSink {
    Q_OBJECT
public:
    MainWindow();
    ~MainWindow() override;

    // Pane 0, the message pane; drawn with the next frame.
    void ShowStatusText(const std::string& text) override;
    // Pane 1: "Ln %ld,Col %d", or "Lns %ld, %dk" when column is -1; drawn with the next frame.
    void ShowPositionText(long line, int column, int size) override;

    // The last pane: the active window's host record format ("FB 80"), or nothing.
    void ShowRecordFormatText(const std::string& text) override;
    std::string RecordFormatText() const;
    void ShowEncodingText(const std::string& text) override;
    std::string EncodingText() const;

    // What the panes show now (8-bit texts).
    std::string StatusText() const;
    std::string PositionText() const;

    QMdiArea* mdiArea() const { return m_mdiArea; }

    // Puts a new document window into the client area and keeps the caption, the menus and
    // the Window menu in step with it.
    void AddChildFrame(DocumentWindow* child);
    // The active document window; stays the same while a dialog has the focus.
    DocumentWindow* ActiveChild() const;

    // The last link of the route (the application object).
    void SetApplicationTarget(CommandTarget* target) { m_appTarget = target; }
    // Carries out a command unless its state query disables it; true when a link handled it.
    bool RouteCommand(Cmd id);
    // The state query along the route; false when no link answered (state left as it was).
    bool RouteUpdate(Cmd id, CommandState& state);
    // Brings every menu item, toolbar button and indicator up to date at once.
    void UpdateCommandUI();
    // The toolbar's Paste state waits for the window's first frame: the question goes to the
    // clipboard's owner and loads the image readers to list the formats it could take, which
    // no first frame needs. For the program's start; the menu's Paste is asked as it opens.
    // firstFrameDrawn then tells when that frame is drawn.
    void AskPasteStateAfterFirstFrame();
    // Something a state query answers from changed (a document's text, selection or modified
    // flag): the toolbar and the indicators follow once the current event is handled, however
    // many changes it made.
    void CommandStateChanged();

    // The shared action of a menu or toolbar command; null for any other id.
    QAction* CommandAction(Cmd id) const;
    QToolBar* ToolBar() const { return m_toolBar; }
    // The menu resource shown in the menu bar now: 128 (no document window) or 129.
    int ShownMenu() const { return m_shownMenu; }

    // Where the CAP, NUM and SCRL indicators read the lock state (tests replace it).
    void SetKeyboardLockSource(std::function<KeyboardLocks()> source);

    bool OnCommand(Cmd id) override;
    bool OnUpdateCommand(Cmd id, CommandState& state) override;

signals:
    // A widget of this window was painted for the first time (see AskPasteStateAfterFirstFrame).
    void firstFrameDrawn();

protected:
    bool event(QEvent* event) override;
    // Watches the application's key events for the lock keys and Insert.
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void CreateDocumentArea();
    void CreateActions();
    void CreateToolBar();
    void CreateStatusBar();
    void CreateMenus();
    void CreateMenuBarKey();
    static void LeaveKeysToAccelerators(QMdiSubWindow& child);
    void WatchStateChanges();
    void SetInitialSize();
    void ScheduleUpdate(bool readLocks);
    void RunScheduledUpdate();
    void ReadLocks();

    void OnChildActivated();
    void UpdateMenuBar();
    void UpdateFrameTitle();
    void ShowModifiedMark();
    void UpdateAction(QAction* action);
    void UpdateMenu(QMenu* menu);
    void UpdateToolBar();
    void NoteFirstFrame(QObject* watched);
    void UpdateIndicators();
    bool ToggleBar(QWidget* bar);

    QMdiArea* m_mdiArea = nullptr;
    CommandActions* m_actions = nullptr;
    QToolBar* m_toolBar = nullptr;
    StatusPanes* m_panes = nullptr;
    std::array<BuiltMenu, 2> m_menus; // resources 128 and 129
    int m_shownMenu = 0;
    WindowListMenu* m_windowList = nullptr;
    bool m_updateScheduled = false;
    bool m_readLocksScheduled = false;
    // The toolbar's Paste state is not asked until a widget of this window is painted.
    bool m_pasteWaitsForFrame = false;
    CommandTarget* m_appTarget = nullptr;
    QPointer<DocumentWindow> m_activeChild;
    std::function<KeyboardLocks()> m_lockSource;
    KeyboardLocks m_locks;
};

// The application's main window, or null when there is none (some tests run without it).
MainWindow* TheMainWindow();
