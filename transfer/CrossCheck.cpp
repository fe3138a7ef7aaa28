#include "transfer/CrossCheck.h"

#include "editor/ByteEditor.h"
#include "editor/EditorView.h"
#include "files/FileComparison.h"
#include "text/LineEnds.h"
#include "ui/MessageBox.h"
#include "ui/ProgressLog.h"

CrossCheckResult CompareSentAndReceived(EditorView& view, StatusSink& status,
    const std::string& sentPath, const std::string& backPath, const std::string* onWire)
{
    const FileComparison comparison
        = onWire ? CompareBytesWithFile(*onWire, backPath) : CompareFiles(sentPath, backPath);
    if (comparison.outcome == FileComparison::Outcome::FileError) {
        MessageBox(comparison.error, MsgButtons::Ok);
        return CrossCheckResult::Unreadable;
    }
    if (comparison.outcome == FileComparison::Outcome::Same)
        return CrossCheckResult::Same;
    // The window holds the text that was sent; its offsets are near the file's, and the
    // wire's offsets are taken back to its own.
    const ByteEditor& control = view.GetRichEditCtrl();
    const long offset = onWire
        ? OffsetInText(control.GetTextRange(0, control.GetTextLength()), comparison.offset)
        : comparison.offset;
    const int line = control.LineFromChar(offset);
    const long lineStart = control.LineIndex(line);
    // In a UTF-8 window the column counts characters, and the excerpts show as its text does.
    const TextEncoding encoding = view.Encoding();
    const long column
        = static_cast<long>(CharacterCount(control.GetTextRange(lineStart, offset), encoding));
    ProgressLog::ReportFailure(status, ComparisonReport(comparison, line + 1L, column), encoding);
    return CrossCheckResult::Differ;
}
