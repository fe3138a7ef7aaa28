#include "editor/PrintPreview.h"

#include <optional>

#include "core/ColouredHtml.h"
#include "core/HtmlConversion.h"
#include "editor/ByteEditor.h"
#include "editor/Document.h"
#include "editor/EditorView.h"
#include "editor/PrintPreviewDialog.h"
#include "files/PrivateFolder.h"
#include "ui/BusyCursor.h"
#include "ui/LinkRefusal.h"
#include "ui/MessageBox.h"
#include "ui/ProgressLog.h"

namespace {
// Saves the text into the temporary file with the document's own save; the modified mark is
// put back whatever the save did.
bool SaveTemporaryFile(Document& document, const std::string& path)
{
    const bool modified = document.IsModified();
    const bool saved = document.OnSaveDocument(path);
    document.SetModifiedFlag(modified);
    return saved;
}

// Makes the HTML file; false when it could not (the user has been told).
bool MakeHtmlFile(EditorView& view, const std::string& folder, const std::string& pageTitle)
{
    const std::string textPath = PrintTempPath(folder);
    BusyCursor busy;
    ProgressLog::ShowStatus(view.Status(), "Creating Temporary File...");
    if (!SaveTemporaryFile(*view.GetDocument(), textPath)) {
        ProgressLog::ReportFailure(view.Status(), "Problem Creating Temporary File!");
        return false;
    }
    ProgressLog::ShowStatus(view.Status(), "Converting Temporary File to HTML...");
    const auto report = [](const std::string& text) { MessageBox(text, MsgButtons::Ok); };
    // Plain text unless the user asked for the language's colours; a UTF-8 window's characters
    // go into the page as character references.
    const Language language = view.TextLanguage().Current();
    std::optional<ColouredHtml> colour;
    if (view.Settings().PrintInColour && language != Language::Plain)
        colour.emplace(language, view.Encoding());
    if (ConvertTextFileToHtml(textPath, PrintTempHtmlPath(folder), pageTitle, report,
            FilePlace::OwnFolder, view.Encoding(), colour ? &*colour : nullptr)
        != HtmlConversionResult::Converted) {
        MessageBox("HTML Convert Failed.", MsgButtons::Ok);
        return false;
    }
    return true;
}
} // namespace

std::string PrintTempPath(const std::string& cacheFolder)
{
    return cacheFolder + "/PrintTemp";
}

std::string PrintTempHtmlPath(const std::string& cacheFolder)
{
    return PrintTempPath(cacheFolder) + ".html";
}

PreviewResult PrintPreviewDocument(EditorView& view, const std::string& pageTitle)
{
    // A view outlives its document only while its window closes.
    if (!view.GetDocument())
        return PreviewResult::Stopped;
    if (view.GetRichEditCtrl().GetTextLength() == 0) {
        MessageBox("Document is Empty!", MsgButtons::Ok);
        return PreviewResult::Stopped;
    }
    const std::string& folder = view.Settings().FilePath;
    // Nothing of the cache folder is written through a link: the file it names would be.
    const bool linked = ReportIfLinkRefused(view.Status(), PrintTempPath(folder))
        || ReportIfLinkRefused(view.Status(), PrintTempHtmlPath(folder));
    const bool made = !linked && MakeHtmlFile(view, folder, pageTitle);
    if (made) {
        // Over the window the view is shown in: the main window, in the program.
        PrintPreviewDialog preview(PrintTempHtmlPath(folder), view.window());
        preview.exec();
    }
    // The two files serve the preview alone: they go once its window has closed.
    if (!linked) {
        (void)RemoveFromOwnFolder(PrintTempPath(folder));
        (void)RemoveFromOwnFolder(PrintTempHtmlPath(folder));
    }
    ProgressLog::ShowStatus(view.Status(), "");
    return made ? PreviewResult::Shown : PreviewResult::Stopped;
}
