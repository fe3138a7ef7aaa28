/*
 * Copies the control's text block by block and judges success by the number of bytes gathered.
 */
#include "editor/GetWholeText.h"

#include <algorithm>

#include "editor/ByteEditor.h"
#include "text/Format.h"
#include "text/TextSizes.h"
#include "ui/MessageBox.h"
#include "ui/ProgressLog.h"

bool GetWholeText(std::string& text, const ByteEditor& control, StatusSink& status)
{
    // Ranges are read directly, so the selection never moves and needs no hiding.
    text.clear();
    const long length = control.GetTextLength();
    const bool large = length > TextSizes::LargeText;
    text.reserve(static_cast<std::size_t>(length));
    for (long start = 0; start < length; start += TextSizes::BlockSize) {
        // The last block is cut at the end of the text. An empty text skips the loop and succeeds,
        // since 0 equals 0.
        const long end = std::min(start + TextSizes::BlockSize, length);
        text += control.GetTextRange(start, end);
        if (large)
            ProgressLog::ShowStatus(
                status, Format("Accessing Document Text (%ld chars), wait...", end));
    }
    if (large)
        ProgressLog::ShowStatus(status, "Done.");
    // The length was taken before the first read, so a block that came back short shows up here as
    // a smaller total.
    if (static_cast<long>(text.size()) == length)
        return true;
    MessageBox("Windows Error! Can't Access Complete Text.\n"
               "Suggest you try to recover the text by pasting it out\n"
               "of this document Window or recover the file from the\n"
               "cache area.");
    return false;
}
