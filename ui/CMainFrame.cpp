#include "ui/CMainFrame.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QMdiArea>
#include <QMenu>
#include <QMenuBar>
#include <QScreen>
#include <QStatusBar>
#include <QStatusTipEvent>
#include <QStyle>
#include <QToolBar>
#include <QToolButton>
#include <algorithm>
#include <utility>

#include "resources/CommandIds.h"
#include "resources/StringTable.h"
#include "resources/ToolbarResource.h"
#include "text/Format.h"
#include "ui/CChildFrame.h"
#include "ui/CGlobalOptionsDlg.h"
#include "ui/CTransferLogWnd.h"
#include "ui/CTransferSettingsDlg.h"
#include "ui/CascadePlace.h"
#include "ui/CommandActions.h"
#include "ui/Icons.h"
#include "ui/Latin1Text.h"
#include "ui/TextStyleCommands.h"

namespace {
CMainFrame* g_mainFrame = nullptr;

constexpr int kIndicatorIds[]
    = { Cmd::IndicatorCaps, Cmd::IndicatorNum, Cmd::IndicatorScrl, Cmd::IndicatorOvr };
constexpr const char* kIndicatorNames[] = { "Caps Lock", "Num Lock", "Scroll Lock", "Overwrite" };

QString IdleText()
{
    return Latin1Text(StringTable::Text(StringTable::IdleMessage));
}

QString AppShortTitle()
{
    return Latin1Text(StringTable::Text(StringTable::AppShortTitle));
}

// A screen reader reads a pane by its accessible name, so the name is the text shown (what the
// pane is stays in its description). A new name raises the accessibility event that tells
// assistive technology.
void SetPaneText(QLabel* pane, const QString& text)
{
    pane->setText(text);
    pane->setAccessibleName(text);
}

// The caption as the window system shows it: a window title doubles each "[*]" that is to show
// (a single one would be Qt's modified-mark placeholder).
QString ShownCaption(const QString& title)
{
    QString shown = title;
    return shown.replace(QStringLiteral("[*][*]"), QStringLiteral("[*]"));
}
} // namespace

CMainFrame* MainFrame()
{
    return g_mainFrame;
}

CMainFrame::CMainFrame()
{
    g_mainFrame = this;
    setObjectName(QStringLiteral("CMainFrame"));
    setWindowIcon(AppIcon());
    m_mdiArea = new QMdiArea(this);
    m_mdiArea->setAccessibleName(QStringLiteral("Document Windows"));
    setCentralWidget(m_mdiArea);
    m_actions = new CommandActions(this);
    connect(m_actions, &CommandActions::commandTriggered, this, &CMainFrame::RouteCommand);
    m_lockSource = [] { return KeyboardLocks::Read(); };

    CreateToolBar();
    CreateStatusBar();
    CreateMenus();
    WatchStateChanges();
    connect(m_mdiArea, &QMdiArea::subWindowActivated, this, &CMainFrame::OnChildActivated);

    if (const QScreen* screen = QGuiApplication::primaryScreen())
        resize(screen->availableSize() * 3 / 4);
    UpdateMenuBar();
    UpdateFrameTitle();
}

CMainFrame::~CMainFrame()
{
    // The child widgets are destroyed after this body, and their going raises focus and
    // activation signals that must no longer reach the frame.
    disconnect(qApp, nullptr, this, nullptr);
    QGuiApplication::clipboard()->disconnect(this);
    qApp->removeEventFilter(this);
    m_mdiArea->disconnect(this);
    if (g_mainFrame == this)
        g_mainFrame = nullptr;
}

void CMainFrame::CreateToolBar()
{
    m_toolBar = new QToolBar(QStringLiteral("Toolbar"), this);
    m_toolBar->setObjectName(QString::number(Cmd::ViewToolbar));
    m_toolBar->setAccessibleName(QStringLiteral("Toolbar"));
    m_toolBar->setIconSize(QSize(ToolbarResource::ImageSize, ToolbarResource::ImageSize));
    m_toolBar->setAllowedAreas(Qt::AllToolBarAreas);
    m_toolBar->setMovable(true);
    m_toolBar->setFloatable(true);
    for (int id : ToolbarResource::MainFrame()) {
        if (id == ToolbarResource::Separator) {
            m_toolBar->addSeparator();
            continue;
        }
        QAction* action = m_actions->Command(id);
        m_toolBar->addAction(action);
        if (QWidget* button = m_toolBar->widgetForAction(action)) {
            button->setAccessibleName(action->toolTip());
            button->setObjectName(QString::number(id));
        }
    }
    addToolBar(Qt::TopToolBarArea, m_toolBar);
}

void CMainFrame::CreateStatusBar()
{
    QStatusBar* bar = statusBar();
    bar->setObjectName(QString::number(Cmd::ViewStatusBar));
    bar->setAccessibleName(QStringLiteral("Status Bar"));

    m_messagePane = new QLabel;
    m_messagePane->setAccessibleDescription(QStringLiteral("Message"));
    SetPaneText(m_messagePane, IdleText());
    m_messagePane->setObjectName(QStringLiteral("pane0"));
    bar->addWidget(m_messagePane, 1);

    // As wide as the longest position text needs, measured once in the bar's own font.
    m_positionPane = new QLabel;
    m_positionPane->setAccessibleDescription(QStringLiteral("Position"));
    m_positionPane->setObjectName(QStringLiteral("pane1"));
    m_positionPane->setFixedWidth(
        QFontMetrics(bar->font()).horizontalAdvance(QStringLiteral("Ln XXXXX,Col XXX")));
    bar->addWidget(m_positionPane);

    for (std::size_t i = 0; i < m_indicators.size(); ++i) {
        auto* pane = new QLabel;
        const QString text = Latin1Text(StringTable::Text(kIndicatorIds[i]));
        pane->setAccessibleDescription(QString::fromLatin1(kIndicatorNames[i]));
        pane->setObjectName(Latin1Text(Format("pane%zu", i + 2)));
        pane->setAlignment(Qt::AlignCenter);
        pane->setFixedWidth(
            QFontMetrics(bar->font()).horizontalAdvance(text + QStringLiteral("  ")));
        bar->addWidget(pane);
        m_indicators[i] = pane;
    }
    m_recordFormatPane = new QLabel;
    m_recordFormatPane->setAccessibleDescription(QStringLiteral("Record format"));
    m_recordFormatPane->setObjectName(QStringLiteral("recordFormat"));
    bar->addPermanentWidget(m_recordFormatPane);
}

void CMainFrame::ShowRecordFormatText(const std::string& text)
{
    m_recordFormatPane->setText(Latin1Text(text));
}

std::string CMainFrame::RecordFormatText() const
{
    return m_recordFormatPane->text().toLatin1().toStdString();
}

void CMainFrame::CreateMenus()
{
    m_menus[0] = BuildMenu(MenuResources::Menu(MenuResources::NoDocument), *m_actions, this);
    m_menus[1] = BuildMenu(MenuResources::Menu(MenuResources::Document), *m_actions, this);
    menuBar()->setAccessibleName(QStringLiteral("Menu Bar"));
    for (const BuiltMenu& built : m_menus)
        for (QMenu* menu : built.all)
            connect(menu, &QMenu::aboutToShow, this, [this, menu] { UpdateMenu(menu); });
}

void CMainFrame::WatchStateChanges()
{
    connect(qApp, &QApplication::focusChanged, this, &CMainFrame::CommandStateChanged);
    connect(QGuiApplication::clipboard(), &QClipboard::dataChanged, this,
        &CMainFrame::CommandStateChanged);
    // The locks may have changed while another program had the keyboard.
    connect(
        qApp, &QGuiApplication::applicationStateChanged, this, [this](Qt::ApplicationState state) {
            if (state == Qt::ApplicationActive)
                ScheduleUpdate(true);
        });
    qApp->installEventFilter(this);
    ReadLocks();
}

void CMainFrame::CommandStateChanged()
{
    ScheduleUpdate(false);
}

void CMainFrame::ScheduleUpdate(bool readLocks)
{
    m_readLocksScheduled = m_readLocksScheduled || readLocks;
    if (m_updateScheduled)
        return;
    m_updateScheduled = true;
    QMetaObject::invokeMethod(this, &CMainFrame::RunScheduledUpdate, Qt::QueuedConnection);
}

void CMainFrame::RunScheduledUpdate()
{
    m_updateScheduled = false;
    if (std::exchange(m_readLocksScheduled, false))
        ReadLocks();
    UpdateToolBar();
    UpdateIndicators();
}

void CMainFrame::ReadLocks()
{
    m_locks = m_lockSource ? m_lockSource() : KeyboardLocks {};
}

bool CMainFrame::eventFilter(QObject* watched, QEvent* event)
{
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

void CMainFrame::SetKeyboardLockSource(std::function<KeyboardLocks()> source)
{
    m_lockSource = std::move(source);
    ReadLocks();
    UpdateIndicators();
}

void CMainFrame::ShowStatusText(const std::string& text)
{
    SetPaneText(m_messagePane, Latin1Text(text));
    m_messagePane->repaint();
}

void CMainFrame::ShowPositionText(long line, int column, int size)
{
    const std::string text = column == -1 ? Format("Lns %ld, %dk", line, size / 1024)
                                          : Format("Ln %ld,Col %d", line, column);
    SetPaneText(m_positionPane, Latin1Text(text));
    m_positionPane->repaint();
}

std::string CMainFrame::StatusText() const
{
    return Latin1Bytes(m_messagePane->text());
}

std::string CMainFrame::PositionText() const
{
    return Latin1Bytes(m_positionPane->text());
}

void CMainFrame::AddChildFrame(CChildFrame* child)
{
    m_mdiArea->addSubWindow(child);
    connect(child, &QWidget::windowTitleChanged, this, &CMainFrame::UpdateFrameTitle);
    connect(child, &QWidget::windowTitleChanged, this, &CMainFrame::CommandStateChanged);
    // Queued: the area changes the caption itself while it maximises or restores a window.
    connect(child, &QMdiSubWindow::windowStateChanged, this, &CMainFrame::UpdateFrameTitle,
        Qt::QueuedConnection);
    // The area reports no activation when its last window goes, so look again once it is gone.
    connect(child, &QObject::destroyed, this, &CMainFrame::OnChildActivated, Qt::QueuedConnection);
}

CChildFrame* CMainFrame::ActiveChild() const
{
    return qobject_cast<CChildFrame*>(m_mdiArea->currentSubWindow());
}

bool CMainFrame::RouteCommand(int id)
{
    CommandState state;
    RouteUpdate(id, state);
    if (!state.enabled)
        return false;
    if (CChildFrame* child = ActiveChild(); child && child->OnCommand(id))
        return true;
    if (OnCommand(id))
        return true;
    return m_appTarget && m_appTarget->OnCommand(id);
}

bool CMainFrame::RouteUpdate(int id, CommandState& state)
{
    if (CChildFrame* child = ActiveChild(); child && child->OnUpdateCommand(id, state))
        return true;
    if (OnUpdateCommand(id, state))
        return true;
    if (m_appTarget && m_appTarget->OnUpdateCommand(id, state))
        return true;
    // Nobody on the route carries the command out: its items and buttons are greyed.
    state.enabled = false;
    return false;
}

void CMainFrame::UpdateCommandUI()
{
    ReadLocks();
    for (const auto& [id, action] : m_actions->Commands())
        UpdateAction(action);
    UpdateIndicators();
}

QAction* CMainFrame::CommandAction(int id) const
{
    return m_actions->Command(id);
}

void CMainFrame::UpdateAction(QAction* action)
{
    CommandState state;
    RouteUpdate(action->data().toInt(), state);
    action->setEnabled(state.enabled);
    // Only a checked item shows a mark, as in the classic menus.
    action->setCheckable(state.checked);
    action->setChecked(state.checked);
}

void CMainFrame::UpdateMenu(QMenu* menu)
{
    for (QAction* action : menu->actions())
        if (m_actions->Command(action->data().toInt()) == action)
            UpdateAction(action);
    if (menu->actions().contains(m_actions->RecentPlaceholder()))
        m_actions->ShowRecentFiles(RecentFiles());
    if (menu == m_menus[1].windowMenu)
        FillWindowList(menu);
}

void CMainFrame::UpdateToolBar()
{
    for (QAction* action : m_toolBar->actions())
        if (!action->isSeparator())
            UpdateAction(action);
}

void CMainFrame::UpdateIndicators()
{
    const bool lit[] = { m_locks.caps, m_locks.num, m_locks.scroll, false };
    for (std::size_t i = 0; i < m_indicators.size(); ++i) {
        bool on = lit[i];
        if (kIndicatorIds[i] == Cmd::IndicatorOvr) {
            // Off unless the active view answers that it is in overwrite mode.
            CommandState state;
            on = RouteUpdate(kIndicatorIds[i], state) && state.enabled;
        }
        const QString text = on ? Latin1Text(StringTable::Text(kIndicatorIds[i])) : QString();
        if (m_indicators[i]->text() != text)
            SetPaneText(m_indicators[i], text);
    }
}

void CMainFrame::OnChildActivated()
{
    CChildFrame* child = ActiveChild();
    if (child != m_activeChild) {
        if (m_activeChild)
            m_activeChild->NotifyActivation(false);
        m_activeChild = child;
        // The window that becomes active shows its own record format, if any.
        ShowRecordFormatText({});
        if (child)
            child->NotifyActivation(true);
    }
    UpdateMenuBar();
    UpdateFrameTitle();
    UpdateToolBar();
    UpdateIndicators();
}

void CMainFrame::UpdateMenuBar()
{
    const int wanted = ActiveChild() ? MenuResources::Document : MenuResources::NoDocument;
    if (wanted == m_shownMenu)
        return;
    m_shownMenu = wanted;
    menuBar()->clear();
    for (QMenu* menu : m_menus[wanted == MenuResources::Document ? 1 : 0].topLevel)
        menuBar()->addMenu(menu);
}

void CMainFrame::UpdateFrameTitle()
{
    CChildFrame* child = ActiveChild();
    const QString own = AppShortTitle();
    if (child && child->isMaximized()) {
        // The area shows a maximised window's title itself: it adds " - [title]" to whatever
        // caption the frame sets, so the frame sets its own title alone.
        if (windowTitle() != own + QStringLiteral(" - [") + child->windowTitle() + QLatin1Char(']'))
            setWindowTitle(own);
        return;
    }
    const QString title = child ? own + QStringLiteral(" - ") + child->windowTitle() : own;
    if (windowTitle() != title)
        setWindowTitle(title);
}

void CMainFrame::FillWindowList(QMenu* menu)
{
    for (QAction* action : m_windowList) {
        menu->removeAction(action);
        delete action;
    }
    m_windowList.clear();
    const QList<QMdiSubWindow*> windows = m_mdiArea->subWindowList(QMdiArea::CreationOrder);
    if (windows.isEmpty())
        return;
    m_windowList.push_back(menu->addSeparator());
    for (qsizetype i = 0; i < windows.size(); ++i) {
        QMdiSubWindow* window = windows[i];
        // The document's own title: the caption form doubles "[*]" for the title bar only.
        const auto* child = qobject_cast<const CChildFrame*>(window);
        QString title = child ? Latin1Text(child->Title()) : window->windowTitle();
        title.replace(QLatin1Char('&'), QLatin1String("&&"));
        QAction* entry = menu->addAction(
            (i < 9 ? Latin1Text(Format("&%d ", static_cast<int>(i + 1))) : QString()) + title);
        entry->setData(Cmd::FirstMdiChild + static_cast<int>(i));
        entry->setCheckable(true);
        entry->setChecked(window == m_mdiArea->currentSubWindow());
        connect(entry, &QAction::triggered, this, [this, target = QPointer<QMdiSubWindow>(window)] {
            if (target)
                m_mdiArea->setActiveSubWindow(target);
        });
        m_windowList.push_back(entry);
    }
}

void CMainFrame::CascadeWindows()
{
    // The area's own cascade shrinks every window to the size its contents ask for, a few
    // lines of text. Here each keeps most of the area, one title bar below and to the right
    // of the one behind it, and the active window comes last, in front.
    QList<QMdiSubWindow*> windows;
    for (QMdiSubWindow* window : m_mdiArea->subWindowList(QMdiArea::CreationOrder))
        if (window->isVisible() && !window->isMinimized())
            windows.append(window);
    QMdiSubWindow* active = m_mdiArea->activeSubWindow();
    if (windows.removeOne(active))
        windows.append(active);
    const QSize area = m_mdiArea->viewport()->size();
    for (int index = 0; index < windows.size(); ++index) {
        QMdiSubWindow* window = windows[index];
        if (window->isMaximized())
            window->showNormal();
        const QSize size = (area * 3 / 4).expandedTo(window->minimumSizeHint());
        const int step = window->style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, window);
        window->setGeometry(QRect(CascadePosition(size, area, index, step), size));
        window->raise();
    }
    if (active)
        m_mdiArea->setActiveSubWindow(active);
}

void CMainFrame::ArrangeIcons()
{
    // Minimised windows in a row along the bottom edge, left to right, rows growing upwards.
    const QSize area = m_mdiArea->viewport()->size();
    int x = 0;
    int bottom = area.height();
    for (QMdiSubWindow* window : m_mdiArea->subWindowList(QMdiArea::CreationOrder)) {
        if (!window->isMinimized())
            continue;
        const QSize size = window->size();
        if (x > 0 && x + size.width() > area.width()) {
            x = 0;
            bottom -= size.height();
        }
        window->move(x, bottom - size.height());
        x += size.width();
    }
}

bool CMainFrame::ToggleBar(QWidget* bar)
{
    bar->setVisible(bar->isHidden());
    return true;
}

bool CMainFrame::OnCommand(int id)
{
    switch (id) {
    case Cmd::FrameOptions:
        EditGlobalOptions(this);
        return true;
    case Cmd::FrameTransferSettings:
        EditTransferSettings(this);
        return true;
    case Cmd::ViewTransferLog:
        CTransferLogWnd::Show();
        return true;
    case Cmd::FrameSelectTextStyle:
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
        CascadeWindows();
        return true;
    case Cmd::WindowTile:
        m_mdiArea->tileSubWindows();
        return true;
    case Cmd::WindowArrange:
        ArrangeIcons();
        return true;
    default:
        return false;
    }
}

bool CMainFrame::OnUpdateCommand(int id, CommandState& state)
{
    // Reached only when the active window, if any, did not answer for itself.
    switch (id) {
    case Cmd::FilePrintPreview:
        state.enabled = false;
        return true;
    case Cmd::FrameOptions:
    case Cmd::FrameTransferSettings:
    case Cmd::ViewTransferLog:
    case Cmd::FrameSelectTextStyle:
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

bool CMainFrame::event(QEvent* event)
{
    // Prompts of highlighted menu items and of the button under the pointer go to pane 0; an
    // empty tip means the menu closed or the pointer left, which brings back the idle text.
    if (event->type() == QEvent::StatusTip) {
        const QString tip = static_cast<QStatusTipEvent*>(event)->tip();
        SetPaneText(m_messagePane, tip.isEmpty() ? IdleText() : tip);
        return true;
    }
    // The window's name for a screen reader is its caption, whoever set it (the document area
    // sets it while a document window is maximised).
    if (event->type() == QEvent::WindowTitleChange)
        setAccessibleName(ShownCaption(windowTitle()));
    return QMainWindow::event(event);
}

void CMainFrame::closeEvent(QCloseEvent* event)
{
    // Every modified document is asked first; one Cancel keeps everything open.
    const QList<QMdiSubWindow*> windows = m_mdiArea->subWindowList(QMdiArea::CreationOrder);
    for (QMdiSubWindow* window : windows) {
        auto* child = qobject_cast<CChildFrame*>(window);
        if (child && !child->QueryClose()) {
            // Those asked already stay open too, and must be asked again when they close.
            for (QMdiSubWindow* asked : windows)
                if (auto* other = qobject_cast<CChildFrame*>(asked))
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
