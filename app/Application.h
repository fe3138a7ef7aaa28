#pragma once

#include <QObject>
#include <memory>
#include <string>
#include <vector>

#include "app/CacheFolderCheck.h"
#include "ui/CommandTarget.h"

class WindowFactory;
class MainWindow;
class QPrinter;
class StoredPasswords;

// The application object: start-up and shut-down, the last link of the command route (About,
// New, Open, Print Setup, Transfer Settings, the recent files, Exit), the document type and the
// main window.
class TransferLibraryLoad;

class Application : public QObject, public CommandTarget {
    Q_OBJECT
public:
    Application();
    ~Application() override;
    Application(const Application&) = delete;
    Application& operator=(const Application&) = delete;

    // Start-up, opening each of `files` in its own window (none: one new empty window); false
    // when the application is to end at once because not one window could be opened.
    bool InitInstance(const std::vector<std::string>& files);
    // Shut-down: saves the settings (when they were loaded) and the recent-file list; gives the
    // process's exit code.
    int ExitInstance(int exitCode = 0);

    MainWindow* GetMainWnd() const { return m_mainFrame.get(); }
    WindowFactory* GetDocTemplate() const { return m_docTemplate.get(); }
    // The printer that Print Setup configures, for the print commands to use.
    QPrinter& Printer();

    // What stands for the fixed folders here: the per-user cache folder and the home folder.
    [[nodiscard]] static CacheFolderStandIns StandInFolders();

    bool OnCommand(Cmd id) override;
    bool OnUpdateCommand(Cmd id, CommandState& state) override;

private:
    bool ProcessShellCommand(const std::vector<std::string>& files);
    void CheckCacheFolder();
    void TellOfUnreadablePasswordKey();
    void TellOfUnopenedPassword();
    void BeginStoredPasswords();
    void OnAppAbout();
    void OnFileNew();
    void OnFileOpen();
    void OnFilePrintSetup();
    void OnOpenRecentFile(int index);

    std::unique_ptr<MainWindow> m_mainFrame;
    std::unique_ptr<WindowFactory> m_docTemplate;
    std::unique_ptr<QPrinter> m_printer;
    std::unique_ptr<StoredPasswords> m_passwords;
    // libcurl, loaded beside the first frames (joined before the windows go).
    std::unique_ptr<TransferLibraryLoad> m_curlAhead;
    bool m_settingsLoaded = false;
};
