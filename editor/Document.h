#pragma once

#include <QObject>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <sys/types.h>

#include "editor/MemoryTextStore.h"
#include "files/BackgroundClose.h"
#include "files/UniqueFd.h"
#include "ui/CommandTarget.h"
#include "ui/DocumentPrompts.h"

class EditorView;
class StatusSink;

// One editor window's document: its bytes, path name, title, modified flag and whether its
// text was only partly loaded. The bytes are held in memory of its own, or, while a view shows
// the document, in that view's control. It asks and tells the user through the prompts its
// window provides, and shows its progress on the status sink it is given; both outlive it.
class Document : public QObject, public CommandTarget {
    Q_OBJECT
public:
    Document(DocumentPrompts& prompts, StatusSink& status);
    ~Document() override;

    // A view begins to show the document: its control's buffer becomes the document's text
    // (taking over the text held so far). When the view stops, the text comes back into the
    // document's own memory.
    void ShowIn(EditorView& view, TextStore& store);
    void StopShowingIn(const EditorView& view);
    // The view that shows the document, for the window's commands; null when none does.
    EditorView* GetView() const { return m_view; }

    // The document's bytes.
    TextStore& Text() { return *m_text; }
    const TextStore& Text() const { return *m_text; }

    bool OnNewDocument();
    // Loads the file; false when it cannot be opened or read, and the document is then as it
    // was (the user has been told). A file beyond the load limit loads only in part: the text
    // is there to read, but the document no longer belongs to any file.
    // `beforeShown`, when given, works on the whole text read before it enters the document
    // (not on a text loaded only in part), so a pass over it costs no second replacement.
    using LoadedTextStep = std::function<void(std::string& text)>;
    bool OnOpenDocument(const std::string& path, const LoadedTextStep& beforeShown = {});
    // OnOpenDocument for a file whose bytes the caller holds already, as it wrote them to the
    // file (device, inode): when the file opened is still that one, of that size, the bytes
    // held are loaded instead of being read back; any other file in its place is read.
    bool OnOpenDocumentHeld(const std::string& path, std::string held, dev_t device, ino_t inode,
        const LoadedTextStep& beforeShown = {});
    // Saves the text; false when the save failed (the user has been told). The file a text was
    // only partly loaded from is never written.
    bool OnSaveDocument(const std::string& path);
    // The same save in two halves, for a caller with other work to do (drawing its window)
    // while the disk takes the file: StartSave writes the text beside the file, FinishSave
    // waits for the disk and puts it in the file's place. Each gives false when the save
    // failed (the user has been told); the file is then as it was.
    bool StartSave(const std::string& path);
    bool FinishSave();
    // Waits until the file the last save replaced has been let go (which FinishSave leaves
    // to go on beside the caller's work): then no descriptor of the save is open.
    void ReleaseReplacedFile();

    // The last open stopped at the load limit, and the text has not been saved as a whole file
    // since: Save asks for a new name, and nothing may take the text for its file's.
    bool IsLoadStopped() const { return m_stoppedLoad.has_value(); }
    // Whether opening the file would stop at the load limit.
    static bool LoadWouldStop(const std::string& path);

    const std::string& GetPathName() const { return m_pathName; }
    // The path also joins the recent-file list unless addToRecent is false.
    void SetPathName(const std::string& path, bool addToRecent = true);
    const std::string& GetTitle() const { return m_title; }
    void SetTitle(const std::string& title);

    // Asks to save a modified document before it closes; false when the user cancels or the
    // save failed, so the window stays open.
    bool SaveModified();

    bool IsModified() const { return m_modified; }
    void SetModifiedFlag(bool modified = true);

    // Save (the path name, or a name asked for when there is none) and Save As; false when
    // cancelled or failed.
    bool DoFileSave();
    bool DoSave(const std::string& path);

    bool OnCommand(Cmd id) override;
    bool OnUpdateCommand(Cmd id, CommandState& state) override;

signals:
    void titleChanged();
    void modifiedChanged(bool modified);

private:
    struct FileIdentity {
        std::string path;
        dev_t device;
        ino_t inode;
    };
    static FileIdentity IdentityOf(int fd, const std::string& path);
    UniqueFd OpenForReading(const std::string& path);
    void TellFailedOpen(const std::string& path, const char* reason);
    // Reads the whole file, or up to the load limit (stopped is then set); false when a read
    // failed (the user has been told).
    bool ReadText(int fd, std::string& text, bool& stopped);
    void SetLoadedText(std::string text);
    // A copy of the whole text; false when it could not all be read (the user has been told).
    bool CopyWholeText(std::string& text);
    bool WouldReplaceStoppedFile(const std::string& path) const;
    struct PendingSave;
    bool StartStoringText(const std::string& path);
    bool FinishStoringText();
    DocumentPrompts::SaveAsProposal ProposedSaveAsName() const;
    void UseStore(TextStore& store);
    // The text moved away from, or back to, the state last opened or saved.
    void OnSavePointChanged(bool reached);
    void ShowModified(bool modified);
    void ShowStatus(const std::string& text);

    DocumentPrompts& m_prompts;
    StatusSink& m_status;
    MemoryTextStore m_ownText;
    TextStore* m_text = &m_ownText;
    EditorView* m_view = nullptr;
    std::string m_pathName;
    std::string m_title;
    bool m_modified = false;
    // Set by SetModifiedFlag(true): the document stays modified even when undo leads the
    // text back to the state last saved (which may have been a copy saved elsewhere).
    bool m_keepModified = false;
    // The file a stopped load came from.
    std::optional<FileIdentity> m_stoppedLoad;
    // A save between its two halves.
    std::unique_ptr<PendingSave> m_pendingSave;
    // The file the last save replaced, let go beside the caller's work.
    BackgroundClose m_replacedFile;
};
