#include "ui/ProgressLog.h"

#include <algorithm>

#include "ui/CMainFrame.h"
#include "ui/CStatusDlg.h"
#include "ui/MessageBox.h"

namespace ProgressLog {
void ShowStatus(const std::string& text)
{
    if (CMainFrame* frame = MainFrame())
        frame->ShowStatusText(text);
}

void ReportStep(CStatusDlg& status, const std::string& text)
{
    ShowStatus(text);
    status.AddLine(text);
}

void ReportFailure(const std::string& text)
{
    MessageBox(text, MsgButtons::Ok);
    std::string oneLine = text;
    std::replace(oneLine.begin(), oneLine.end(), '\n', ' ');
    ShowStatus(oneLine);
}
} // namespace ProgressLog
