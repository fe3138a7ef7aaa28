// The whole-text passes a send runs over the window before it leaves: tabs to spaces and the
// long-line question, and the "Detab Now" command that runs the first on demand.
#include "editor/ByteEditor.h"
#include "editor/EditorView.h"
#include "editor/GetWholeText.h"
#include "resources/StringTable.h"
#include "text/Format.h"
#include "text/LineLengths.h"
#include "text/TabExpansion.h"
#include "text/TextSizes.h"
#include "ui/BusyCursor.h"
#include "ui/MessageBox.h"
#include "ui/ProgressLog.h"

namespace {
// The passes' progress lines, worded here, into the window's status bar.
auto DetabbingLineInto(StatusSink& status)
{
    return [&status](
               int line) { ProgressLog::ShowStatus(status, Format("Detabbing Line %d...", line)); };
}

auto LengthCheckingLineInto(StatusSink& status)
{
    return [&status](int line) {
        ProgressLog::ShowStatus(status, Format("Length Checking Line %d...", line));
    };
}
} // namespace

TabExpansionResult EditorView::ExpandTabs()
{
    std::string text;
    if (!GetWholeText(text, *m_control, m_status))
        return TabExpansionResult::GaveUp;
    TabExpansion expansion = ExpandTabsInText(text, DetabbingLineInto(m_status), Encoding());
    if (expansion.outcome != TabExpansion::Outcome::Expanded)
        ShowPassEnded();
    switch (expansion.outcome) {
    case TabExpansion::Outcome::NoTabs:
        return TabExpansionResult::NoTabs;
    case TabExpansion::Outcome::TooLarge:
        MessageBox(
            "Expanded Document Too Large!\nIm not going to risk >5M in Windows", MsgButtons::Ok);
        return TabExpansionResult::GaveUp;
    case TabExpansion::Outcome::Expanded:
        if (text.size() > static_cast<std::size_t>(TextSizes::LargeText))
            ProgressLog::ShowStatus(m_status, "Resetting Document Text, wait...");
        text.clear();
        m_control->SetWindowText(expansion.text);
        ShowPassEnded();
        return TabExpansionResult::Expanded;
    }
    return TabExpansionResult::GaveUp;
}

void EditorView::ShowPassEnded() const
{
    ProgressLog::ShowStatus(m_status, std::string(StringTable::Text(StringTable::IdleMessage)));
}

void EditorView::TakeBackExpansion(const ByteEditor::ViewPlace& before)
{
    // Undo, not a new replacement: the history and the saved state are exactly as before, so
    // an unmodified window is unmodified again.
    m_control->undo();
    m_control->RestorePlace(before);
}

LineLengthCheck EditorView::CheckLineLengths()
{
    std::string text;
    if (!GetWholeText(text, *m_control, m_status))
        return LineLengthCheck::Stop;
    const std::optional<int> longLine
        = FirstLongLine(text, LengthCheckingLineInto(m_status), Encoding());
    ShowPassEnded();
    if (!longLine)
        return LineLengthCheck::GoOn;
    const Answer answer = MessageBox(
        Format("Line %d is Longer than 80 Chars!\nContinue?", *longLine), MsgButtons::YesNo);
    return answer == Answer::Yes ? LineLengthCheck::GoOn : LineLengthCheck::Stop;
}

void EditorView::OnDetabNow()
{
    {
        BusyCursor busy;
        ProgressLog::ShowStatus(m_status, "Searching for and Converting TABS...");
        // The outcome has been told already (or there was nothing to do): done either way.
        (void)ExpandTabs();
    }
    ProgressLog::ShowStatus(m_status, "TABS Done.");
}
