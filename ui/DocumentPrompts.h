#pragma once

#include <string>

// What a document asks of the window that shows it: the questions and messages it words, and
// the few things of the program around it that it needs. The document itself shows nothing;
// the window answers with its dialogs (WindowDocumentPrompts), a test with a script.
class DocumentPrompts {
public:
    enum class SaveChanges { Save, Discard, Cancel };

    // The name Save As proposes: none, a path of the file system (bytes as it spells them), or
    // a name made from a title (8-bit text shown one byte per character).
    struct SaveAsProposal {
        enum class Kind { None, Path, Title };
        Kind kind = Kind::None;
        std::string name;
    };

    virtual ~DocumentPrompts() = default;

    // "Save changes to ...?" with Yes, No and Cancel.
    virtual SaveChanges AskToSaveChanges(const std::string& question) = 0;
    // The path chosen for Save As; empty when the user cancelled.
    virtual std::string AskSaveAsName(const SaveAsProposal& proposal) = 0;
    // A failure the user must hear of (a box with OK).
    virtual void TellFailure(const std::string& text) = 0;
    // A path the document now belongs to, for the recent-file list.
    virtual void NoteRecentFile(const std::string& path) = 0;
    // A long step begins or ends (calls nest).
    virtual void BeginBusy() = 0;
    virtual void EndBusy() = 0;
    // The cache folder, where saves write through no link.
    virtual std::string CacheFolder() const = 0;
};

// Busy for as long as it lives, so every way out of a long step ends it.
class BusyWhile {
public:
    explicit BusyWhile(DocumentPrompts& prompts)
        : m_prompts(prompts)
    {
        m_prompts.BeginBusy();
    }
    ~BusyWhile() { m_prompts.EndBusy(); }
    BusyWhile(const BusyWhile&) = delete;
    BusyWhile& operator=(const BusyWhile&) = delete;

private:
    DocumentPrompts& m_prompts;
};
