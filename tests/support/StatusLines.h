#pragma once

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "ui/ProgressLog.h"

// Every line any Status window shows and every text of the message pane, in order, while it
// lives; `onLine` sees each Status window line as it is shown, so a test can act at that step.
class StatusLines {
public:
    StatusLines() = default;
    StatusLines(const StatusLines&) = delete;
    StatusLines& operator=(const StatusLines&) = delete;

    bool Holds(const std::string& line) const
    {
        return std::find(lines.begin(), lines.end(), line) != lines.end();
    }
    bool PaneShowed(const std::string& text) const
    {
        return std::find(pane.begin(), pane.end(), text) != pane.end();
    }
    void clear()
    {
        lines.clear();
        pane.clear();
    }

private:
    ProgressLog::Recorder m_recorder;

public:
    std::vector<std::string>& lines = m_recorder.statusLines;
    std::vector<std::string>& pane = m_recorder.paneTexts;
    std::function<void(const std::string&)>& onLine = m_recorder.onStatusLine;
};

// The older name of the same recorder, kept for the tests that use it.
using StatusWindowLines = StatusLines;
