#pragma once

#include <QDialog>

class QLineEdit;

// The "Goto Line" dialog: asks for a line number, 0 to 999,999. A field that holds anything
// else is refused with a message and the dialog stays open.
class GoToLineDialog : public QDialog {
    Q_OBJECT
public:
    explicit GoToLineDialog(QWidget* parent = nullptr);

    // The number shown when the dialog opens and, after OK, the number typed.
    int m_nLine = 0;

    void accept() override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    QLineEdit* m_field;
};
