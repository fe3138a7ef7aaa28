/*
 * Compares the window's text with the old copy of its remote file in the cache folder. The
 * document's title, decoded to the remote name, gives the path of that copy. Available and Show
 * build the path the same way, so both look at the same file.
 */
#include "transfer/OldCopyChanges.h"

#include <fstream>
#include <iterator>
#include <sys/stat.h>

#include "core/CacheNames.h"
#include "editor/ChangesWindow.h"
#include "editor/EditorView.h"
#include "editor/GetWholeText.h"
#include "text/Format.h"
#include "ui/MessageBox.h"

namespace {
std::string RemoteName(const EditorView& view)
{
    return DecodeCacheName(StripCacheExtension(view.GetDocument()->GetTitle()));
}

std::string OldCopyOf(const EditorView& view, const std::string& cacheFolder)
{
    return OldCopyPath(cacheFolder, RemoteName(view));
}

bool IsRegularFile(const std::string& path)
{
    struct stat status { };
    // stat follows links, so a link to a regular file counts; a folder or a missing path does not.
    return ::stat(path.c_str(), &status) == 0 && S_ISREG(status.st_mode);
}
} // namespace

namespace OldCopyChanges {
bool Available(const EditorView& view, const std::string& cacheFolder)
{
    // The null test comes first because OldCopyOf reads the document's title.
    return view.GetDocument() != nullptr && IsRegularFile(OldCopyOf(view, cacheFolder));
}

void Show(EditorView& view, const std::string& cacheFolder)
{
    const std::string path = OldCopyOf(view, cacheFolder);
    std::ifstream file(path, std::ios::binary);
    // A copy that exists but cannot be opened gets this same message.
    if (!Available(view, cacheFolder) || !file) {
        MessageBox(Format("Nothing to compare: the cache folder holds no old copy of %s.",
            RemoteName(view).c_str()));
        return;
    }
    const std::string old { std::istreambuf_iterator<char>(file),
        std::istreambuf_iterator<char>() };
    if (file.bad()) {
        MessageBox(Format("Nothing to compare: the old copy %s could not be read.", path.c_str()));
        return;
    }
    std::string now;
    if (!GetWholeText(now, view.GetRichEditCtrl(), view.Status()))
        return;
    ChangesWindow::Show(old, now, "Quillet - Changes Since Old Copy", &view, view.Encoding());
}
} // namespace OldCopyChanges
