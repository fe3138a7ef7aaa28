// The whole-text passes a send runs over the window before it leaves: tabs to spaces and the
// long-line question, and the "Detab Now" command that runs the first on demand.
#include "editor/CRichEditCtrl.h"
#include "editor/CVellView.h"
#include "editor/GetWholeText.h"
#include "text/Format.h"
#include "text/LineLengths.h"
#include "text/TabExpansion.h"
#include "text/TextSizes.h"
#include "ui/BusyCursor.h"
#include "ui/MessageBox.h"
#include "ui/ProgressLog.h"

namespace {
void ShowDetabbingLine(int line)
{
    ProgressLog::ShowStatus(Format("Detabbing Line %d...", line));
}

void ShowLengthCheckingLine(int line)
{
    ProgressLog::ShowStatus(Format("Length Checking Line %d...", line));
}
} // namespace

int CVellView::ExpandTabs(bool* expanded)
{
    if (expanded)
        *expanded = false;
    std::string text;
    if (!GetWholeText(text, *m_control))
        return 1;
    TabExpansion expansion = ExpandTabsInText(text, ShowDetabbingLine);
    switch (expansion.outcome) {
    case TabExpansion::Outcome::NoTabs:
        return 0;
    case TabExpansion::Outcome::TooLarge:
        MessageBox(
            "Expanded Document Too Large!\nIm not going to risk >5M in Windows", MsgButtons::Ok);
        return 1;
    case TabExpansion::Outcome::Expanded:
        if (text.size() > static_cast<std::size_t>(TextSizes::LargeText))
            ProgressLog::ShowStatus("Resetting Document Text, wait...");
        text.clear();
        m_control->SetWindowText(expansion.text);
        if (expanded)
            *expanded = true;
        return 0;
    }
    return 1;
}

void CVellView::TakeBackExpansion(const CRichEditCtrl::ViewPlace& before)
{
    // Undo, not a new replacement: the history and the saved state are exactly as before, so
    // an unmodified window is unmodified again.
    m_control->undo();
    m_control->RestorePlace(before);
}

int CVellView::CheckLineLengths()
{
    std::string text;
    if (!GetWholeText(text, *m_control))
        return 1;
    const std::optional<int> longLine = FirstLongLine(text, ShowLengthCheckingLine);
    if (!longLine)
        return 0;
    const int answer = MessageBox(
        Format("Line %d is Longer than 80 Chars!\nContinue?", *longLine), MsgButtons::YesNo);
    return answer == IDYES ? 0 : 1;
}

void CVellView::OnDetabNow()
{
    {
        BusyCursor busy;
        ProgressLog::ShowStatus("Searching for and Converting TABS...");
        // The outcome has been told already (or there was nothing to do): done either way.
        (void)ExpandTabs();
    }
    ProgressLog::ShowStatus("TABS Done.");
}
