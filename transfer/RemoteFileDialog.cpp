#include "transfer/RemoteFileDialog.h"

#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTextEdit>
#include <initializer_list>
#include <optional>
#include <sodium.h>
#include <utility>

#include "core/History.h"
#include "core/RemoteName.h"
#include "core/TemplateExpansion.h"
#include "settings/WipeSecret.h"
#include "transfer/RemoteFileHelpDialog.h"
#include "transfer/UnsendableText.h"
#include "ui/DialogUnits.h"
#include "ui/FieldNames.h"
#include "ui/Icons.h"
#include "ui/Latin1Text.h"

namespace {

void Place(QWidget* control, int x, int y, int width, int height)
{
    const QWidget* dialog = control->window();
    control->setGeometry(DialogUnits::ToPixelsX(dialog, x), DialogUnits::ToPixelsY(dialog, y),
        DialogUnits::ToPixelsX(dialog, width), DialogUnits::ToPixelsY(dialog, height));
}

// A combo box keeps the height its style wants; how far its list drops is set by the number of
// entries it shows.
void PlaceBox(QComboBox* box, int x, int y, int width)
{
    const QWidget* dialog = box->window();
    box->setGeometry(DialogUnits::ToPixelsX(dialog, x), DialogUnits::ToPixelsY(dialog, y),
        DialogUnits::ToPixelsX(dialog, width), box->sizeHint().height());
}

// The label names its field: its letter moves the focus there and a screen reader says it.
void AddStatic(
    QWidget* dialog, const char* objectName, const QString& text, QWidget* buddy, int x, int y)
{
    auto* label = new QLabel(text, dialog);
    label->setObjectName(QString::fromLatin1(objectName));
    NameByLabel(*label, *buddy);
    label->move(DialogUnits::ToPixelsX(dialog, x), DialogUnits::ToPixelsY(dialog, y));
    label->resize(label->sizeHint());
}

QComboBox* NewBox(QWidget* dialog, const char* objectName, int listItems)
{
    AnnounceComboBoxesByName();
    auto* box = new QComboBox(dialog);
    box->setObjectName(QString::fromLatin1(objectName));
    box->setEditable(true);
    // The box never adds what is typed to its list, and never completes it either: the value
    // is passed on exactly as typed.
    box->setInsertPolicy(QComboBox::NoInsert);
    box->setCompleter(nullptr);
    box->setMaxVisibleItems(listItems);
    return box;
}

QLineEdit* NewEdit(QWidget* dialog, const char* objectName)
{
    auto* edit = new QLineEdit(dialog);
    edit->setObjectName(QString::fromLatin1(objectName));
    return edit;
}

QPushButton* NewButton(QWidget* dialog, const char* objectName, const QString& text)
{
    auto* button = new QPushButton(text, dialog);
    button->setObjectName(QString::fromLatin1(objectName));
    NameByOwnText(*button, text);
    // No button is ever the default one, so Enter cannot press any of them.
    button->setAutoDefault(false);
    button->setDefault(false);
    return button;
}

// The list keeps itself in alphabetical order, ignoring letter case; a new entry goes after
// those equal to it.
int InsertSorted(QComboBox* box, const QString& text)
{
    int index = 0;
    while (index < box->count() && box->itemText(index).compare(text, Qt::CaseInsensitive) <= 0)
        ++index;
    box->insertItem(index, text);
    return index;
}

// Selects the entry whose whole text matches the value, ignoring letter case, or adds the value
// to the box's list (never to the history) and selects it.
void SelectOrAdd(QComboBox* box, const QString& value)
{
    int index = box->findText(value, Qt::MatchFixedString);
    if (index < 0)
        index = InsertSorted(box, value);
    box->setCurrentIndex(index);
    box->setEditText(box->itemText(index));
}

void Fill(QComboBox* box, const HistoryList& history)
{
    box->clear();
    for (const std::string& entry : history)
        InsertSorted(box, Latin1Text(entry));
}

// A selected entry shows its own text in the edit field and typing deselects it, so the edit
// text is the selected entry's text, or else what was typed.
std::string BoxValue(const QComboBox* box)
{
    return Latin1Bytes(box->currentText());
}

// The first character beyond Latin-1 in a text and its place (from 1), or none. Such a
// character has no byte of its own and would reach the server as another one.
std::optional<std::pair<char32_t, std::size_t>> FindBeyondLatin1(const QString& text)
{
    std::size_t position = 0;
    for (const char32_t character : text.toUcs4()) {
        ++position;
        if (character > 0xFF)
            return std::pair { character, position };
    }
    return std::nullopt;
}

bool IsEnterKey(const QEvent* event)
{
    if (event->type() != QEvent::KeyPress)
        return false;
    const int key = static_cast<const QKeyEvent*>(event)->key();
    return key == Qt::Key_Return || key == Qt::Key_Enter;
}
// The typed password's bytes into `into`, leaving no copy behind on the heap on the way (a
// character beyond Latin-1 becomes '?', as for every field).
void TakeTypedPassword(const QLineEdit& field, std::string& into)
{
    QByteArray typed = field.text().toLatin1(); // a buffer of its own, shared with no one
    WipeSecret(into);
    into.reserve(static_cast<std::size_t>(typed.size()));
    into.assign(typed.constData(), static_cast<std::size_t>(typed.size()));
    sodium_memzero(typed.data(), static_cast<std::size_t>(typed.size()));
}
} // namespace

RemoteFileDialog::RemoteFileDialog(QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("remoteFileSpecDialog"));
    setWindowTitle(QStringLiteral("Remote File Specification"));
    setAccessibleName(windowTitle());
    setModal(true);
    CreateControls();
    SetTabOrder();
    for (QWidget* control :
        std::initializer_list<QWidget*> { m_machineBox, m_userEdit, m_passwordEdit, m_fileNameBox,
            m_templateBox, m_okButton, m_helpButton, m_cancelButton, m_directionLabel,
            m_machineBox->lineEdit(), m_fileNameBox->lineEdit(), m_templateBox->lineEdit() })
        control->installEventFilter(this);
    setFixedSize(DialogUnits::ToPixels(this, 189, 142));
}

RemoteFileDialog::~RemoteFileDialog()
{
    WipeSecret(m_strPassword);
}

void RemoteFileDialog::CreateControls()
{
    m_machineBox = NewBox(this, "machineBox", 6);
    PlaceBox(m_machineBox, 39, 7, 114);
    m_userEdit = NewEdit(this, "userIdEdit");
    Place(m_userEdit, 40, 30, 55, 14);
    m_passwordEdit = NewEdit(this, "passwordEdit");
    m_passwordEdit->setEchoMode(QLineEdit::Password);
    Place(m_passwordEdit, 40, 53, 55, 14);
    m_fileNameBox = NewBox(this, "fileNameBox", 11);
    PlaceBox(m_fileNameBox, 40, 76, 143);
    m_templateBox = NewBox(this, "templateBox", 8);
    PlaceBox(m_templateBox, 40, 99, 143);

    m_okButton = NewButton(this, "okButton", QStringLiteral("&OK"));
    Place(m_okButton, 7, 121, 50, 14);
    m_helpButton = NewButton(this, "helpButton", QStringLiteral("&Help"));
    Place(m_helpButton, 115, 53, 50, 14);
    m_cancelButton = NewButton(this, "cancelButton", QStringLiteral("&Cancel"));
    Place(m_cancelButton, 132, 121, 50, 14);
    connect(m_okButton, &QPushButton::clicked, this, &RemoteFileDialog::OnOK);
    connect(m_helpButton, &QPushButton::clicked, this, &RemoteFileDialog::OnHelp);
    connect(m_cancelButton, &QPushButton::clicked, this, &QDialog::reject);

    m_directionLabel = new QTextEdit(this);
    m_directionLabel->setObjectName(QStringLiteral("directionLabel"));
    m_directionLabel->setAccessibleName(QStringLiteral("Direction"));
    m_directionLabel->setReadOnly(true);
    m_directionLabel->setFocusPolicy(Qt::NoFocus);
    m_directionLabel->setFrameShape(QFrame::NoFrame);
    m_directionLabel->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_directionLabel->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_directionLabel->document()->setDefaultTextOption(QTextOption(Qt::AlignHCenter));
    QPalette transparent = m_directionLabel->palette();
    transparent.setColor(QPalette::Base, Qt::transparent);
    m_directionLabel->setPalette(transparent);
    m_directionLabel->viewport()->setAutoFillBackground(false);
    Place(m_directionLabel, 115, 30, 50, 17);

    AddStatic(this, "machineLabel", QStringLiteral("&Machine"), m_machineBox, 5, 10);
    AddStatic(this, "userIdLabel", QStringLiteral("&User ID"), m_userEdit, 5, 33);
    AddStatic(this, "passwordLabel", QStringLiteral("&Password"), m_passwordEdit, 5, 56);
    AddStatic(this, "fileNameLabel", QStringLiteral("&File Name"), m_fileNameBox, 5, 79);
    AddStatic(this, "templateLabel", QStringLiteral("&Template"), m_templateBox, 5, 102);
    auto* icon = new QLabel(this);
    icon->setObjectName(QStringLiteral("appIcon"));
    icon->setAccessibleName(QStringLiteral("Quillet"));
    Place(icon, 161, 7, 20, 20);
    icon->setPixmap(AppIcon().pixmap(icon->size()));
}

void RemoteFileDialog::SetTabOrder()
{
    setTabOrder(m_machineBox, m_userEdit);
    setTabOrder(m_userEdit, m_passwordEdit);
    setTabOrder(m_passwordEdit, m_fileNameBox);
    setTabOrder(m_fileNameBox, m_templateBox);
    setTabOrder(m_templateBox, m_okButton);
    setTabOrder(m_okButton, m_helpButton);
    setTabOrder(m_helpButton, m_cancelButton);
}

int RemoteFileDialog::DoModal(AppSettingsRecord& settings, StatusSink& status)
{
    m_settings = &settings;
    m_status = &status;
    OnInitDialog();
    const int result = exec();
    m_settings = nullptr;
    m_status = nullptr;
    return result;
}

void RemoteFileDialog::OnInitDialog()
{
    m_userEdit->setText(Latin1Text(m_strUser));
    m_passwordEdit->setText(Latin1Text(m_strPassword));
    QString direction = Latin1Text(m_strDirection);
    direction.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    m_directionLabel->setPlainText(direction);

    Fill(m_machineBox, m_settings->MachineHistory);
    Fill(m_fileNameBox, m_settings->FileNameHistory);
    Fill(m_templateBox, m_settings->TemplateHistory);
    SelectOrAdd(m_machineBox, Latin1Text(m_strMachine));
    SelectOrAdd(m_fileNameBox, Latin1Text(m_strFileName));
    // The template given is carried but never offered again: the box always starts at "#".
    SelectOrAdd(m_templateBox, QStringLiteral("#"));
    m_machineBox->setFocus();
}

void RemoteFileDialog::OnOK()
{
    // Nothing is recorded or taken while a field holds what cannot be sent as typed; the
    // dialog stays open so the user can mend it.
    if (!AllFieldsLatin1())
        return;
    const std::string machine = BoxValue(m_machineBox);
    std::string fileName = BoxValue(m_fileNameBox);
    const std::string templ = BoxValue(m_templateBox);
    if (m_settings) {
        AddToHistory(m_settings->MachineHistory, machine);
        AddToHistory(m_settings->FileNameHistory, fileName);
        AddToHistory(m_settings->TemplateHistory, templ);
    }
    if (std::optional<std::string> expanded = ExpandTemplate(fileName, templ)) {
        fileName = *expanded;
        if (m_settings)
            AddToHistory(m_settings->FileNameHistory, fileName);
    }
    m_strMachine = machine;
    m_strFileName = fileName;
    m_strTemplate = templ;
    m_strUser = Latin1Bytes(m_userEdit->text());
    TakeTypedPassword(*m_passwordEdit, m_strPassword);
    accept();
}

bool RemoteFileDialog::AllFieldsLatin1()
{
    // In tab order, so the first field the user meets is the one named.
    const std::pair<RemoteField, QWidget*> fields[] = {
        { RemoteField::Machine, m_machineBox },
        { RemoteField::UserId, m_userEdit },
        { RemoteField::Password, m_passwordEdit },
        { RemoteField::FileName, m_fileNameBox },
        { RemoteField::Template, m_templateBox },
    };
    for (const auto& [field, control] : fields) {
        const QString text = control == m_userEdit || control == m_passwordEdit
            ? static_cast<QLineEdit*>(control)->text()
            : static_cast<QComboBox*>(control)->currentText();
        if (const auto found = FindBeyondLatin1(text)) {
            ReportUnsendable(*m_status, BeyondLatin1Message(field, found->first, found->second));
            control->setFocus();
            return false;
        }
    }
    return true;
}

void RemoteFileDialog::OnHelp()
{
    RemoteFileHelpDialog help(this);
    help.exec();
}

// Enter never accepts the dialog, whichever control has the focus; only OK does.
bool RemoteFileDialog::eventFilter(QObject* watched, QEvent* event)
{
    if (IsEnterKey(event))
        return true;
    return QDialog::eventFilter(watched, event);
}

void RemoteFileDialog::keyPressEvent(QKeyEvent* event)
{
    if (IsEnterKey(event)) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}
