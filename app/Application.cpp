#include "app/Application.h"

#include <QAction>
#include <QCoreApplication>
#include <QDir>
#include <QFileDialog>
#include <QPageSetupDialog>
#include <QPrinter>
#include <QTimer>
#include <unistd.h>

#include "app/AboutDialog.h"
#include "app/FtpBrowseCommand.h"
#include "app/StartupFolders.h"
#include "app/WindowFactory.h"
#include "editor/EditorView.h"
#include "resources/CommandIds.h"
#include "resources/ProgramNames.h"
#include "resources/StringTable.h"
#include "settings/AppSettings.h"
#include "settings/SettingsStore.h"
#include "settings/StoredPasswords.h"
#include "text/Format.h"
#include "transfer/PrintPreviewCommand.h"
#include "transfer/TransferCommands.h"
#include "transfer/TransferLibraryLoad.h"
#include "transfer/TransferSettingsDialog.h"
#include "ui/HelpCommand.h"
#include "ui/HelpKey.h"
#include "ui/MainWindow.h"
#include "ui/MessageBox.h"
#include "ui/RecentFileList.h"
#include "ui/TextStyleCommands.h"

namespace {
std::string LocalPath(const QString& path)
{
    return QFile::encodeName(path).toStdString();
}

QString OpenFilter()
{
    return QString::fromLatin1(StringTable::DocString(StringTable::DocField::FilterName))
        + QStringLiteral(";;All Files (*)");
}

// One of the recent-file list's entries (the list keeps fewer than the ids reserved for it).
bool IsRecentFileEntry(Cmd id)
{
    const int index = RecentFileIndex(id);
    return index >= 0 && index < RecentFileList::Size;
}
} // namespace

Application::Application() = default;

Application::~Application()
{
    m_curlAhead.reset();
    // The stored passwords tell the main window; they go first. The windows go before the
    // document type they were made from.
    if (AppSettings.Passwords == m_passwords.get())
        AppSettings.Passwords = nullptr;
    m_passwords.reset();
    m_mainFrame.reset();
    m_docTemplate.reset();
}

CacheFolderStandIns Application::StandInFolders()
{
    // The cache folder is the one the settings name when the store holds none, so that the
    // exact comparison of the check sees the default as the usual folder.
    return { SettingsStore::DefaultCacheFolder(), LocalPath(QDir::homePath()) };
}

bool Application::InitInstance(const std::vector<std::string>& files)
{
    // The settings store's keys: company, then the application title (string 57344).
    QCoreApplication::setOrganizationName(QString::fromLatin1(ProgramNames::Maker));
    QCoreApplication::setApplicationName(
        QString::fromLatin1(StringTable::Text(StringTable::AppTitle)));
    LoadSettings();
    m_settingsLoaded = true;
    m_passwords = std::make_unique<StoredPasswords>();
    {
        SettingsStore store;
        RecentFiles().Load(store);
        m_passwords->Load(store);
    }
    AppSettings.Passwords = m_passwords.get();
    TextStyleCommands::InstallFaceSubstitutions();

    m_mainFrame = std::make_unique<MainWindow>();
    m_mainFrame->SetApplicationTarget(this);
    m_mainFrame->AskPasteStateAfterFirstFrame();
    // The first transfer's library is loaded once the window is drawn, not on the way to it.
    m_curlAhead = std::make_unique<TransferLibraryLoad>();
    connect(
        m_mainFrame.get(), &MainWindow::firstFrameDrawn, this, [this] { m_curlAhead->Start(); },
        Qt::QueuedConnection);
    // F1 opens the help at the focused window's section; the menu item shows the key.
    HelpKey::Install(*m_mainFrame);
    m_mainFrame->CommandAction(Cmd::HelpWindow)->setShortcut(QKeySequence::HelpContents);
    m_docTemplate = std::make_unique<WindowFactory>(*m_mainFrame);
    m_docTemplate->SetViewDecorator([this](EditorView& view) {
        TransferCommands::AttachTo(view, AppSettings, *m_mainFrame);
        PrintPreviewCommand::AttachTo(view);
    });

    if (!ProcessShellCommand(files))
        return false;
    m_mainFrame->show();
    // Windows opened before the frame was shown all stand on one spot: set them out as the
    // Window menu's Cascade does, the last one named in front.
    if (files.size() > 1)
        m_mainFrame->RouteCommand(Cmd::WindowCascade);
    m_mainFrame->repaint();

    CheckCacheFolder();
    TellOfUnreadablePasswordKey();
    TellOfUnopenedPassword();
    BeginStoredPasswords();
    AppSettings.WorkingDir = StartupFolders::WorkingDir();
    const StartupFolders::HelpPaths help
        = StartupFolders::StartupHelpPaths(AppSettings.HelpPath, AppSettings.WorkingDir,
            LocalPath(QCoreApplication::applicationDirPath()), QUILLET_HELP_FROM_PROGRAM);
    AppSettings.HelpPath = help.stored;
    AppSettings.HelpPathThisRun = help.shown == help.stored ? std::string() : help.shown;
    if (!AppSettings.FilePath.empty() && ::chdir(AppSettings.FilePath.c_str()) != 0) {
        // Staying in the start-up directory is all that can be done.
    }
    return true;
}

// Said once per run: the stored password is kept for when the key can be read again.
void Application::TellOfUnreadablePasswordKey()
{
    if (AppSettings.PasswordKeyError.empty())
        return;
    MessageBox(Format("The key that protects the stored password could not be read (%s):\n%s\n"
                      "The stored password is kept as it is, but this run starts with an empty "
                      "password.",
        AppSettings.PasswordKeyError.c_str(), SettingsStore::PasswordKeyFile().c_str()));
}

// Said once per run: a stored password that this user's key does not open is never guessed at.
void Application::TellOfUnopenedPassword()
{
    if (!AppSettings.PasswordNotOpened)
        return;
    MessageBox(Format("The stored password could not be opened with this user's key:\n%s\n"
                      "It was protected under another key, or it is damaged. This run starts "
                      "with an empty password.",
        SettingsStore::PasswordKeyFile().c_str()));
}

// The keyring is asked only once the first window is up, and answers later: the window never
// waits for it. Its notes go to the message pane.
void Application::BeginStoredPasswords()
{
    MainWindow* frame = m_mainFrame.get();
    m_passwords->SetTeller([frame](const std::string& text) { frame->ShowStatusText(text); });
    QTimer::singleShot(0, m_passwords.get(), [this] { m_passwords->BeginRun(AppSettings); });
}

int Application::ExitInstance(int exitCode)
{
    if (m_settingsLoaded)
        SaveSettings();
    AppSettings.Passwords = nullptr;
    // The password is not needed any more: it leaves no copy in the process's memory.
    AppSettings.Password.clear();
    SettingsStore store;
    RecentFiles().Save(store);
    return exitCode;
}

bool Application::ProcessShellCommand(const std::vector<std::string>& files)
{
    if (files.empty())
        return m_docTemplate->OpenDocumentFile({}) != nullptr;
    // Each file that cannot be opened tells why itself; the others still open.
    bool anyOpened = false;
    for (const std::string& file : files)
        anyOpened = m_docTemplate->OpenDocumentFile(file) != nullptr || anyOpened;
    return anyOpened;
}

void Application::CheckCacheFolder()
{
    const CacheFolderStandIns standIns = StandInFolders();
    // The usual cache folder is ours to make; an existing one keeps its mode.
    StartupFolders::MakePrivateFolder(standIns.cacheFolder);
    AppSettings.FilePath = ::CheckCacheFolder(AppSettings.FilePath, standIns,
        [](const std::string& text) { MessageBox(text, MsgButtons::Ok); });
}

bool Application::OnCommand(Cmd id)
{
    switch (id) {
    case Cmd::AppAbout:
        OnAppAbout();
        return true;
    case Cmd::FileNew:
        OnFileNew();
        return true;
    case Cmd::FileOpen:
        OnFileOpen();
        return true;
    case Cmd::FtpBrowse:
        OnFtpBrowse(*m_mainFrame, *m_docTemplate);
        return true;
    case Cmd::FilePrintSetup:
        OnFilePrintSetup();
        return true;
    case Cmd::TransferSettings:
        EditTransferSettings(m_mainFrame.get(), AppSettings);
        return true;
    case Cmd::HelpWindow:
        HelpCommand::OnHelpWindow(m_mainFrame.get());
        return true;
    case Cmd::AppExit:
        m_mainFrame->close();
        return true;
    default:
        if (IsRecentFileEntry(id)) {
            OnOpenRecentFile(RecentFileIndex(id));
            return true;
        }
        return false;
    }
}

bool Application::OnUpdateCommand(Cmd id, CommandState& state)
{
    switch (id) {
    case Cmd::AppAbout:
    case Cmd::FileNew:
    case Cmd::FileOpen:
    case Cmd::FtpBrowse:
    case Cmd::FilePrintSetup:
    case Cmd::TransferSettings:
    case Cmd::HelpWindow:
    case Cmd::AppExit:
        state.enabled = true;
        return true;
    default:
        if (IsRecentFileEntry(id)) {
            state.enabled = true;
            return true;
        }
        return false;
    }
}

void Application::OnAppAbout()
{
    AboutDialog about(m_mainFrame.get());
    about.exec();
}

void Application::OnFileNew()
{
    m_docTemplate->OpenDocumentFile({});
}

void Application::OnFileOpen()
{
    const QString path = QFileDialog::getOpenFileName(
        m_mainFrame.get(), QStringLiteral("Open"), QString(), OpenFilter());
    if (!path.isEmpty())
        m_docTemplate->OpenDocumentFile(LocalPath(path));
}

QPrinter& Application::Printer()
{
    if (!m_printer)
        m_printer = std::make_unique<QPrinter>();
    return *m_printer;
}

void Application::OnFilePrintSetup()
{
    QPageSetupDialog dialog(&Printer(), m_mainFrame.get());
    dialog.exec();
}

void Application::OnOpenRecentFile(int index)
{
    const auto& entries = RecentFiles().Entries();
    if (index >= static_cast<int>(entries.size()))
        return;
    const std::string path = entries[static_cast<std::size_t>(index)];
    // The document reports why it could not open the file; the list forgets it.
    if (!m_docTemplate->OpenDocumentFile(path))
        RecentFiles().Remove(path);
}
