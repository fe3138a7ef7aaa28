/*
 * Drives StatusWindow without a frame and inspects its child widgets: its looks, its text, its
 * scroll position and when it appears. After CreateShownAfterDelay the window waits unseen, and
 * either the passing of the delay or ShowNow ends that wait; ShowPending tells whether it still
 * lasts. Timers and posted events take effect just while Qt handles events, so the tests let it do
 * so through WaitFor, a dialog's exec, processEvents or DrawPending.
 */
#include <QAbstractButton>
#include <QApplication>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QElapsedTimer>
#include <QLabel>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTest>
#include <QTextBlock>
#include <QTimer>
#include <gtest/gtest.h>

#include "tests/support/WaitFor.h"
#include "text/Format.h"
#include "ui/StatusSink.h"
#include "ui/StatusWindow.h"

namespace {
// Later tests use the result without a null check, so the edit must keep this object name.
QPlainTextEdit* Edit(StatusWindow& dialog)
{
    return dialog.findChild<QPlainTextEdit*>(QStringLiteral("statusTextEdit"));
}
} // namespace

TEST(StatusDlg, IsAModelessStatusWindowWithoutCloseBoxOrButtons)
{
    StatusWindow dialog(NoStatusSink());
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Status"));
    EXPECT_EQ(dialog.objectName(), QStringLiteral("statusDialog"));
    EXPECT_FALSE(dialog.isModal());
    EXPECT_FALSE(dialog.windowFlags() & Qt::WindowCloseButtonHint);
    EXPECT_FALSE(dialog.windowFlags() & Qt::WindowSystemMenuHint);
    EXPECT_TRUE(dialog.findChildren<QAbstractButton*>().isEmpty());
    EXPECT_TRUE(dialog.findChildren<QDialogButtonBox*>().isEmpty());
    QPlainTextEdit* edit = Edit(dialog);
    ASSERT_NE(edit, nullptr);
    EXPECT_TRUE(edit->isReadOnly());
    EXPECT_TRUE(edit->toPlainText().isEmpty());
    EXPECT_FALSE(edit->accessibleName().isEmpty());
    // One label with a picture is enough; others may hold plain text.
    bool hasIcon = false;
    for (QLabel* label : dialog.findChildren<QLabel*>())
        hasIcon = hasIcon || !label->pixmap().isNull();
    EXPECT_TRUE(hasIcon);

    dialog.Create();
    EXPECT_TRUE(dialog.isVisible());
}

TEST(StatusDlg, LinesAreJoinedByCrLfWithNoLeadingBreak)
{
    StatusWindow dialog(NoStatusSink());
    dialog.Create();
    dialog.AddLine("Connecting...");
    EXPECT_EQ(dialog.Text(), "Connecting...");
    EXPECT_EQ(Edit(dialog)->toPlainText(), QStringLiteral("Connecting..."));
    dialog.AddLine("Receiving File \xBA");
    dialog.AddLine("Received OK.");
    // Text() and the edit differ on purpose here: Text() joins with \r\n and keeps the raw byte
    // \xBA, while the edit gives \n and the Latin-1 character for that byte.
    EXPECT_EQ(dialog.Text(), "Connecting...\r\nReceiving File \xBA\r\nReceived OK.");
    EXPECT_EQ(Edit(dialog)->toPlainText(),
        QString::fromLatin1("Connecting...\nReceiving File \xBA\nReceived OK."));
    // A line of several lines (a failure's text) shows each on its own.
    dialog.AddLine("File Compare Failed.\r\nSend is Not Guaranteed!");
    // The \r\n inside the added text counts as one break, so no empty line appears between its two
    // halves.
    EXPECT_EQ(Edit(dialog)->toPlainText(),
        QString::fromLatin1("Connecting...\nReceiving File \xBA\nReceived OK.\nFile Compare "
                            "Failed.\nSend is Not Guaranteed!"));
}

TEST(StatusDlg, ShowsTheNewestLine)
{
    StatusWindow dialog(NoStatusSink());
    dialog.Create();
    // The scroll range depends on the height of the viewport, so the window has to be on screen
    // before the bar is measured.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    for (int i = 1; i <= 30; ++i)
        dialog.AddLine(Format("Step %d", i));
    QScrollBar* bar = Edit(dialog)->verticalScrollBar();
    EXPECT_GT(bar->maximum(), 0) << "more lines than the window shows";
    EXPECT_EQ(bar->value(), bar->maximum());
    // A point 5 pixels in from the left and 5 up from the bottom lies on the lowest line in view.
    // This checks what is really seen, beyond the bar's value.
    const QTextCursor last
        = Edit(dialog)->cursorForPosition(QPoint(5, Edit(dialog)->viewport()->height() - 5));
    EXPECT_EQ(last.block().text(), QStringLiteral("Step 30"));
}

TEST(StatusDlg, DrawingWhatIsPendingDropsCloseRequestsToOtherWindowsOnly)
{
    // Counts the close events that are delivered, so a dropped one leaves closes at 0.
    struct ClosesCounted : QWidget {
        int closes = 0;
        void closeEvent(QCloseEvent* event) override
        {
            ++closes;
            event->accept();
        }
    } other;
    other.show();
    StatusWindow dialog(NoStatusSink());
    dialog.Create();
    bool timerRan = false;
    // A zero timer fires as soon as events are handled, which here happens inside DrawPending.
    QTimer::singleShot(0, &dialog, [&] { timerRan = true; });
    // Posted rather than sent, so the event is still queued when DrawPending starts. The queue
    // takes ownership of it, so nothing is deleted here.
    QCoreApplication::postEvent(&other, new QCloseEvent);
    dialog.DrawPending();
    EXPECT_TRUE(timerRan) << "everything else goes on";
    EXPECT_EQ(other.closes, 0) << "no window closes while a save is on its way to the disk";
    // The first request was discarded, not put off: after this second one the count is 1, where a
    // delayed delivery would make it 2.
    QCoreApplication::postEvent(&other, new QCloseEvent);
    QCoreApplication::processEvents();
    EXPECT_EQ(other.closes, 1) << "afterwards closes are handled again";
}

// A transfer's window shows only once the command has lasted the delay; one that ends sooner
// maps no window at all.
TEST(StatusDlg, AWindowShownAfterItsDelayShowsOnceTheDelayHasPassed)
{
    {
        StatusWindow quick(NoStatusSink());
        quick.CreateShownAfterDelay();
        quick.AddLine("Connecting...");
        EXPECT_FALSE(quick.isVisible());
        // True means the window is still waiting; it turns false once the window is visible, as
        // checked on dialog below. quick is then destroyed while it waits.
        EXPECT_TRUE(quick.ShowPending());
        EXPECT_EQ(quick.Text(), "Connecting...") << "the lines are kept while it waits";
    }
    StatusWindow dialog(NoStatusSink());
    QElapsedTimer waited;
    // Started before the window is set up, so the measured time covers the whole wait.
    waited.start();
    dialog.CreateShownAfterDelay();
    ASSERT_TRUE(WaitFor([&] { return dialog.isVisible(); }, "the Status window shown"));
    // Half the delay is the lower bound, which leaves room for a timer that fires a little early.
    EXPECT_GE(waited.elapsed(), StatusWindow::kShowDelayMs / 2) << "it waited";
    EXPECT_FALSE(dialog.ShowPending());
    EXPECT_EQ(Edit(dialog)->toPlainText(), QString()) << "nothing added, nothing shown";
}

// A dialog the command opened (a prompt, a failure's message) is not covered by the window
// whose delay passes meanwhile, nor does it lose the keyboard: the window shows beneath it.
TEST(StatusDlg, AWindowWhoseDelayPassesUnderAnOpenDialogShowsBeneathIt)
{
    StatusWindow status(NoStatusSink());
    status.CreateShownAfterDelay();
    QDialog prompt;
    prompt.setModal(true);
    bool shown = false;
    QWidget* activeAfter = nullptr;
    // Runs inside prompt.exec(), at twice the delay, when the status window should already be up.
    // Both values are read before accept(), because they must describe the time when the dialog
    // was still open.
    QTimer::singleShot(StatusWindow::kShowDelayMs * 2, &prompt, [&] {
        shown = status.isVisible();
        activeAfter = QApplication::activeWindow();
        prompt.accept();
    });
    prompt.exec();
    EXPECT_TRUE(shown);
    EXPECT_EQ(activeAfter, &prompt) << "the dialog keeps the keyboard";
}

TEST(StatusDlg, AWindowWaitingForItsDelayCanBeShownAtOnce)
{
    StatusWindow status(NoStatusSink());
    status.CreateShownAfterDelay();
    // Called straight after the window began to wait, so the delay has no need to pass; showing it
    // this way also ends the pending state.
    status.ShowNow();
    EXPECT_TRUE(status.isVisible());
    EXPECT_FALSE(status.ShowPending());
}
