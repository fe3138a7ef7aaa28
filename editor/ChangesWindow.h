#pragma once

#include <QDialog>
#include <string>
#include <string_view>

#include "text/Utf8.h"

class QLabel;
class QsciScintilla;

// A read-only window with the line diff between two texts of an editor window: each row with
// the line's number before and now, removed lines marked "-" and added ones "+" in their
// colours, and a summary above. It stays open beside the editor and goes when closed.
class ChangesWindow : public QDialog {
    Q_OBJECT
public:
    // Opens the window over the diff of before and now, with this caption; the lines show as
    // the editor window shows them (in UTF-8, valid sequences as their characters).
    static ChangesWindow* Show(std::string_view before, std::string_view now,
        const std::string& caption, QWidget* parent, TextEncoding encoding = TextEncoding::Latin1);

    std::string SummaryText() const;
    // The rows as shown, one text per row.
    std::string RowsText() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    ChangesWindow(std::string_view before, std::string_view now, const std::string& caption,
        QWidget* parent, TextEncoding encoding);

    QLabel* m_summary;
    QsciScintilla* m_rows;
};
