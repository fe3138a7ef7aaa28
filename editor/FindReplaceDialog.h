#pragma once

#include <QDialog>

#include "editor/FindOptions.h"

class QCheckBox;
class QLineEdit;
class QPushButton;
class QRadioButton;

// The modeless Find or Replace dialog of an editor window. It only gathers what to search
// for; the window does the searching when a button asks for it.
class FindReplaceDialog : public QDialog {
    Q_OBJECT
public:
    FindReplaceDialog(bool findOnly, QWidget* parent);

    bool IsFindOnly() const { return m_findOnly; }
    void SetOptions(const FindOptions& options);
    FindOptions Options() const;

signals:
    void findNext();
    void replaceCurrent();
    void replaceAll();

private:
    QPushButton* AddButton(const QString& text, const char* objectName);
    void UpdateButtons();

    bool m_findOnly;
    QLineEdit* m_findWhat = nullptr;
    QLineEdit* m_replaceWith = nullptr;
    QCheckBox* m_wholeWord = nullptr;
    QCheckBox* m_matchCase = nullptr;
    QRadioButton* m_up = nullptr;
    QRadioButton* m_down = nullptr;
    QList<QPushButton*> m_needText;
};
