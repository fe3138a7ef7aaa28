#pragma once

#include <QDialog>
#include <string>

class HtmlView;
class QLabel;
class QLineEdit;

// A job's output, read-only: one spool file or all of them, titled by the job and the DD name
// ("Quillet - JOE1 JOB01234 - JESMSGLG"), with Find and Print. It stays open beside the others
// and goes when closed.
class JobOutputWindow : public QDialog {
    Q_OBJECT
public:
    static JobOutputWindow* Show(
        const std::string& title, const std::string& output, QWidget* parent);

    std::string Text() const;
    // Finds the next place of the text from the caret, wrapping to the top; false (and the
    // note under the text says so) when the output does not hold it.
    bool FindNext(const QString& text);
    HtmlView& View() const { return *m_view; }

private:
    JobOutputWindow(const std::string& title, const std::string& output, QWidget* parent);

    HtmlView* m_view;
    QLineEdit* m_find;
    QLabel* m_note;
};
