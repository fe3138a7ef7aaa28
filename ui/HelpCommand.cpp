#include "ui/HelpCommand.h"

#include <QFileDialog>
#include <cstring>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>

#include "settings/AppSettings.h"
#include "text/Format.h"
#include "ui/CHelpDlg.h"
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
    dialog.setObjectName(QStringLiteral("HelpFileDialog"));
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
            return true;
        }
        MessageBox("Invalid Name! Please Try Again.", MsgButtons::Ok);
    }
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

void OnHelpWindow(QWidget* owner)
{
    for (;;) {
        if (IsHelpFilePresent(AppSettings.HelpPath)) {
            CHelpDlg help(AppSettings.HelpPath, owner);
            help.exec();
            return;
        }
        if (MessageBox(Format("Can't find Help File\n%s\nWould you like to try and find it?",
                           AppSettings.HelpPath.c_str()),
                MsgButtons::YesNo)
            != IDYES)
            return;
        if (!FindHelpFile(owner))
            return;
    }
}
} // namespace HelpCommand
