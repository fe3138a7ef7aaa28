#pragma once

// Recorders for the places a transfer shows something: the message pane, the Status window,
// and the process's standard error, where libcurl writes its verbose trace unless told
// otherwise; and the check that a command left no Status window or busy pointer behind.
#include <QApplication>
#include <QEvent>
#include <QLabel>
#include <QObject>
#include <QTest>
#include <cstdio>
#include <fcntl.h>
#include <string>
#include <unistd.h>
#include <vector>

#include "tests/support/StatusLines.h"
#include "tests/support/TempDir.h"
#include "tests/support/WaitFor.h"
#include "ui/MainWindow.h"
#include "ui/ProgressLog.h"
#include "ui/StatusWindow.h"

// Every text the main frame's message pane was given, in order, while the recorder lives (a
// text given twice in a row counts once, as the pane shows it once). The pane draws only the
// newest text of each frame, so the texts are taken as they are given, not as they are painted;
// the frame is shown, as a user would see it.
class PaneTexts {
public:
    explicit PaneTexts(MainWindow& frame)
        : m_frame(&frame)
    {
        frame.show();
        m_exposed = QTest::qWaitForWindowExposed(&frame);
        m_recorder.onPaneText = [this](const StatusSink& sink, const std::string& text) {
            if (&sink == m_frame && (texts.empty() || texts.back() != text))
                texts.push_back(text);
        };
    }
    PaneTexts(const PaneTexts&) = delete;
    PaneTexts& operator=(const PaneTexts&) = delete;

    // False when the pane cannot be watched (then the test must not trust `texts`).
    bool watching() const { return m_exposed; }

    std::vector<std::string> texts;

private:
    const StatusSink* m_frame;
    ProgressLog::Recorder m_recorder;
    bool m_exposed = false;
};

// What the process writes to its standard error (file descriptor 2, C stdio and everything
// below it) while the capture lives.
class StandardErrorCapture {
public:
    StandardErrorCapture()
        : m_path(m_dir.file("stderr"))
    {
        std::fflush(stderr);
        m_saved = ::dup(STDERR_FILENO);
        const int file = ::open(m_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
        m_capturing = m_saved >= 0 && file >= 0 && ::dup2(file, STDERR_FILENO) >= 0;
        if (file >= 0)
            ::close(file);
    }
    ~StandardErrorCapture() { Stop(); }
    StandardErrorCapture(const StandardErrorCapture&) = delete;
    StandardErrorCapture& operator=(const StandardErrorCapture&) = delete;

    bool capturing() const { return m_capturing; }

    // Puts standard error back and gives what was written meanwhile.
    std::string Stop()
    {
        if (m_saved >= 0) {
            std::fflush(stderr);
            ::dup2(m_saved, STDERR_FILENO);
            ::close(m_saved);
            m_saved = -1;
            m_text = ReadFileBytes(m_path);
        }
        return m_text;
    }

private:
    TempDir m_dir;
    std::string m_path;
    int m_saved = -1;
    bool m_capturing = false;
    std::string m_text;
};

// The Status window on the screen now; null when there is none.
inline StatusWindow* ShownStatusWindow()
{
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (auto* status = qobject_cast<StatusWindow*>(widget); status && status->isVisible())
            return status;
    return nullptr;
}

// No Status window is left and the pointer is the normal one again.
inline void ExpectCommandCleanedUp()
{
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    for (QWidget* widget : QApplication::topLevelWidgets())
        EXPECT_EQ(qobject_cast<StatusWindow*>(widget), nullptr);
}
