#include "editor/CVellDoc.h"

#include "editor/CVellView.h"
#include "resources/CommandIds.h"
#include "ui/RecentFileList.h"

CVellDoc::CVellDoc() = default;

bool CVellDoc::OnNewDocument()
{
    SetModifiedFlag(false);
    return true;
}

bool CVellDoc::OnOpenDocument(const std::string& path)
{
    (void)path;
    return false;
}

bool CVellDoc::OnSaveDocument(const std::string& path)
{
    (void)path;
    return false;
}

bool CVellDoc::SaveModified() { return true; }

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
    if (m_modified == modified)
        return;
    m_modified = modified;
    emit modifiedChanged(modified);
}

bool CVellDoc::OnCommand(int id)
{
    (void)id;
    return false;
}

bool CVellDoc::OnUpdateCommand(int id, CommandState& state)
{
    if (id == Cmd::FileSave) {
        state.enabled = IsModified();
        return true;
    }
    return false;
}
