#include "editor/CVellDoc.h"

#include <QFile>
#include <QFileDialog>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <future>
#include <sys/stat.h>
#include <unistd.h>

#include "editor/CRichEditCtrl.h"
#include "editor/CVellView.h"
#include "editor/GetWholeText.h"
#include "files/AtomicFileWrite.h"
#include "files/BackgroundClose.h"
#include "files/UniqueFd.h"
#include "resources/CommandIds.h"
#include "resources/StringTable.h"
#include "settings/AppSettings.h"
#include "text/Format.h"
#include "text/LineEnds.h"
#include "text/TextSizes.h"
#include "ui/BusyCursor.h"
#include "ui/MessageBox.h"
#include "ui/ProgressLog.h"
#include "ui/RecentFileList.h"

namespace {
// Reads until the block is full or the file ends; -1 on an error (errno set).
long ReadBlock(int fd, char* block, long size)
{
    long filled = 0;
    while (filled < size) {
        const ssize_t got = ::read(fd, block + filled, static_cast<std::size_t>(size - filled));
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            return -1;
        if (got == 0)
            break;
        filled += got;
    }
    return filled;
}

void TellFailedOpen(const std::string& path, const char* reason)
{
    MessageBox(Format("Failed to open document.\n%s\n%s", path.c_str(), reason));
}

// Opens a document's file to read it. The open itself never waits (a FIFO with no writer would
// hold the program for ever, before any window, when named on the command line); a pipe,
// socket or device is refused, since it is no text that can be loaded and saved back. A folder
// opens and its read fails, as it always has. Closed with a message when refused.
UniqueFd OpenForReading(const std::string& path)
{
    UniqueFd fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY));
    if (!fd.IsOpen()) {
        TellFailedOpen(path, std::strerror(errno));
        return fd;
    }
    struct stat status { };
    if (::fstat(fd.Get(), &status) != 0) {
        TellFailedOpen(path, std::strerror(errno));
        return UniqueFd();
    }
    if (!S_ISREG(status.st_mode) && !S_ISDIR(status.st_mode)) {
        TellFailedOpen(path, "Not a regular file");
        return UniqueFd();
    }
    // Reads of a file of the disk go on as they always do.
    const int flags = ::fcntl(fd.Get(), F_GETFL);
    if (flags >= 0)
        ::fcntl(fd.Get(), F_SETFL, flags & ~O_NONBLOCK);
    return fd;
}

bool IsReadOnlyFile(const std::string& path)
{
    return ::access(path.c_str(), F_OK) == 0 && ::access(path.c_str(), W_OK) != 0;
}
} // namespace

CVellDoc::CVellDoc() = default;

bool CVellDoc::OnNewDocument()
{
    if (m_view) {
        m_view->GetRichEditCtrl().SetWindowText("");
        m_view->GetRichEditCtrl().EmptyUndoBuffer();
    }
    SetModifiedFlag(false);
    m_stoppedLoad.reset();
    return true;
}

bool CVellDoc::OnOpenDocument(const std::string& path, const LoadedTextStep& beforeShown)
{
    if (!m_view)
        return false;
    BusyCursor busy;
    UniqueFd fd = OpenForReading(path);
    if (!fd.IsOpen())
        return false;
    // Read whole before the control is touched: a failed read leaves the document as it was.
    std::string text;
    bool stopped = false;
    if (!ReadText(fd.Get(), text, stopped))
        return false;
    if (beforeShown && !stopped)
        beforeShown(text);
    if (text.size() > static_cast<std::size_t>(TextSizes::LargeText))
        ProgressLog::ShowStatus("Setting Document Text, wait...");
    m_view->GetRichEditCtrl().LoadText(text);
    SetModifiedFlag(false);
    m_stoppedLoad.reset();
    if (stopped)
        m_stoppedLoad = IdentityOf(fd.Get(), path);
    return true;
}

CVellDoc::FileIdentity CVellDoc::IdentityOf(int fd, const std::string& path)
{
    struct stat status { };
    ::fstat(fd, &status);
    return { path, status.st_dev, status.st_ino };
}

bool CVellDoc::LoadWouldStop(const std::string& path)
{
    struct stat status;
    return ::stat(path.c_str(), &status) == 0 && status.st_size > TextSizes::TextLimit;
}

bool CVellDoc::ReadText(int fd, std::string& text, bool& stopped)
{
    text.reserve(TextSizes::TextLimit + TextSizes::BlockSize);
    long count = 0;
    for (;;) {
        const std::size_t before = text.size();
        text.resize(before + TextSizes::BlockSize);
        const long got = ReadBlock(fd, text.data() + before, TextSizes::BlockSize);
        if (got < 0) {
            const int error = errno;
            MessageBox(Format("Read Failed (%s) !", std::strerror(error)));
            return false;
        }
        text.resize(before + static_cast<std::size_t>(got));
        // An empty file is no text to load (and no progress to show).
        if (before == 0 && got == 0)
            return true;
        count += got;
        if (count > TextSizes::TextLimit) {
            // The block just read is kept.
            MessageBox("File Too Large. Load Stopped at 5M for safety.\n"
                       "Do you trust Windows that much? I dont!");
            stopped = true;
            return true;
        }
        ProgressLog::ShowStatus(Format("Loading (%ld chars)...", count));
        if (got != TextSizes::BlockSize)
            return true;
    }
}

bool CVellDoc::OnSaveDocument(const std::string& path)
{
    const bool saved = StartSave(path) && FinishSave();
    ReleaseReplacedFile();
    return saved;
}

bool CVellDoc::StartSave(const std::string& path)
{
    if (!m_view)
        return false;
    if (WouldReplaceStoppedFile(path)) {
        MessageBox(
            Format("Not Saved: only the first part of\n%s\nwas loaded. Save it under another "
                   "name.",
                m_stoppedLoad->path.c_str()));
        return false;
    }
    BusyCursor busy;
    return StartStoringText(path);
}

bool CVellDoc::FinishSave()
{
    BusyCursor busy;
    if (!FinishStoringText()) {
        ReleaseReplacedFile(); // nothing to go on with: a failed save leaves nothing open
        return false;
    }
    SetModifiedFlag(false);
    return true;
}

bool CVellDoc::WouldReplaceStoppedFile(const std::string& path) const
{
    if (!m_stoppedLoad)
        return false;
    if (path == m_stoppedLoad->path)
        return true;
    // The same file under another name (a link, a relative path).
    struct stat status;
    return ::stat(path.c_str(), &status) == 0 && status.st_dev == m_stoppedLoad->device
        && status.st_ino == m_stoppedLoad->inode;
}

struct CVellDoc::PendingSave {
    std::unique_ptr<AtomicFileWrite> write;
    // The errno of the flush and rename, 0 when the file is in place. Declared after the write
    // it works on: a save still pending when the document goes is waited for first.
    std::future<int> committed;
    std::string addedLineEnd; // the text to show again when a line end was added to it
    bool large = false;
};

CVellDoc::~CVellDoc() = default;

void CVellDoc::ReleaseReplacedFile()
{
    m_replacedFile.Finish();
}

bool CVellDoc::StartStoringText(const std::string& path)
{
    CRichEditCtrl& control = m_view->GetRichEditCtrl();
    std::string text;
    if (!GetWholeText(text, control)) {
        MessageBox("Data NOT Saved to disk to avoid further corruption!\n");
        return false;
    }
    const long length = static_cast<long>(text.size());
    auto pending = std::make_unique<PendingSave>();
    pending->large = length > TextSizes::LargeText;
    if (pending->large)
        ProgressLog::ShowStatus(Format("Saving (%ld chars), wait...", length));
    // A text that ends in LF already ends a line (a Unix file); one that does not gets the
    // line end it uses.
    const bool addLineEnd = !EndsInLineEnd(text);
    if (addLineEnd)
        text += LineEndOf(text);
    // The old file stays whole until the new one is complete. Nothing of the cache folder is
    // written through a link; a link of the user's own elsewhere is written through.
    pending->write = std::make_unique<AtomicFileWrite>(path, PlaceOf(path, AppSettings.FilePath));
    if (const int error = pending->write->Write(text)) {
        MessageBox(Format("Write Failed (%s) !", std::strerror(error)));
        return false;
    }
    if (addLineEnd)
        pending->addedLineEnd = std::move(text);
    // The wait for the disk goes on beside whatever the caller does until FinishStoringText.
    pending->committed = std::async(
        std::launch::async, [write = pending->write.get()] { return write->Commit(); });
    m_pendingSave = std::move(pending);
    return true;
}

bool CVellDoc::FinishStoringText()
{
    if (!m_pendingSave)
        return false;
    const std::unique_ptr<PendingSave> pending = std::move(m_pendingSave);
    const int error = pending->committed.get();
    // The file replaced is let go beside whatever the caller does next.
    m_replacedFile.Start(pending->write->TakeReplaced());
    if (error) {
        MessageBox(Format("Write Failed (%s) !", std::strerror(error)));
        return false;
    }
    if (!pending->addedLineEnd.empty()) {
        if (pending->large)
            ProgressLog::ShowStatus("Trailing Line Feed added. Resetting Document, wait...");
        m_view->GetRichEditCtrl().SetWindowText(pending->addedLineEnd);
    }
    ProgressLog::ShowStatus("Saved");
    return true;
}

bool CVellDoc::SaveModified()
{
    if (!IsModified())
        return true;
    const std::string name = m_title.empty() ? "Untitled" : m_title;
    switch (MessageBox(Format("Save changes to %s?", name.c_str()), MsgButtons::YesNoCancel)) {
    case IDYES:
        return DoFileSave();
    case IDNO:
        return true;
    default:
        return false;
    }
}

bool CVellDoc::DoFileSave()
{
    // A read-only file, or one only partly loaded, is saved under a new name instead.
    if (m_pathName.empty() || m_stoppedLoad || IsReadOnlyFile(m_pathName))
        return DoSave("");
    return DoSave(m_pathName);
}

bool CVellDoc::DoSave(const std::string& path)
{
    const std::string target = path.empty() ? PromptForSaveAsName() : path;
    if (target.empty() || !OnSaveDocument(target))
        return false;
    // The file now holds exactly this text: the document belongs to it.
    m_stoppedLoad.reset();
    SetPathName(target);
    return true;
}

QString CVellDoc::ProposedSaveAsName() const
{
    // Nothing is proposed for a text only partly loaded: the names it had are its file's.
    if (m_stoppedLoad)
        return {};
    // A path is file-system bytes, kept as Qt maps file names.
    if (!m_pathName.empty())
        return QFile::decodeName(QByteArray::fromStdString(m_pathName));
    // A title without a path is a remote name, shown as Latin-1; it may hold a slash, which
    // no file name can.
    std::string name = m_title;
    for (char& c : name)
        if (c == '/')
            c = '_';
    return QString::fromLatin1(name.data(), static_cast<qsizetype>(name.size()));
}

std::string CVellDoc::PromptForSaveAsName()
{
    const QString docFilter
        = QString::fromLatin1(StringTable::DocString(StringTable::DocField::FilterName));
    const QString proposed = ProposedSaveAsName();
    QFileDialog dialog(m_view, QStringLiteral("Save As"));
    dialog.setAccessibleName(QStringLiteral("Save As"));
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setNameFilters({ docFilter, QStringLiteral("All Files (*)") });
    // A name typed without an extension gets ".qlt" while the document filter is chosen.
    dialog.setDefaultSuffix(QStringLiteral("qlt"));
    QObject::connect(&dialog, &QFileDialog::filterSelected, &dialog,
        [&dialog, docFilter](const QString& filter) {
            dialog.setDefaultSuffix(filter == docFilter ? QStringLiteral("qlt") : QString());
        });
    if (!proposed.isEmpty())
        dialog.selectFile(proposed);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    return QFile::encodeName(dialog.selectedFiles().constFirst()).toStdString();
}

void CVellDoc::SetPathName(const std::string& path, bool addToRecent)
{
    m_pathName = path;
    const std::size_t slash = path.rfind('/');
    SetTitle(slash == std::string::npos ? path : path.substr(slash + 1));
    if (addToRecent)
        RecentFiles().Add(path);
}

void CVellDoc::SetTitle(const std::string& title)
{
    m_title = title;
    emit titleChanged();
}

void CVellDoc::SetModifiedFlag(bool modified)
{
    m_keepModified = modified;
    if (!modified && m_view)
        m_view->GetRichEditCtrl().SetSavePoint();
    ShowModified(modified);
}

void CVellDoc::OnSavePointChanged(bool reached)
{
    ShowModified(!reached || m_keepModified);
}

void CVellDoc::ShowModified(bool modified)
{
    if (m_modified == modified)
        return;
    m_modified = modified;
    emit modifiedChanged(modified);
}

bool CVellDoc::OnCommand(Cmd id)
{
    switch (id) {
    case Cmd::FileSave:
        DoFileSave();
        return true;
    case Cmd::FileSaveAs:
        DoSave("");
        return true;
    default:
        return false;
    }
}

bool CVellDoc::OnUpdateCommand(Cmd id, CommandState& state)
{
    switch (id) {
    case Cmd::FileSave:
        state.enabled = IsModified();
        return true;
    case Cmd::FileSaveAs:
        state.enabled = true;
        return true;
    default:
        return false;
    }
}
