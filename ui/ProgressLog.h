#pragma once

#include <functional>
#include <string>
#include <vector>

#include "text/Utf8.h"

class StatusWindow;
class StatusSink;

// The reporting channel of long or failing operations: the status bar's message pane, the
// operation's Status window and message boxes. Every text for the message pane goes through
// ShowStatus, the document's load and save progress included.
namespace ProgressLog {
// Text into the message pane of the given status sink, drawn with the next frame.
void ShowStatus(StatusSink& sink, const std::string& text);
// The pane of the sink the Status window was made with first, then a line in the window.
void ReportStep(StatusWindow& status, const std::string& text);
// A message box (OK); then the text, line feeds as blanks, into the sink's pane.
void ReportFailure(
    StatusSink& sink, const std::string& text, TextEncoding encoding = TextEncoding::Latin1);

// Test seam: while one lives it keeps, in order, every text given to the message pane (with or
// without a main window to show it) and every line added to any Status window. Several may live
// at once; each keeps everything.
class Recorder {
public:
    Recorder();
    ~Recorder();
    Recorder(const Recorder&) = delete;
    Recorder& operator=(const Recorder&) = delete;

    std::vector<std::string> paneTexts;
    std::vector<std::string> statusLines;
    // Sees each Status window line as it is shown, so a test can act at that step.
    std::function<void(const std::string&)> onStatusLine;
    // Sees each message pane text with the sink it was given to.
    std::function<void(const StatusSink&, const std::string&)> onPaneText;
};

// Called by every Status window for each line it adds, so that recorders see it.
void NoteStatusLine(const std::string& text);
} // namespace ProgressLog
