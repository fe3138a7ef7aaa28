/*
 * Answers the print preview command for one view and leaves every other command id unhandled by
 * returning false.
 */
#include "transfer/PrintPreviewCommand.h"

#include "core/CacheNames.h"
#include "editor/EditorView.h"
#include "editor/PrintPreview.h"
#include "resources/CommandIds.h"

void PrintPreviewCommand::AttachTo(EditorView& view)
{
    view.AddCommandHandler(new PrintPreviewCommand(view));
}

PrintPreviewCommand::PrintPreviewCommand(EditorView& view)
    : QObject(&view)
    , m_view(view)
{ }

std::string PrintPreviewCommand::PageTitle(const std::string& documentTitle)
{
    // The extension is stripped before decoding, so it never becomes part of the remote name.
    return DecodeCacheName(StripCacheExtension(documentTitle));
}

bool PrintPreviewCommand::OnCommand(Cmd id)
{
    if (id != Cmd::FilePrintPreview)
        return false;
    // Without a document nothing is printed, yet the command still counts as handled.
    if (Document* document = m_view.GetDocument())
        PrintPreviewDocument(m_view, PageTitle(document->GetTitle()));
    return true;
}

bool PrintPreviewCommand::OnUpdateCommand(Cmd id, CommandState& state)
{
    if (id != Cmd::FilePrintPreview)
        return false;
    state.enabled = true;
    return true;
}
