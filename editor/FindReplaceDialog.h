#pragma once

#include <QDialog>

#include "editor/FindOptions.h"
#include "text/Utf8.h"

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
    // The texts as bytes of the window's encoding: "é" is E9 in Latin-1, C3 A9 in UTF-8.
    void SetOptions(const FindOptions& options, TextEncoding encoding = TextEncoding::Latin1);
    FindOptions Options() const;

signals:
    void findNext();
    void replaceCurrent();
    void replaceAll();

private:
    QPushButton* AddButton(const QString& text, const char* objectName);
    void UpdateButtons();

    bool m_findOnly;
    TextEncoding m_encoding = TextEncoding::Latin1;
    QLineEdit* m_findWhat = nullptr;
    QLineEdit* m_replaceWith = nullptr;
    QCheckBox* m_wholeWord = nullptr;
    QCheckBox* m_matchCase = nullptr;
    QRadioButton* m_up = nullptr;
    QRadioButton* m_down = nullptr;
    QList<QPushButton*> m_needText;
};
