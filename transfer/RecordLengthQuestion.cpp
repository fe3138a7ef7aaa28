/*
 * Checks the window's text against the longest line the host's record format allows and asks
 * before sending longer ones. Cases that need no question return true before the text is read.
 */
#include "transfer/RecordLengthQuestion.h"

#include <string>

#include "editor/EditorView.h"
#include "editor/GetWholeText.h"
#include "text/LineLengths.h"
#include "text/RecordFormat.h"
#include "ui/MessageBox.h"

namespace {
// More ranges than this are counted rather than listed, so the question stays readable.
constexpr std::size_t kRangesListed = 10;

std::string Question(const std::vector<LineRange>& ranges, const RecordFormat& format)
{
    // Singular needs one range of one line: 7 to 7 gives "Line", while 7 to 9, or two separate
    // ranges, gives "Lines".
    const bool one = ranges.size() == 1 && ranges.front().first == ranges.front().last;
    return std::string(one ? "Line " : "Lines ") + LineRangesText(ranges, kRangesListed)
        + (one ? " is" : " are") + " longer than the host's record length (" + format.Name() + ": "
        + std::to_string(format.LongestLine()) + " characters); the host will cut "
        + (one ? "it" : "them") + ". Send anyway?";
}
} // namespace

bool AcceptRecordLength(
    EditorView& view, const std::optional<RecordFormat>& format, bool lineLengthsAsked)
{
    if (!format)
        return true;
    // The 80-column question has asked about exactly these lines.
    if (lineLengthsAsked && format->LongestLine() == kMaxLineLength)
        return true;
    std::string text;
    // A failed read stops the send, since the lengths could not be checked.
    if (!GetWholeText(text, view.GetRichEditCtrl(), view.Status()))
        return false;
    const std::vector<LineRange> ranges = LinesLongerThan(text, format->LongestLine());
    if (ranges.empty())
        return true;
    // Any answer but Yes stops the send.
    return MessageBox(Question(ranges, *format), MsgButtons::YesNo) == Answer::Yes;
}
