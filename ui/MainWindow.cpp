#include "ui/MainWindow.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QScreen>
#include <QStatusBar>
#include <QStatusTipEvent>
#include <QToolBar>
#include <utility>

#include "resources/CommandIds.h"
#include "resources/StringTable.h"
#include "resources/ToolbarResource.h"
#include "ui/CommandActions.h"
#include "ui/CommandObjectName.h"
#include "ui/DocumentWindow.h"
#include "ui/Icons.h"
#include "ui/Latin1Text.h"
#include "ui/OptionsDialog.h"
#include "ui/StatusPanes.h"
#include "ui/TextStyleCommands.h"
#include "ui/TransferLogWindow.h"
#include "ui/WindowArrangement.h"
#include "ui/WindowListMenu.h"

namespace {
MainWindow* g_mainWindow = nullptr;

QString AppShortTitle()
{
    return Latin1Text(StringTable::Text(StringTable::AppShortTitle));
}

// The caption as the window system shows it: of each run of "[*]", a pair shows as one "[*]"
// and an odd one left over is the modified-mark placeholder, a "*" while the window is marked.
QString ShownCaption(const QString& title, bool modified)
{
    static const QString placeholder = QStringLiteral("[*]");
    QString shown;
    qsizetype from = 0;
    for (qsizetype at = title.indexOf(placeholder); at != -1;
         at = title.indexOf(placeholder, from)) {
        shown += title.mid(from, at - from);
        qsizetype count = 0;
        for (from = at; title.mid(from, placeholder.size()) == placeholder;
             from += placeholder.size())
            ++count;
        shown += placeholder.repeated(count / 2);
        if (count % 2 != 0 && modified)
            shown += QLatin1Char('*');
    }
    return shown + title.mid(from);
}
} // namespace

MainWindow* TheMainWindow()
{
    return g_mainWindow;
}

MainWindow::MainWindow()
{
    g_mainWindow = this;
    setObjectName(QStringLiteral("mainWindow"));
    setWindowIcon(AppIcon());
    CreateDocumentArea();
    CreateActions();
    CreateToolBar();
    CreateStatusBar();
    CreateMenus();
    WatchStateChanges();
    SetInitialSize();
    UpdateMenuBar();
    UpdateFrameTitle();
}

MainWindow::~MainWindow()
{
    // The child widgets are destroyed after this body, and their going raises focus and
    // activation signals that must no longer reach the frame.
    disconnect(qApp, nullptr, this, nullptr);
    QGuiApplication::clipboard()->disconnect(this);
    qApp->removeEventFilter(this);
    m_mdiArea->disconnect(this);
    if (g_mainWindow == this)
        g_mainWindow = nullptr;
}

void MainWindow::CreateDocumentArea()
{
    m_mdiArea = new QMdiArea(this);
    m_mdiArea->setObjectName(QStringLiteral("documentArea"));
    m_mdiArea->setAccessibleName(QStringLiteral("Document Windows"));
    setCentralWidget(m_mdiArea);
    m_windowList = new WindowListMenu(m_mdiArea, this);
    connect(m_mdiArea, &QMdiArea::subWindowActivated, this, &MainWindow::OnChildActivated);
}

void MainWindow::CreateActions()
{
    m_actions = new CommandActions(this);
    connect(m_actions, &CommandActions::commandTriggered, this, &MainWindow::RouteCommand);
}

void MainWindow::SetInitialSize()
{
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        resize(screen->availableSize() * 3 / 4);
}

void MainWindow::CreateToolBar()
{
    m_toolBar = new QToolBar(QStringLiteral("Toolbar"), this);
    m_toolBar->setObjectName(CommandObjectName(Cmd::ViewToolbar, ""));
    m_toolBar->setAccessibleName(QStringLiteral("Toolbar"));
    m_toolBar->setIconSize(QSize(ToolbarResource::ImageSize, ToolbarResource::ImageSize));
    m_toolBar->setAllowedAreas(Qt::AllToolBarAreas);
    m_toolBar->setMovable(true);
    m_toolBar->setFloatable(true);
    for (Cmd id : ToolbarResource::ForMainWindow()) {
        if (id == ToolbarResource::Separator) {
            m_toolBar->addSeparator();
            continue;
        }
        QAction* action = m_actions->Command(id);
        m_toolBar->addAction(action);
        if (QWidget* button = m_toolBar->widgetForAction(action)) {
            button->setAccessibleName(action->toolTip());
            button->setObjectName(CommandObjectName(id, "Button"));
        }
    }
    addToolBar(Qt::TopToolBarArea, m_toolBar);
}

void MainWindow::CreateStatusBar()
{
    m_panes = new StatusPanes(statusBar());
}

void MainWindow::ShowRecordFormatText(const std::string& text)
{
    m_panes->ShowRecordFormat(text);
}

std::string MainWindow::RecordFormatText() const
{
    return m_panes->RecordFormatText();
}

void MainWindow::ShowEncodingText(const std::string& text)
{
    m_panes->ShowEncoding(text);
}

std::string MainWindow::EncodingText() const
{
    return m_panes->EncodingText();
}

void MainWindow::CreateMenus()
{
    for (std::size_t i = 0; i < m_menus.size(); ++i) {
        const int id = i == 0 ? MenuResources::NoDocument : MenuResources::Document;
        m_menus[i]
            = BuildMenu(MenuResources::Menu(id), *m_actions, this, MenuResources::NamePrefix(id));
    }
    menuBar()->setObjectName(QStringLiteral("menuBar"));
    menuBar()->setAccessibleName(QStringLiteral("Menu Bar"));
    for (const BuiltMenu& built : m_menus)
        for (QMenu* menu : built.all)
            connect(menu, &QMenu::aboutToShow, this, [this, menu] { UpdateMenu(menu); });
    CreateMenuBarKey();
}

void MainWindow::CreateMenuBarKey()
{
    // F10 opens the first menu of the bar, from where the arrow keys reach the others.
    auto* key = new QAction(this);
    key->setObjectName(QStringLiteral("openMenuBarShortcut"));
    key->setShortcut(QKeySequence(Qt::Key_F10));
    key->setShortcutContext(Qt::WindowShortcut);
    connect(key, &QAction::triggered, this, [this] {
        const QList<QAction*> menus = menuBar()->actions();
        if (!menus.isEmpty())
            menuBar()->setActiveAction(menus.first());
    });
    addAction(key);
}

void MainWindow::WatchStateChanges()
{
    m_lockSource = [] { return KeyboardLocks::Read(); };
    connect(qApp, &QApplication::focusChanged, this, &MainWindow::CommandStateChanged);
    connect(QGuiApplication::clipboard(), &QClipboard::dataChanged, this,
        &MainWindow::CommandStateChanged);
    // The locks may have changed while another program had the keyboard.
    connect(
        qApp, &QGuiApplication::applicationStateChanged, this, [this](Qt::ApplicationState state) {
            if (state == Qt::ApplicationActive)
                ScheduleUpdate(true);
        });
    qApp->installEventFilter(this);
    ReadLocks();
}

void MainWindow::CommandStateChanged()
{
    ScheduleUpdate(false);
}

void MainWindow::ScheduleUpdate(bool readLocks)
{
    m_readLocksScheduled = m_readLocksScheduled || readLocks;
    if (m_updateScheduled)
        return;
    m_updateScheduled = true;
    QMetaObject::invokeMethod(this, &MainWindow::RunScheduledUpdate, Qt::QueuedConnection);
}

void MainWindow::RunScheduledUpdate()
{
    m_updateScheduled = false;
    if (std::exchange(m_readLocksScheduled, false))
        ReadLocks();
    UpdateToolBar();
    UpdateIndicators();
}

void MainWindow::ReadLocks()
{
    m_locks = m_lockSource ? m_lockSource() : KeyboardLocks {};
}

bool MainWindow::eventFilter(QObject* watched, QEvent* event)
{
    if (m_pasteWaitsForFrame && event->type() == QEvent::Paint)
        NoteFirstFrame(watched);
    if (event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease) {
        // The light and the view's mode change as the key is handled: look once it has been.
        switch (static_cast<QKeyEvent*>(event)->key()) {
        case Qt::Key_CapsLock:
        case Qt::Key_NumLock:
        case Qt::Key_ScrollLock:
            ScheduleUpdate(true);
            break;
        case Qt::Key_Insert:
            ScheduleUpdate(false);
            break;
        default:
            break;
        }
    }
    return QMainWindow::eventFilter(watched, event);
}

void MainWindow::SetKeyboardLockSource(std::function<KeyboardLocks()> source)
{
    m_lockSource = std::move(source);
    ReadLocks();
    UpdateIndicators();
}

void MainWindow::ShowStatusText(const std::string& text)
{
    m_panes->ShowMessage(text);
}

void MainWindow::ShowPositionText(long line, int column, int size)
{
    m_panes->ShowPosition(line, column, size);
}

std::string MainWindow::StatusText() const
{
    return m_panes->MessageText();
}

std::string MainWindow::PositionText() const
{
    return m_panes->PositionText();
}

void MainWindow::AddChildFrame(DocumentWindow* child)
{
    m_mdiArea->addSubWindow(child);
    LeaveKeysToAccelerators(*child);
    connect(child, &QWidget::windowTitleChanged, this, &MainWindow::UpdateFrameTitle);
    connect(child, &QWidget::windowTitleChanged, this, &MainWindow::CommandStateChanged);
    connect(child, &DocumentWindow::modifiedChanged, this, &MainWindow::UpdateFrameTitle);
    // Queued: the area changes the caption itself while it maximises or restores a window.
    connect(child, &QMdiSubWindow::windowStateChanged, this, &MainWindow::UpdateFrameTitle,
        Qt::QueuedConnection);
    // The area reports no activation when its last window goes, so look again once it is gone.
    connect(child, &QObject::destroyed, this, &MainWindow::OnChildActivated, Qt::QueuedConnection);
}

void MainWindow::LeaveKeysToAccelerators(QMdiSubWindow& child)
{
    // The window's own menu binds the desktop's close key (Ctrl+W) as well: two bindings of one
    // key cancel each other, so the key is left to File - Close alone.
    QMenu* menu = child.systemMenu();
    if (!menu)
        return;
    const QList<QKeySequence> keys = CommandActions::AcceleratorKeys();
    for (QAction* action : menu->actions()) {
        QList<QKeySequence> own = action->shortcuts();
        own.removeIf([&keys](const QKeySequence& key) { return keys.contains(key); });
        if (own.size() != action->shortcuts().size())
            action->setShortcuts(own);
    }
}

DocumentWindow* MainWindow::ActiveChild() const
{
    return qobject_cast<DocumentWindow*>(m_mdiArea->currentSubWindow());
}

bool MainWindow::RouteCommand(Cmd id)
{
    CommandState state;
    RouteUpdate(id, state);
    if (!state.enabled)
        return false;
    if (DocumentWindow* child = ActiveChild(); child && child->OnCommand(id))
        return true;
    if (OnCommand(id))
        return true;
    return m_appTarget && m_appTarget->OnCommand(id);
}

bool MainWindow::RouteUpdate(Cmd id, CommandState& state)
{
    if (DocumentWindow* child = ActiveChild(); child && child->OnUpdateCommand(id, state))
        return true;
    if (OnUpdateCommand(id, state))
        return true;
    if (m_appTarget && m_appTarget->OnUpdateCommand(id, state))
        return true;
    // Nobody on the route carries the command out: its items and buttons are greyed.
    state.enabled = false;
    return false;
}

void MainWindow::UpdateCommandUI()
{
    ReadLocks();
    for (const auto& [id, action] : m_actions->Commands())
        UpdateAction(action);
    UpdateIndicators();
}

QAction* MainWindow::CommandAction(Cmd id) const
{
    return m_actions->Command(id);
}

void MainWindow::UpdateAction(QAction* action)
{
    CommandState state;
    RouteUpdate(CommandActions::CommandOf(action), state);
    action->setEnabled(state.enabled);
    // Only a checked item shows a mark, as in the classic menus.
    action->setCheckable(state.checked);
    action->setChecked(state.checked);
}

void MainWindow::UpdateMenu(QMenu* menu)
{
    for (QAction* action : menu->actions())
        if (m_actions->Command(CommandActions::CommandOf(action)) == action)
            UpdateAction(action);
    if (menu->actions().contains(m_actions->RecentPlaceholder()))
        m_actions->ShowRecentFiles(RecentFiles());
    if (menu == m_menus[1].windowMenu)
        m_windowList->Fill(menu);
}

void MainWindow::UpdateToolBar()
{
    const QAction* paste = m_actions->Command(Cmd::EditPaste);
    for (QAction* action : m_toolBar->actions())
        if (!action->isSeparator() && !(m_pasteWaitsForFrame && action == paste))
            UpdateAction(action);
}

void MainWindow::AskPasteStateAfterFirstFrame()
{
    m_pasteWaitsForFrame = true;
}

void MainWindow::NoteFirstFrame(QObject* watched)
{
    const auto* widget = qobject_cast<QWidget*>(watched);
    if (!widget || widget->window() != this)
        return;
    m_pasteWaitsForFrame = false;
    // After this paint, with the next turn of the event loop.
    ScheduleUpdate(false);
    emit firstFrameDrawn();
}

void MainWindow::UpdateIndicators()
{
    // OVR is off unless the active view answers that it is in overwrite mode.
    CommandState overwrite;
    const bool overwriting = RouteUpdate(Cmd::IndicatorOvr, overwrite) && overwrite.enabled;
    m_panes->ShowIndicators({ m_locks.caps, m_locks.num, m_locks.scroll, overwriting });
}

void MainWindow::OnChildActivated()
{
    DocumentWindow* child = ActiveChild();
    if (child != m_activeChild) {
        if (m_activeChild)
            m_activeChild->NotifyActivation(false);
        m_activeChild = child;
        // The window that becomes active shows its own record format, if any.
        ShowRecordFormatText({});
        ShowEncodingText({});
        if (child)
            child->NotifyActivation(true);
    }
    UpdateMenuBar();
    UpdateFrameTitle();
    UpdateToolBar();
    UpdateIndicators();
}

void MainWindow::UpdateMenuBar()
{
    const int wanted = ActiveChild() ? MenuResources::Document : MenuResources::NoDocument;
    if (wanted == m_shownMenu)
        return;
    m_shownMenu = wanted;
    menuBar()->clear();
    for (QMenu* menu : m_menus[wanted == MenuResources::Document ? 1 : 0].topLevel)
        menuBar()->addMenu(menu);
}

void MainWindow::UpdateFrameTitle()
{
    DocumentWindow* child = ActiveChild();
    const QString own = AppShortTitle();
    if (child && child->isMaximized()) {
        // The area shows a maximised window's title itself: it adds " - [title]" to whatever
        // caption the frame sets, so the frame sets its own title alone.
        if (windowTitle() != own + QStringLiteral(" - [") + child->windowTitle() + QLatin1Char(']'))
            setWindowTitle(own);
    } else {
        const QString title = child ? own + QStringLiteral(" - ") + child->windowTitle() : own;
        if (windowTitle() != title)
            setWindowTitle(title);
    }
    ShowModifiedMark();
}

void MainWindow::ShowModifiedMark()
{
    // The active window's title brings the mark's placeholder into the caption; the mark shows
    // while its document has unsaved changes. (A caption without the placeholder, "Quillet"
    // alone, takes no mark.)
    const DocumentWindow* child = m_mdiArea ? ActiveChild() : nullptr;
    const bool marked
        = child && child->isWindowModified() && windowTitle().contains(QStringLiteral("[*]"));
    if (marked != isWindowModified())
        setWindowModified(marked);
}

bool MainWindow::ToggleBar(QWidget* bar)
{
    bar->setVisible(bar->isHidden());
    return true;
}

bool MainWindow::OnCommand(Cmd id)
{
    switch (id) {
    case Cmd::Options:
        EditGlobalOptions(this);
        return true;
    case Cmd::ViewTransferLog:
        TransferLogWindow::Show();
        return true;
    case Cmd::SelectTextStyle:
        TextStyleCommands::OnSelectTextStyle(this);
        return true;
    case Cmd::Font:
        TextStyleCommands::OnFont(this);
        return true;
    case Cmd::ForegroundColour:
        TextStyleCommands::OnForegroundColour(this);
        return true;
    case Cmd::BackgroundColour:
        TextStyleCommands::OnBackgroundColour(this);
        return true;
    case Cmd::ViewToolbar:
        return ToggleBar(m_toolBar);
    case Cmd::ViewStatusBar:
        return ToggleBar(statusBar());
    case Cmd::WindowCascade:
        WindowArrangement::Cascade(*m_mdiArea);
        return true;
    case Cmd::WindowTile:
        m_mdiArea->tileSubWindows();
        return true;
    case Cmd::WindowArrange:
        WindowArrangement::ArrangeIcons(*m_mdiArea);
        return true;
    default:
        return false;
    }
}

bool MainWindow::OnUpdateCommand(Cmd id, CommandState& state)
{
    // Reached only when the active window, if any, did not answer for itself.
    switch (id) {
    case Cmd::FilePrintPreview:
        state.enabled = false;
        return true;
    case Cmd::Options:
    case Cmd::ViewTransferLog:
    case Cmd::SelectTextStyle:
    case Cmd::Font:
    case Cmd::ForegroundColour:
    case Cmd::BackgroundColour:
        state.enabled = true;
        return true;
    case Cmd::WindowCascade:
    case Cmd::WindowTile:
    case Cmd::WindowArrange:
        state.enabled = ActiveChild() != nullptr;
        return true;
    case Cmd::ViewToolbar:
        state.checked = !m_toolBar->isHidden();
        return true;
    case Cmd::ViewStatusBar:
        state.checked = !statusBar()->isHidden();
        return true;
    case Cmd::IndicatorCaps:
    case Cmd::IndicatorNum:
    case Cmd::IndicatorScrl:
        state.enabled = id == Cmd::IndicatorCaps ? m_locks.caps
            : id == Cmd::IndicatorNum            ? m_locks.num
                                                 : m_locks.scroll;
        return true;
    default:
        return false;
    }
}

bool MainWindow::event(QEvent* event)
{
    // Prompts of highlighted menu items and of the button under the pointer go to pane 0.
    if (event->type() == QEvent::StatusTip) {
        m_panes->ShowPrompt(static_cast<QStatusTipEvent*>(event)->tip());
        return true;
    }
    // The window's name for a screen reader is its caption as shown, whoever set it (the
    // document area sets it while a document window is maximised), with the modified mark.
    if (event->type() == QEvent::WindowTitleChange)
        ShowModifiedMark();
    if (event->type() == QEvent::WindowTitleChange || event->type() == QEvent::ModifiedChange)
        setAccessibleName(ShownCaption(windowTitle(), isWindowModified()));
    return QMainWindow::event(event);
}

void MainWindow::closeEvent(QCloseEvent* event)
{
    // Every modified document is asked first; one Cancel keeps everything open.
    const QList<QMdiSubWindow*> windows = m_mdiArea->subWindowList(QMdiArea::CreationOrder);
    for (QMdiSubWindow* window : windows) {
        auto* child = qobject_cast<DocumentWindow*>(window);
        if (child && !child->QueryClose()) {
            // Those asked already stay open too, and must be asked again when they close.
            for (QMdiSubWindow* asked : windows)
                if (auto* other = qobject_cast<DocumentWindow*>(asked))
                    other->WithdrawCloseApproval();
            event->ignore();
            return;
        }
    }
    m_mdiArea->closeAllSubWindows();
    if (!m_mdiArea->subWindowList().isEmpty()) {
        event->ignore();
        return;
    }
    QMainWindow::closeEvent(event);
}
