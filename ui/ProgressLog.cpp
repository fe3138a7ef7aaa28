/*
 * Passes progress and failure texts to the message pane and to each live Recorder. Recorders enter
 * a shared list when constructed and leave it when destroyed, so they collect only what is
 * reported during their lifetime.
 */
#include "ui/ProgressLog.h"

#include <algorithm>

#include "ui/MessageBox.h"
#include "ui/StatusSink.h"
#include "ui/StatusWindow.h"

namespace ProgressLog {
namespace {
std::vector<Recorder*>& Recorders()
{
    static std::vector<Recorder*> recorders;
    return recorders;
}
} // namespace

void ShowStatus(StatusSink& sink, const std::string& text)
{
    // Recorders hear of the text before the pane does. A callback must not create or destroy a
    // Recorder, as that would change the list under this loop.
    for (Recorder* recorder : Recorders()) {
        recorder->paneTexts.push_back(text);
        if (recorder->onPaneText)
            recorder->onPaneText(sink, text);
    }
    sink.ShowStatusText(text);
}

void ReportStep(StatusWindow& status, const std::string& text)
{
    ShowStatus(status.Sink(), text);
    status.AddLine(text);
}

void ReportFailure(StatusSink& sink, const std::string& text, TextEncoding encoding)
{
    // The box is modal, so the pane changes only after the user has closed it.
    MessageBox(MessageBoxRequest { text, MsgButtons::Ok, MsgIcon::Warning, encoding });
    std::string oneLine = text;
    // The box keeps its line breaks; for the pane "A\nB" becomes "A B".
    std::replace(oneLine.begin(), oneLine.end(), '\n', ' ');
    ShowStatus(sink, oneLine);
}

Recorder::Recorder()
{
    Recorders().push_back(this);
}

Recorder::~Recorder()
{
    auto& recorders = Recorders();
    recorders.erase(std::remove(recorders.begin(), recorders.end(), this), recorders.end());
}

void NoteStatusLine(const std::string& text)
{
    for (Recorder* recorder : Recorders()) {
        recorder->statusLines.push_back(text);
        if (recorder->onStatusLine)
            recorder->onStatusLine(text);
    }
}
} // namespace ProgressLog
