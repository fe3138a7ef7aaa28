#include "editor/Document.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <future>
#include <sys/stat.h>
#include <unistd.h>

#include "files/AtomicFileWrite.h"
#include "resources/CommandIds.h"
#include "text/Format.h"
#include "text/LineEnds.h"
#include "text/TextSizes.h"
#include "ui/ProgressLog.h"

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

bool IsReadOnlyFile(const std::string& path)
{
    return ::access(path.c_str(), F_OK) == 0 && ::access(path.c_str(), W_OK) != 0;
}
} // namespace

Document::Document(DocumentPrompts& prompts, StatusSink& status)
    : m_prompts(prompts)
    , m_status(status)
{
    UseStore(m_ownText);
}

Document::~Document()
{
    // A view's control may outlive the document: it must not tell a document that is gone.
    m_text->SetSavePointListener({});
}

void Document::UseStore(TextStore& store)
{
    if (m_text != &store)
        m_text->SetSavePointListener({});
    m_text = &store;
    m_text->SetSavePointListener([this](bool reached) { OnSavePointChanged(reached); });
}

void Document::ShowIn(EditorView& view, TextStore& store)
{
    const bool modified = m_ownText.IsModifiedSinceSavePoint();
    std::string text = m_ownText.Take();
    // No undo leads the control back to the text last saved: a modified text stays modified.
    if (modified)
        m_keepModified = true;
    m_view = &view;
    UseStore(store);
    if (!text.empty() || modified) {
        store.Load(std::move(text));
        store.SetSavePoint();
    }
}

void Document::StopShowingIn(const EditorView& view)
{
    if (m_view != &view)
        return;
    m_ownText.Adopt(std::string(m_text->Bytes()), m_text->IsModifiedSinceSavePoint());
    m_view = nullptr;
    UseStore(m_ownText);
}

void Document::ShowStatus(const std::string& text)
{
    ProgressLog::ShowStatus(m_status, text);
}

bool Document::OnNewDocument()
{
    m_text->Load({});
    SetModifiedFlag(false);
    m_stoppedLoad.reset();
    return true;
}

void Document::TellFailedOpen(const std::string& path, const char* reason)
{
    m_prompts.TellFailure(Format("Failed to open document.\n%s\n%s", path.c_str(), reason));
}

// Opens a document's file to read it. The open itself never waits (a FIFO with no writer would
// hold the program for ever, before any window, when named on the command line); a pipe,
// socket or device is refused, since it is no text that can be loaded and saved back. A folder
// opens and its read fails, as it always has. Closed with a message when refused.
UniqueFd Document::OpenForReading(const std::string& path)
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

bool Document::OnOpenDocument(const std::string& path, const LoadedTextStep& beforeShown)
{
    BusyWhile busy(m_prompts);
    UniqueFd fd = OpenForReading(path);
    if (!fd.IsOpen())
        return false;
    // Read whole before the text is touched: a failed read leaves the document as it was.
    std::string text;
    bool stopped = false;
    if (!ReadText(fd.Get(), text, stopped))
        return false;
    if (beforeShown && !stopped)
        beforeShown(text);
    SetLoadedText(std::move(text));
    if (stopped)
        m_stoppedLoad = IdentityOf(fd.Get(), path);
    return true;
}

bool Document::OnOpenDocumentHeld(const std::string& path, std::string held, dev_t device,
    ino_t inode, const LoadedTextStep& beforeShown)
{
    {
        BusyWhile busy(m_prompts);
        UniqueFd fd = OpenForReading(path);
        if (!fd.IsOpen())
            return false;
        struct stat status { };
        if (::fstat(fd.Get(), &status) == 0 && S_ISREG(status.st_mode) && status.st_dev == device
            && status.st_ino == inode && status.st_size == static_cast<off_t>(held.size())
            && status.st_size <= TextSizes::TextLimit) {
            if (beforeShown)
                beforeShown(held);
            SetLoadedText(std::move(held));
            return true;
        }
    }
    return OnOpenDocument(path, beforeShown);
}

void Document::SetLoadedText(std::string text)
{
    if (text.size() > static_cast<std::size_t>(TextSizes::LargeText))
        ShowStatus("Setting Document Text, wait...");
    m_text->Load(std::move(text));
    SetModifiedFlag(false);
    m_stoppedLoad.reset();
}

Document::FileIdentity Document::IdentityOf(int fd, const std::string& path)
{
    struct stat status { };
    ::fstat(fd, &status);
    return { path, status.st_dev, status.st_ino };
}

bool Document::LoadWouldStop(const std::string& path)
{
    struct stat status;
    return ::stat(path.c_str(), &status) == 0 && status.st_size > TextSizes::TextLimit;
}

bool Document::ReadText(int fd, std::string& text, bool& stopped)
{
    text.reserve(TextSizes::TextLimit + TextSizes::BlockSize);
    long count = 0;
    for (;;) {
        const std::size_t before = text.size();
        text.resize(before + TextSizes::BlockSize);
        const long got = ReadBlock(fd, text.data() + before, TextSizes::BlockSize);
        if (got < 0) {
            const int error = errno;
            m_prompts.TellFailure(Format("Read Failed (%s) !", std::strerror(error)));
            return false;
        }
        text.resize(before + static_cast<std::size_t>(got));
        // An empty file is no text to load (and no progress to show).
        if (before == 0 && got == 0)
            return true;
        count += got;
        if (count > TextSizes::TextLimit) {
            // The block just read is kept.
            m_prompts.TellFailure("File Too Large. Load Stopped at 5M for safety.\n"
                                  "Do you trust Windows that much? I dont!");
            stopped = true;
            return true;
        }
        ShowStatus(Format("Loading (%ld chars)...", count));
        if (got != TextSizes::BlockSize)
            return true;
    }
}

bool Document::CopyWholeText(std::string& text)
{
    const std::string_view bytes = m_text->Bytes();
    const long length = m_text->Length();
    const bool large = length > TextSizes::LargeText;
    text.clear();
    text.reserve(static_cast<std::size_t>(length));
    for (long start = 0; start < length && static_cast<std::size_t>(start) < bytes.size();
         start += TextSizes::BlockSize) {
        const long end = std::min(start + TextSizes::BlockSize, length);
        text.append(
            bytes.substr(static_cast<std::size_t>(start), static_cast<std::size_t>(end - start)));
        if (large)
            ShowStatus(Format("Accessing Document Text (%ld chars), wait...", end));
    }
    if (large)
        ShowStatus("Done.");
    if (static_cast<long>(text.size()) == length)
        return true;
    m_prompts.TellFailure("Windows Error! Can't Access Complete Text.\n"
                          "Suggest you try to recover the text by pasting it out\n"
                          "of this document Window or recover the file from the\n"
                          "cache area.");
    return false;
}

bool Document::OnSaveDocument(const std::string& path)
{
    const bool saved = StartSave(path) && FinishSave();
    ReleaseReplacedFile();
    return saved;
}

bool Document::StartSave(const std::string& path)
{
    if (WouldReplaceStoppedFile(path)) {
        m_prompts.TellFailure(
            Format("Not Saved: only the first part of\n%s\nwas loaded. Save it under another "
                   "name.",
                m_stoppedLoad->path.c_str()));
        return false;
    }
    BusyWhile busy(m_prompts);
    return StartStoringText(path);
}

bool Document::FinishSave()
{
    BusyWhile busy(m_prompts);
    if (!FinishStoringText()) {
        ReleaseReplacedFile(); // nothing to go on with: a failed save leaves nothing open
        return false;
    }
    SetModifiedFlag(false);
    return true;
}

bool Document::WouldReplaceStoppedFile(const std::string& path) const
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

struct Document::PendingSave {
    std::unique_ptr<AtomicFileWrite> write;
    // The errno of the flush and rename, 0 when the file is in place. Declared after the write
    // it works on: a save still pending when the document goes is waited for first.
    std::future<int> committed;
    std::string addedLineEnd; // the text to show again when a line end was added to it
    bool large = false;
};

void Document::ReleaseReplacedFile()
{
    m_replacedFile.Finish();
}

bool Document::StartStoringText(const std::string& path)
{
    std::string text;
    if (!CopyWholeText(text)) {
        m_prompts.TellFailure("Data NOT Saved to disk to avoid further corruption!\n");
        return false;
    }
    const long length = static_cast<long>(text.size());
    auto pending = std::make_unique<PendingSave>();
    pending->large = length > TextSizes::LargeText;
    if (pending->large)
        ShowStatus(Format("Saving (%ld chars), wait...", length));
    // A text that ends in LF already ends a line (a Unix file); one that does not gets the
    // line end it uses.
    const bool addLineEnd = !EndsInLineEnd(text);
    if (addLineEnd)
        text += LineEndOf(text);
    // The old file stays whole until the new one is complete. Nothing of the cache folder is
    // written through a link; a link of the user's own elsewhere is written through.
    pending->write
        = std::make_unique<AtomicFileWrite>(path, PlaceOf(path, m_prompts.CacheFolder()));
    if (const int error = pending->write->Write(text)) {
        m_prompts.TellFailure(Format("Write Failed (%s) !", std::strerror(error)));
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

bool Document::FinishStoringText()
{
    if (!m_pendingSave)
        return false;
    const std::unique_ptr<PendingSave> pending = std::move(m_pendingSave);
    const int error = pending->committed.get();
    // The file replaced is let go beside whatever the caller does next.
    m_replacedFile.Start(pending->write->TakeReplaced());
    if (error) {
        m_prompts.TellFailure(Format("Write Failed (%s) !", std::strerror(error)));
        return false;
    }
    if (!pending->addedLineEnd.empty()) {
        if (pending->large)
            ShowStatus("Trailing Line Feed added. Resetting Document, wait...");
        m_text->ReplaceAll(pending->addedLineEnd);
    }
    ShowStatus("Saved");
    return true;
}

bool Document::SaveModified()
{
    if (!IsModified())
        return true;
    const std::string name = m_title.empty() ? "Untitled" : m_title;
    switch (m_prompts.AskToSaveChanges(Format("Save changes to %s?", name.c_str()))) {
    case DocumentPrompts::SaveChanges::Save:
        return DoFileSave();
    case DocumentPrompts::SaveChanges::Discard:
        return true;
    case DocumentPrompts::SaveChanges::Cancel:
        break;
    }
    return false;
}

bool Document::DoFileSave()
{
    // A read-only file, or one only partly loaded, is saved under a new name instead.
    if (m_pathName.empty() || m_stoppedLoad || IsReadOnlyFile(m_pathName))
        return DoSave("");
    return DoSave(m_pathName);
}

bool Document::DoSave(const std::string& path)
{
    const std::string target = path.empty() ? m_prompts.AskSaveAsName(ProposedSaveAsName()) : path;
    if (target.empty() || !OnSaveDocument(target))
        return false;
    // The file now holds exactly this text: the document belongs to it.
    m_stoppedLoad.reset();
    SetPathName(target);
    return true;
}

DocumentPrompts::SaveAsProposal Document::ProposedSaveAsName() const
{
    using Kind = DocumentPrompts::SaveAsProposal::Kind;
    // Nothing is proposed for a text only partly loaded: the names it had are its file's.
    if (m_stoppedLoad)
        return {};
    if (!m_pathName.empty())
        return { Kind::Path, m_pathName };
    // A title without a path is a remote name; it may hold a slash, which no file name can.
    std::string name = m_title;
    std::replace(name.begin(), name.end(), '/', '_');
    return { name.empty() ? Kind::None : Kind::Title, name };
}

void Document::SetPathName(const std::string& path, bool addToRecent)
{
    m_pathName = path;
    const std::size_t slash = path.rfind('/');
    SetTitle(slash == std::string::npos ? path : path.substr(slash + 1));
    if (addToRecent)
        m_prompts.NoteRecentFile(path);
}

void Document::SetTitle(const std::string& title)
{
    m_title = title;
    emit titleChanged();
}

void Document::SetModifiedFlag(bool modified)
{
    m_keepModified = modified;
    if (!modified)
        m_text->SetSavePoint();
    ShowModified(modified);
}

void Document::OnSavePointChanged(bool reached)
{
    ShowModified(!reached || m_keepModified);
}

void Document::ShowModified(bool modified)
{
    if (m_modified == modified)
        return;
    m_modified = modified;
    emit modifiedChanged(modified);
}

bool Document::OnCommand(Cmd id)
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

bool Document::OnUpdateCommand(Cmd id, CommandState& state)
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
