/*
 * Asks for a line number and keeps it in m_nLine, which serves as both input and result. Showing
 * the dialog fills the field from it, and OK writes it back only after ReadLineNumber has accepted
 * the text. Cancel goes straight to reject and leaves the number as it was.
 */
#include "editor/GoToLineDialog.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/LineNumberField.h"
#include "ui/FieldNames.h"
#include "ui/Icons.h"
#include "ui/Latin1Text.h"
#include "ui/MessageBox.h"

GoToLineDialog::GoToLineDialog(QWidget* parent)
    : QDialog(parent)
    , m_field(new QLineEdit(this))
{
    setWindowTitle(QStringLiteral("Goto Line"));
    setObjectName(QStringLiteral("gotoLineDialog"));
    setAccessibleName(windowTitle());
    setWindowIcon(AppIcon());

    auto* label = new QLabel(QStringLiteral("&Go To Which Line ?"), this);
    label->setObjectName(QStringLiteral("lineNumberLabel"));
    m_field->setObjectName(QStringLiteral("lineNumberEdit"));
    NameByLabel(*label, *m_field);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Ok)->setObjectName(QStringLiteral("okButton"));
    buttons->button(QDialogButtonBox::Ok)->setText(QStringLiteral("&OK"));
    buttons->button(QDialogButtonBox::Ok)->setAccessibleName(QStringLiteral("OK"));
    buttons->button(QDialogButtonBox::Cancel)->setObjectName(QStringLiteral("cancelButton"));
    buttons->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("&Cancel"));
    buttons->button(QDialogButtonBox::Cancel)->setAccessibleName(QStringLiteral("Cancel"));
    // Goes to this class's accept, so that OK checks the field before the dialog can close.
    connect(buttons, &QDialogButtonBox::accepted, this, &GoToLineDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(label);
    layout->addWidget(m_field);
    layout->addWidget(buttons);
}

void GoToLineDialog::showEvent(QShowEvent* event)
{
    // Filled at show time and not in the constructor, so a number the caller sets in between is
    // the one shown.
    m_field->setText(QString::number(m_nLine));
    m_field->selectAll();
    m_field->setFocus();
    QDialog::showEvent(event);
}

void GoToLineDialog::accept()
{
    const LineNumberEntry entry = ReadLineNumber(Latin1Bytes(m_field->text()));
    if (!entry.accepted) {
        MessageBox(entry.refusal, MsgButtons::Ok, MsgIcon::Exclamation);
        // Back to the field, its text selected for typing over.
        m_field->setFocus();
        m_field->selectAll();
        // Returning without QDialog::accept keeps the dialog open and m_nLine unchanged.
        return;
    }
    // Stored before the base call, which ends the dialog, so the number is in place when the
    // caller learns of the OK.
    m_nLine = entry.number;
    QDialog::accept();
}
