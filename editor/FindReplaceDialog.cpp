/*
 * Builds one dialog in two shapes, fixed at construction: Find gets the direction radios, Replace
 * gets the replacement field and two more action buttons. The pointers of the controls a shape
 * lacks stay null, and SetOptions and Options test them before use. Options enter and leave as
 * bytes, converted to and from the shown text by the encoding that SetOptions last stored. The
 * action buttons only emit signals, and they are disabled while the search field is empty.
 */
#include "editor/FindReplaceDialog.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "ui/FieldNames.h"
#include "ui/Latin1Text.h"

namespace {
QLineEdit* NewEdit(const char* objectName, QWidget* parent)
{
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(QString::fromLatin1(objectName));
    return edit;
}

// A form row whose label names its field, for the Alt letter and for screen readers.
void AddNamedRow(QFormLayout& fields, const QString& text, QLineEdit* field, const char* labelName)
{
    fields.addRow(text, field);
    // The layout made this label itself from the row's text, so it has to be fetched back before
    // it can be given a name.
    auto* label = qobject_cast<QLabel*>(fields.labelForField(field));
    label->setObjectName(QString::fromLatin1(labelName));
    NameByLabel(*label, *field);
}
} // namespace

FindReplaceDialog::FindReplaceDialog(bool findOnly, QWidget* parent)
    : QDialog(parent)
    , m_findOnly(findOnly)
{
    const QString title = findOnly ? QStringLiteral("Find") : QStringLiteral("Replace");
    setWindowTitle(title);
    setObjectName(findOnly ? QStringLiteral("findDialog") : QStringLiteral("replaceDialog"));
    setAccessibleName(title);
    setModal(false);

    auto* fields = new QFormLayout;
    m_findWhat = NewEdit("findWhatEdit", this);
    AddNamedRow(*fields, QStringLiteral("Fi&nd what:"), m_findWhat, "findWhatLabel");
    if (!findOnly) {
        m_replaceWith = NewEdit("replaceWithEdit", this);
        AddNamedRow(*fields, QStringLiteral("Re&place with:"), m_replaceWith, "replaceWithLabel");
    }
    m_wholeWord = new QCheckBox(QStringLiteral("Match &whole word only"), this);
    m_wholeWord->setObjectName(QStringLiteral("wholeWordCheck"));
    m_matchCase = new QCheckBox(QStringLiteral("Match &case"), this);
    m_matchCase->setObjectName(QStringLiteral("matchCaseCheck"));
    NameByOwnText(*m_wholeWord, m_wholeWord->text());
    NameByOwnText(*m_matchCase, m_matchCase->text());

    auto* left = new QVBoxLayout;
    left->addLayout(fields);
    auto* options = new QHBoxLayout;
    auto* checks = new QVBoxLayout;
    checks->addWidget(m_wholeWord);
    checks->addWidget(m_matchCase);
    options->addLayout(checks);
    if (findOnly) {
        auto* direction = new QGroupBox(QStringLiteral("Direction"), this);
        direction->setObjectName(QStringLiteral("directionGroup"));
        // Both radios are children of the group box, and Qt keeps radio buttons with the same
        // parent exclusive, so checking one clears the other.
        m_up = new QRadioButton(QStringLiteral("&Up"), direction);
        m_up->setObjectName(QStringLiteral("upRadio"));
        m_down = new QRadioButton(QStringLiteral("&Down"), direction);
        m_down->setObjectName(QStringLiteral("downRadio"));
        // Matches the default of FindOptions, so a dialog that was never given options also
        // searches down.
        m_down->setChecked(true);
        direction->setAccessibleName(QStringLiteral("Direction"));
        NameByOwnText(*m_up, m_up->text());
        NameByOwnText(*m_down, m_down->text());
        auto* directions = new QHBoxLayout(direction);
        directions->addWidget(m_up);
        directions->addWidget(m_down);
        options->addWidget(direction);
    }
    left->addLayout(options);

    auto* buttons = new QVBoxLayout;
    QPushButton* next = AddButton(QStringLiteral("&Find Next"), "findNextButton");
    // Enter in a text field presses this button.
    next->setDefault(true);
    connect(next, &QPushButton::clicked, this, &FindReplaceDialog::findNext);
    buttons->addWidget(next);
    if (!findOnly) {
        QPushButton* replace = AddButton(QStringLiteral("&Replace"), "replaceButton");
        connect(replace, &QPushButton::clicked, this, &FindReplaceDialog::replaceCurrent);
        QPushButton* all = AddButton(QStringLiteral("Replace &All"), "replaceAllButton");
        connect(all, &QPushButton::clicked, this, &FindReplaceDialog::replaceAll);
        buttons->addWidget(replace);
        buttons->addWidget(all);
    }
    // "C" is Match case's.
    auto* cancel = new QPushButton(QStringLiteral("Canc&el"), this);
    // Made without AddButton, so it is not in m_needText and stays enabled when the search field
    // is empty.
    cancel->setObjectName(QStringLiteral("cancelButton"));
    NameByOwnText(*cancel, cancel->text());
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    buttons->addWidget(cancel);
    buttons->addStretch();

    auto* layout = new QHBoxLayout(this);
    layout->addLayout(left, 1);
    layout->addLayout(buttons);

    // An empty new field emits no textChanged, so the first state of the buttons needs the direct
    // call that follows.
    connect(m_findWhat, &QLineEdit::textChanged, this, &FindReplaceDialog::UpdateButtons);
    UpdateButtons();
}

QPushButton* FindReplaceDialog::AddButton(const QString& text, const char* objectName)
{
    auto* button = new QPushButton(text, this);
    button->setObjectName(QString::fromLatin1(objectName));
    NameByOwnText(*button, text);
    // Joining this list is what makes UpdateButtons switch the button on and off with the search
    // text.
    m_needText << button;
    return button;
}

void FindReplaceDialog::UpdateButtons()
{
    for (QPushButton* button : m_needText)
        button->setEnabled(!m_findWhat->text().isEmpty());
}

void FindReplaceDialog::SetOptions(const FindOptions& options, TextEncoding encoding)
{
    // Kept for Options, which must turn the fields back into bytes by the same encoding that was
    // used to show them.
    m_encoding = encoding;
    // A changed text emits textChanged, so the buttons follow without a call to UpdateButtons
    // here.
    m_findWhat->setText(ShownText(options.findWhat, encoding));
    m_findWhat->selectAll();
    if (m_replaceWith)
        m_replaceWith->setText(ShownText(options.replaceWith, encoding));
    m_wholeWord->setChecked(options.wholeWord);
    m_matchCase->setChecked(options.matchCase);
    // Only Find has radios. Checking the wanted one is enough, as the other clears itself.
    if (m_up)
        (options.down ? m_down : m_up)->setChecked(true);
}

FindOptions FindReplaceDialog::Options() const
{
    FindOptions options;
    options.findWhat = BytesOfText(m_findWhat->text(), m_encoding);
    // Find has no replacement field, so it hands on the replacement of the shared last search
    // instead of an empty one.
    options.replaceWith
        = m_replaceWith ? BytesOfText(m_replaceWith->text(), m_encoding) : LastFind().replaceWith;
    options.wholeWord = m_wholeWord->isChecked();
    options.matchCase = m_matchCase->isChecked();
    // Replace has no direction radios and reports down. Options set with down = false therefore
    // come back from a Replace dialog with down = true.
    options.down = m_down ? m_down->isChecked() : true;
    return options;
}
