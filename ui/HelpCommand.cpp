#include "ui/HelpCommand.h"

#include <QApplication>
#include <QFileDialog>
#include <QPointer>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>

#include "files/UniqueFd.h"
#include "settings/AppSettings.h"
#include "text/Format.h"
#include "ui/HelpWindow.h"
#include "ui/MessageBox.h"

namespace {
// The program keeps its current directory at the cache folder; the file dialog must leave it
// there whatever it does.
class CurrentDirectoryKept {
public:
    CurrentDirectoryKept()
    {
        char buffer[4096];
        if (::getcwd(buffer, sizeof buffer))
            m_path = buffer;
    }
    ~CurrentDirectoryKept()
    {
        if (!m_path.empty() && ::chdir(m_path.c_str()) != 0) {
            // The folder went away meanwhile: there is nothing to go back to.
        }
    }
    CurrentDirectoryKept(const CurrentDirectoryKept&) = delete;
    CurrentDirectoryKept& operator=(const CurrentDirectoryKept&) = delete;

private:
    std::string m_path;
};

// The file dialog: only files that exist in folders that exist, "QuilletHelp.htm" proposed.
// None when the user cancels.
std::optional<std::string> AskForHelpFile(QWidget* owner)
{
    CurrentDirectoryKept kept;
    QFileDialog dialog(owner);
    dialog.setObjectName(QStringLiteral("helpFileDialog"));
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setNameFilter(QStringLiteral("The Quillet Help File (QuilletHelp.htm)"));
    dialog.setDefaultSuffix(QStringLiteral("htm"));
    dialog.selectFile(QString::fromLatin1(HelpCommand::HelpFileName));
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    return QFile::encodeName(dialog.selectedFiles().constFirst()).toStdString();
}

// Asks until the user picks a file of the right name or gives up; true when `HelpPath` now
// names the chosen file.
bool FindHelpFile(QWidget* owner)
{
    for (;;) {
        const std::optional<std::string> chosen = AskForHelpFile(owner);
        if (!chosen)
            return false;
        if (HelpCommand::HasHelpFileName(*chosen)) {
            AppSettings.HelpPath = *chosen;
            AppSettings.HelpPathThisRun.clear();
            return true;
        }
        MessageBox("Invalid Name! Please Try Again.", MsgButtons::Ok);
    }
}
// The one help window; none while it is closed.
QPointer<HelpWindow>& OpenWindow()
{
    static QPointer<HelpWindow> window;
    return window;
}

// While a modal dialog runs only its own windows take input: the help goes under it for that
// time, and back to `owner` when it ends, still open where it was.
void PlaceBeside(HelpWindow& help, QWidget* owner)
{
    QWidget* modal = QApplication::activeModalWidget();
    QWidget* parent = modal && modal != &help ? modal : owner;
    if (help.parentWidget() != parent) {
        const bool shown = help.isVisible();
        const QPoint place = help.pos();
        help.setParent(parent, help.windowFlags());
        help.move(place);
        if (shown)
            help.show();
    }
    if (auto* dialog = qobject_cast<QDialog*>(modal); dialog && parent == modal) {
        QPointer<QWidget> home(owner);
        QPointer<HelpWindow> window(&help);
        QObject::connect(
            dialog, &QDialog::finished, &help,
            [home, window] {
                if (window)
                    PlaceBeside(*window, home);
            },
            Qt::SingleShotConnection);
    }
}

void BringToFront(HelpWindow& help, QWidget* owner)
{
    PlaceBeside(help, owner);
    help.show();
    help.raise();
    help.activateWindow();
}

// A second Help brings the open window to the front instead of opening another.
bool ShowOpenHelp(QWidget* owner, const std::string& anchor)
{
    HelpWindow* help = OpenWindow();
    if (!help || !help->isVisible() || help->Url() != "file:" + HelpCommand::ShownHelpPath())
        return false;
    if (!anchor.empty())
        help->ShowSection(anchor);
    BringToFront(*help, owner);
    return true;
}

void OpenHelp(const std::string& path, QWidget* owner, const std::string& anchor)
{
    if (HelpWindow* old = OpenWindow())
        old->close();
    auto* help = new HelpWindow(path, owner);
    // Dismiss and Esc end it; the next Help makes a new one.
    QObject::connect(help, &QDialog::finished, help, &QObject::deleteLater);
    OpenWindow() = help;
    help->ShowSection(anchor);
    BringToFront(*help, owner);
}
} // namespace

namespace HelpCommand {
bool IsHelpFilePresent(const std::string& path)
{
    struct stat status { };
    return ::stat(path.c_str(), &status) == 0 && !S_ISDIR(status.st_mode);
}

bool HasHelpFileName(const std::string& path)
{
    const std::size_t length = std::strlen(HelpFileName);
    return path.size() >= length && path.compare(path.size() - length, length, HelpFileName) == 0;
}

const std::string& ShownHelpPath()
{
    return AppSettings.HelpPathThisRun.empty() ? AppSettings.HelpPath : AppSettings.HelpPathThisRun;
}

std::string WhyUnreadable(const std::string& path)
{
    // Never waits: a FIFO in the help file's place would hold the window for ever.
    UniqueFd fd(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    if (!fd.IsOpen())
        return std::strerror(errno);
    struct stat status { };
    if (::fstat(fd.Get(), &status) != 0)
        return std::strerror(errno);
    if (!S_ISREG(status.st_mode))
        return "Not a regular file";
    return {};
}

void OnHelpWindow(QWidget* owner, const std::string& anchor)
{
    if (ShowOpenHelp(owner, anchor))
        return;
    for (;;) {
        const std::string path = ShownHelpPath();
        if (IsHelpFilePresent(path)) {
            // A file that is there but cannot be read would show an empty window: say why.
            if (const std::string reason = WhyUnreadable(path); !reason.empty()) {
                MessageBox(Format("Can't read Help File\n%s\n%s", path.c_str(), reason.c_str()),
                    MsgButtons::Ok);
                return;
            }
            OpenHelp(path, owner, anchor);
            return;
        }
        if (MessageBox(Format("Can't find Help File\n%s\nWould you like to try and find it?",
                           path.c_str()),
                MsgButtons::YesNo)
            != Answer::Yes)
            return;
        if (!FindHelpFile(owner))
            return;
    }
}
} // namespace HelpCommand
