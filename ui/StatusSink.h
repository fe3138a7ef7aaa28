#pragma once

#include <string>

// Where a window and the commands under it report to the status bar. The main window is the
// one in the program; it is handed down to each document window and what works in it, so no
// part below the main window needs to know it. A window made without one (in a test, or before
// the main window exists) reports to NoStatusSink().
class StatusSink {
public:
    virtual ~StatusSink() = default;
    // The message pane: its text set at once and drawn with the next frame, so that texts
    // coming faster than frames cost one paint.
    virtual void ShowStatusText(const std::string& text) = 0;
    // The position pane: "Ln %ld,Col %d", or "Lns %ld, %dk" when column is -1.
    virtual void ShowPositionText(long line, int column, int size) = 0;
    // The last pane: the active window's host record format ("FB 80"), or nothing.
    virtual void ShowRecordFormatText(const std::string& text) = 0;
    // The encoding pane: how the active window shows its bytes ("Latin-1", "UTF-8"), or
    // nothing. A sink without that pane shows nothing.
    virtual void ShowEncodingText(const std::string& text) { (void)text; }
};

// A sink that shows nothing (texts still reach ProgressLog's recorders).
StatusSink& NoStatusSink();
