/*
 * Checks where transfer messages end up: in a message box, in the frame's status pane or as lines
 * of the Status window. Boxes are answered by a callback given to SetMessageBoxAnswerer, so no
 * test waits for a click; the callback is shared state, and the tests replace it with an empty one
 * before they end. The target of the pane text is passed in by hand as a MainWindow, a StatusSink
 * that stores texts, or NoStatusSink(). The assertions then read back the pane, the window's text
 * or the lists gathered by a Recorder.
 */
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "ui/MainWindow.h"
#include "ui/MessageBox.h"
#include "ui/ProgressLog.h"
#include "ui/StatusSink.h"
#include "ui/StatusWindow.h"

namespace {
struct ShownBox {
    std::string text;
    MsgButtons buttons;
    // Read inside the answerer, while ReportFailure is still waiting for its answer. A read after
    // the call would see the new pane text instead.
    std::string paneMeanwhile;
};

// Answers OK to every box, noting what it showed and what the pane held while it was up.
class BoxRecorder {
public:
    explicit BoxRecorder(MainWindow& frame)
    {
        // The callback holds this and a reference to the frame, so the recorder must not be copied
        // or moved and the frame must outlive it. The test declares the frame first for that
        // order.
        SetMessageBoxAnswerer([this, &frame](const MessageBoxRequest& request) {
            boxes.push_back({ request.text, request.buttons, frame.StatusText() });
            return Answer::Ok;
        });
    }
    // Drops the callback before boxes is destroyed, since a later box would otherwise write into a
    // dead object.
    ~BoxRecorder() { SetMessageBoxAnswerer({}); }
    BoxRecorder(const BoxRecorder&) = delete;
    BoxRecorder& operator=(const BoxRecorder&) = delete;

    std::vector<ShownBox> boxes;
};
} // namespace

TEST(ProgressLog, ReportFailureShowsTheBoxThenOneLineInThePane)
{
    // Each \n turns into one space and nothing is merged: "a\nb\n\nc" gives "a b  c", with two
    // spaces for the two breaks in a row. A \r stays where it was.
    struct Case {
        std::string text;
        std::string pane;
    } cases[] = {
        { "FTP Get Failed or Rejected.\nCould Not Retrieve File!",
            "FTP Get Failed or Rejected. Could Not Retrieve File!" },
        { "a\nb\n\nc", "a b  c" },
        { "keeps\r\ncarriage returns", "keeps\r carriage returns" },
        { "one line", "one line" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        MainWindow frame;
        frame.ShowStatusText("before");
        StatusWindow status(frame);
        status.Create();
        // AddLine leaves the pane alone, unlike ReportStep: the pane must still read "before" when
        // the box comes up.
        status.AddLine("a step");
        BoxRecorder recorder(frame);
        ProgressLog::ReportFailure(frame, c.text);
        // An ASSERT, because the lines below index boxes[0].
        ASSERT_EQ(recorder.boxes.size(), 1u);
        EXPECT_EQ(recorder.boxes[0].text, c.text) << "the box keeps its line breaks";
        EXPECT_EQ(recorder.boxes[0].buttons, MsgButtons::Ok);
        EXPECT_EQ(recorder.boxes[0].paneMeanwhile, "before")
            << "the pane changes once the box is closed";
        EXPECT_EQ(frame.StatusText(), c.pane);
        EXPECT_EQ(status.Text(), "a step") << "the Status window gets no line";
    }
}

TEST(ProgressLog, ReportStepWritesThePaneAndAddsALine)
{
    MainWindow frame;
    StatusWindow status(frame);
    status.Create();
    // Two steps are needed to tell the targets apart: the pane keeps the latest text, while the
    // window gathers both, joined by \r\n.
    ProgressLog::ReportStep(status, "Connecting...");
    ProgressLog::ReportStep(status, "Receiving File...");
    EXPECT_EQ(frame.StatusText(), "Receiving File...");
    EXPECT_EQ(status.Text(), "Connecting...\r\nReceiving File...");
}

// The message pane of one window, as a test sees it.
class PaneOfOneWindow final : public StatusSink {
public:
    void ShowStatusText(const std::string& text) override { texts.push_back(text); }
    // Position and record format texts are dropped, so texts holds pane messages alone, in order
    // of arrival.
    void ShowPositionText(long, int, int) override { }
    void ShowRecordFormatText(const std::string&) override { }
    std::vector<std::string> texts;
};

TEST(ProgressLog, EachStatusWindowsStepsReachTheSinkItWasMadeWithAlone)
{
    PaneOfOneWindow first;
    PaneOfOneWindow second;
    StatusWindow firstStatus(first);
    StatusWindow secondStatus(second);
    // The steps alternate between the windows, so a sink shared by both, or replaced by the one
    // made last, would give a wrong list. Create() is not called first: a step reaches the sink
    // without it.
    ProgressLog::ReportStep(firstStatus, "FTP: Opening Connection...");
    ProgressLog::ReportStep(secondStatus, "FTP: Sending File...");
    ProgressLog::ReportStep(firstStatus, "Received OK.");
    EXPECT_EQ(
        first.texts, (std::vector<std::string> { "FTP: Opening Connection...", "Received OK." }));
    EXPECT_EQ(second.texts, std::vector<std::string> { "FTP: Sending File..." });
}

TEST(ProgressLog, ShowStatusReplacesThePaneText)
{
    MainWindow frame;
    ProgressLog::ShowStatus(frame, "FTP: User Aborted.");
    EXPECT_EQ(frame.StatusText(), "FTP: User Aborted.");
    // The length 6 is "byte " plus the single byte \xBA. That byte alone is not valid UTF-8, yet
    // the pane must give it back unchanged.
    ProgressLog::ShowStatus(frame, std::string("byte \xBA", 6));
    EXPECT_EQ(frame.StatusText(), "byte \xBA");
}

TEST(ProgressLog, WithoutAMainWindowOnlyTheBoxShows)
{
    ASSERT_EQ(TheMainWindow(), nullptr);
    std::vector<std::string> shown;
    SetMessageBoxAnswerer([&shown](const MessageBoxRequest& request) {
        shown.push_back(request.text);
        return Answer::Ok;
    });
    ProgressLog::ShowStatus(NoStatusSink(), "nowhere to go");
    ProgressLog::ReportFailure(NoStatusSink(), "still told\nin a box");
    // The callback refers to the local shown, so it has to go before that vector does.
    SetMessageBoxAnswerer({});
    EXPECT_EQ(shown, std::vector<std::string> { "still told\nin a box" });
}

TEST(ProgressLog, ARecorderKeepsEveryPaneTextAndStatusLineWhileItLives)
{
    SetMessageBoxAnswerer([](const MessageBoxRequest&) { return Answer::Ok; });
    std::vector<std::string> earlyPane;
    {
        // No main window: the texts reach the recorder all the same.
        ProgressLog::Recorder early;
        ProgressLog::ShowStatus(NoStatusSink(), "Loading (100000 chars)...");
        // Copied out because early, and its list with it, ends with the block.
        earlyPane = early.paneTexts;
    }
    EXPECT_EQ(earlyPane, std::vector<std::string> { "Loading (100000 chars)..." });

    MainWindow frame;
    // Starts after early has ended, so the "Loading" text must be absent from its lists.
    ProgressLog::Recorder outer;
    StatusWindow status(frame);
    status.Create();
    ProgressLog::ReportStep(status, "Connecting...");
    {
        // Recorders nest: while inner lives, both gather the same texts, so inner's line and pane
        // text turn up again in outer's lists below.
        ProgressLog::Recorder inner;
        status.AddLine("(Initial connection may be slow!?)");
        ProgressLog::ReportFailure(frame, "FTP Get Failed or Rejected.\nCould Not Retrieve File!");
        EXPECT_EQ(inner.paneTexts,
            std::vector<std::string> { "FTP Get Failed or Rejected. Could Not Retrieve File!" });
        EXPECT_EQ(
            inner.statusLines, std::vector<std::string> { "(Initial connection may be slow!?)" });
    }
    // The length is spelled out because the text ends in a null byte, which a plain literal would
    // lose: 5 for "byte ", 1 for \xBA, 5 for " and " and 1 for \0 make 12. It comes after inner
    // has ended, so outer must go on recording.
    ProgressLog::ShowStatus(frame, std::string("byte \xBA and \0", 12));
    SetMessageBoxAnswerer({});
    const std::vector<std::string> pane
        = { "Connecting...", "FTP Get Failed or Rejected. Could Not Retrieve File!",
              std::string("byte \xBA and \0", 12) };
    EXPECT_EQ(outer.paneTexts, pane);
    const std::vector<std::string> lines
        = { "Connecting...", "(Initial connection may be slow!?)" };
    EXPECT_EQ(outer.statusLines, lines);
}
