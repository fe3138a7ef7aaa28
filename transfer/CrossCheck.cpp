#include "transfer/CrossCheck.h"

#include "editor/CRichEditCtrl.h"
#include "editor/CVellView.h"
#include "files/FileComparison.h"
#include "ui/MessageBox.h"
#include "ui/ProgressLog.h"

int CompareSentAndReceived(
    CVellView& view, const std::string& sentPath, const std::string& backPath)
{
    const FileComparison comparison = CompareFiles(sentPath, backPath);
    if (comparison.result < 0) {
        MessageBox(comparison.error, MsgButtons::Ok);
        return comparison.result;
    }
    if (comparison.result > 0) {
        // The window holds the text that was sent; its offsets are near the file's.
        const CRichEditCtrl& control = view.GetRichEditCtrl();
        const int line = control.LineFromChar(comparison.result);
        const long column = comparison.result - control.LineIndex(line);
        ProgressLog::ReportFailure(ComparisonReport(comparison, line + 1L, column));
    }
    return comparison.result;
}
