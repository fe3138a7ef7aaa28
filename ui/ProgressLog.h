#pragma once

#include <string>

class CStatusDlg;

// The reporting channel of long or failing operations: the status bar's message pane, the
// operation's Status window and message boxes.
namespace ProgressLog {
// Text into the message pane, repainted at once.
void ShowStatus(const std::string& text);
// The pane first, then a line in the Status window.
void ReportStep(CStatusDlg& status, const std::string& text);
// A message box (OK); then the text, line feeds as blanks, into the pane.
void ReportFailure(const std::string& text);
} // namespace ProgressLog
