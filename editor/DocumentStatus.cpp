/*
 * Sends each text to the main frame, then to one optional observer.
 */
#include "editor/DocumentStatus.h"

#include "ui/CMainFrame.h"

namespace {
DocumentStatusObserver& Observer()
{
    // Built on first call, so static initialization order does not matter.
    static DocumentStatusObserver observer;
    return observer;
}
} // namespace

void ShowDocumentStatus(const std::string& text)
{
    if (CMainFrame* frame = MainFrame())
        frame->ShowStatusText(text);
    if (Observer())
        Observer()(text);
}

void SetDocumentStatusObserver(DocumentStatusObserver observer)
{
    Observer() = std::move(observer);
}
