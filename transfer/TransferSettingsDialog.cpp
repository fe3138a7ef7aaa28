/*
 * Lets the user edit the transfer settings in a modal dialog that works on its own copy of the
 * values. EditTransferSettings copies the settings record into the dialog's members, and showing
 * the dialog moves them into the controls. OK moves the controls back into the members and checks
 * them, and an accepted dialog is copied back into the record, so Cancel leaves the record as it
 * was. The members must be filled before the dialog is shown.
 */
#include "transfer/TransferSettingsDialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFileDialog>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "core/HostCodePage.h"
#include "settings/AppSettings.h"
#include "text/Format.h"
#include "text/VisibleControlBytes.h"
#include "ui/EnterOnButtons.h"
#include "ui/FieldNames.h"
#include "ui/Icons.h"
#include "ui/Latin1Text.h"
#include "ui/MessageBox.h"
#include "ui/RadioGroupFocus.h"
#include "ui/SettingFields.h"

namespace {
QPushButton* NewPushButton(const char* name, const char* text, QWidget* parent)
{
    auto* button = new QPushButton(QString::fromLatin1(text), parent);
    button->setObjectName(QString::fromLatin1(name));
    NameByOwnText(*button, button->text());
    // None is the default button: Enter in the field must not close the dialog.
    button->setAutoDefault(false);
    // Clearing this flag alone would not do: QDialog can make an auto-default button the default
    // by itself, which the call before this one prevents.
    button->setDefault(false);
    return button;
}

// The parent matters: Qt makes radio buttons with the same parent exclude each other, so each set
// of choices passes its own group box.
QRadioButton* NewRadio(const char* name, const char* text, const char* tip, QWidget* parent)
{
    auto* radio = new QRadioButton(QString::fromLatin1(text), parent);
    radio->setObjectName(QString::fromLatin1(name));
    NameByOwnText(*radio, radio->text());
    radio->setToolTip(QString::fromLatin1(tip));
    return radio;
}

// A value out of range shows the first choice, or with `noneWhenOutOfRange` no choice at all,
// and then stays as it was until the user makes one.
template <std::size_t N>
void Exchange(QRadioButton* (&radios)[N], int& value, bool save, bool noneWhenOutOfRange = false)
{
    if (!save) {
        const bool inRange = value >= 0 && static_cast<std::size_t>(value) < N;
        if (!inRange && noneWhenOutOfRange)
            return;
        // With three buttons a value of 7 checks the first one, and a later save then stores 0 in
        // its place.
        radios[inRange ? value : 0]->setChecked(true);
        return;
    }
    // When no button is checked the loop assigns nothing, so a value of 5 that was shown as no
    // choice between two buttons is still 5 after the save.
    for (std::size_t i = 0; i < N; ++i)
        if (radios[i]->isChecked())
            value = static_cast<int>(i);
}

// A regular file this process can read.
bool IsReadableFile(const std::string& path)
{
    // stat follows links, so a link to a regular file passes, while a directory is refused even
    // when it can be read.
    struct stat status { };
    return ::stat(path.c_str(), &status) == 0 && S_ISREG(status.st_mode)
        && ::access(path.c_str(), R_OK) == 0;
}
} // namespace

TransferSettingsDialog::TransferSettingsDialog(QWidget* parent)
    : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Transfer Settings"));
    setObjectName(QStringLiteral("transferSettingsDialog"));
    setAccessibleName(windowTitle());
    setWindowIcon(AppIcon());
    CreateControls();
}

void TransferSettingsDialog::CreateControls()
{
    auto* dataGroup = new QGroupBox(QStringLiteral("Data Connection"), this);
    dataGroup->setObjectName(QStringLiteral("dataConnectionGroup"));
    // Each button's index is the number stored for it, since Exchange turns one into the other:
    // reordering the array would change the meaning of settings already kept.
    m_dataModes[0] = NewRadio(
        "activeRadio", "&Active", "The host connects back to this machine (PORT/EPRT).", dataGroup);
    m_dataModes[1] = NewRadio("passiveRadio", "&Passive",
        "This machine connects to the host (EPSV, then PASV): for NAT and firewalls.", dataGroup);
    m_dataModes[2] = NewRadio("activeThenPassiveRadio", "Active, &then passive",
        "Active; once more in passive mode when the host refuses the active connection or "
        "never makes it.",
        dataGroup);
    auto* dataLayout = new QVBoxLayout(dataGroup);
    for (QRadioButton* radio : m_dataModes)
        dataLayout->addWidget(radio);

    auto* securityGroup = new QGroupBox(QStringLiteral("Security"), this);
    securityGroup->setObjectName(QStringLiteral("securityGroup"));
    // Here too the index is the stored number. FtpSecurity::Damaged has no button, as it stands
    // for the numbers other than these two.
    m_securities[0] = NewRadio("noSecurityRadio", "&None", "Plain FTP.", securityGroup);
    m_securities[1] = NewRadio("requireTlsRadio", "&Require TLS",
        "AUTH TLS before the login and protected data connections; a host without TLS, or "
        "whose certificate fails verification, is refused.",
        securityGroup);
    auto* caLabel = new QLabel(
        QStringLiteral("CA certificate &file (empty: the system's trust store):"), securityGroup);
    caLabel->setObjectName(QStringLiteral("caFileLabel"));
    m_caFile = new QLineEdit(securityGroup);
    m_caFile->setObjectName(QStringLiteral("caFileEdit"));
    NameByLabel(*caLabel, *m_caFile);
    QPushButton* browse = NewPushButton("caFileBrowseButton", "&Browse...", securityGroup);
    connect(browse, &QPushButton::clicked, this, &TransferSettingsDialog::OnBrowse);
    auto* caRow = new QHBoxLayout;
    caRow->addWidget(m_caFile);
    caRow->addWidget(browse);
    auto* securityLayout = new QVBoxLayout(securityGroup);
    for (QRadioButton* radio : m_securities)
        securityLayout->addWidget(radio);
    securityLayout->addWidget(caLabel);
    securityLayout->addLayout(caRow);
    TabToCheckedButton({ std::begin(m_dataModes), std::end(m_dataModes) });
    TabToCheckedButton({ std::begin(m_securities), std::end(m_securities) });

    m_checkRemoteChange
        = new QCheckBox(QStringLiteral("Check for Remote Changes Before &Send"), this);
    m_checkRemoteChange->setObjectName(QStringLiteral("checkRemoteChangeCheck"));
    NameByOwnText(*m_checkRemoteChange, m_checkRemoteChange->text());
    m_checkRemoteChange->setToolTip(
        QStringLiteral("Before sending over a file this window received or sent, fetch it and "
                       "ask when it changed on the host meanwhile."));

    auto* codePageLabel
        = new QLabel(QStringLiteral("&Host code page (empty: the host's default):"), this);
    codePageLabel->setObjectName(QStringLiteral("hostCodePageLabel"));
    m_hostCodePage = new QComboBox(this);
    m_hostCodePage->setObjectName(QStringLiteral("hostCodePageCombo"));
    m_hostCodePage->setEditable(true);
    m_hostCodePage->setInsertPolicy(QComboBox::NoInsert);
    // Each choice shows its countries; what is kept is the name before them.
    for (const HostCodePageChoice& choice : CommonHostCodePages())
        m_hostCodePage->addItem(QString::fromLatin1(choice.name) + QStringLiteral(" (")
            + QString::fromLatin1(choice.description) + QStringLiteral(")"));
    m_hostCodePage->setToolTip(
        QStringLiteral("The code page the z/OS host keeps its files in: its FTP server converts "
                       "from it to Latin-1 or UTF-8 (SITE SBDATACONN, MBDATACONN). Leave it "
                       "empty for a Unix host or the host's default conversion."));
    NameByLabel(*codePageLabel, *m_hostCodePage);

    QPushButton* ok = NewPushButton("okButton", "&OK", this);
    QPushButton* cancel = NewPushButton("cancelButton", "&Cancel", this);
    connect(ok, &QPushButton::clicked, this, &TransferSettingsDialog::OnOK);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(ok);
    buttons->addStretch();
    buttons->addWidget(cancel);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(dataGroup);
    layout->addWidget(securityGroup);
    layout->addWidget(m_checkRemoteChange);
    layout->addWidget(codePageLabel);
    layout->addWidget(m_hostCodePage);
    layout->addStretch();
    layout->addLayout(buttons);
}

// Moves the values from the controls to the members when save is true, and the other way when it
// is false. Saving checks nothing, so OnOK tests the members afterwards.
void TransferSettingsDialog::DoDataExchange(bool save)
{
    Exchange(m_dataModes, m_nDataMode, save);
    // A damaged Security value is not shown as None: OK would make it plain FTP unasked.
    Exchange(m_securities, m_nSecurity, save, true);
    if (save) {
        m_strCaFile = Latin1Bytes(m_caFile->text());
        m_bCheckRemoteChange = m_checkRemoteChange->isChecked();
        // A chosen entry's name, without the countries after it.
        const QString typed = m_hostCodePage->currentText().trimmed();
        // Text such as "IBM-273 (Germany)" is cut at its first space and gives IBM-273. The trim
        // before it matters: with a leading space the first section would be empty. An empty field
        // gives an empty name.
        m_strHostCodePage = Latin1Bytes(typed.section(QLatin1Char(' '), 0, 0));
    } else {
        m_caFile->setText(Latin1Text(m_strCaFile));
        m_checkRemoteChange->setChecked(m_bCheckRemoteChange);
        // Qt selects the first entry when the list is filled, so the text is set even when the
        // name is empty; otherwise the field would show a code page that nobody chose.
        m_hostCodePage->setEditText(Latin1Text(m_strHostCodePage));
    }
}

// The controls are filled on showing and not in the constructor, because EditTransferSettings sets
// the members after construction.
void TransferSettingsDialog::showEvent(QShowEvent* event)
{
    DoDataExchange(false);
    QDialog::showEvent(event);
}

void TransferSettingsDialog::keyPressEvent(QKeyEvent* event)
{
    if (!TakeEnterOnButtons(*this, event))
        QDialog::keyPressEvent(event);
}

void TransferSettingsDialog::OnBrowse()
{
    const QString chosen = QFileDialog::getOpenFileName(this, QStringLiteral("CA Certificate File"),
        m_caFile->text(), QStringLiteral("Certificates (*.pem *.crt);;All Files (*)"));
    // The file dialog returns an empty string when it is cancelled, and the path already in the
    // field is then kept.
    if (!chosen.isEmpty())
        m_caFile->setText(chosen);
}

void TransferSettingsDialog::OnOK()
{
    // The members take the new values even when a check below fails. The settings record is not
    // touched before the dialog is accepted, so a later Cancel still drops them.
    DoDataExchange(true);
    // An empty path means the system's trust store, so there is no file to check. A path is
    // checked with either security choice, also with None.
    if (!m_strCaFile.empty() && !IsReadableFile(m_strCaFile)) {
        MessageBox(
            Format("The CA certificate file %s is missing or cannot be read.", m_strCaFile.c_str()),
            MsgButtons::Ok);
        return;
    }
    if (!IsValidHostCodePage(m_strHostCodePage)) {
        MessageBox(Format("The host code page \"%s\" is not a code page name: use only letters, "
                          "digits, '-' and '_' (at most %d), as in IBM-273.",
                       VisibleControlBytes(m_strHostCodePage).c_str(),
                       static_cast<int>(kMaxHostCodePageLength)),
            MsgButtons::Ok);
        return;
    }
    accept();
}

namespace {
using Dlg = TransferSettingsDialog;
using Settings = AppSettingsRecord;
// One table for each value type, as the type is a template argument. A row serves both copy
// directions; a new setting needs a row here and its own step in DoDataExchange.
constexpr SettingField<Dlg, int> kChoiceFields[] = {
    { &Settings::DataMode, &Dlg::m_nDataMode },
    { &Settings::Security, &Dlg::m_nSecurity },
};
constexpr SettingField<Dlg, bool> kSwitchFields[] = {
    { &Settings::CheckRemoteChange, &Dlg::m_bCheckRemoteChange },
};
constexpr SettingField<Dlg, std::string> kTextFields[] = {
    { &Settings::CaFile, &Dlg::m_strCaFile },
    { &Settings::HostCodePage, &Dlg::m_strHostCodePage },
};
} // namespace

void EditTransferSettings(QWidget* owner, AppSettingsRecord& settings)
{
    TransferSettingsDialog dialog(owner);
    CopyIntoDialog(kChoiceFields, settings, dialog);
    CopyIntoDialog(kSwitchFields, settings, dialog);
    CopyIntoDialog(kTextFields, settings, dialog);
    if (dialog.exec() != QDialog::Accepted)
        return;
    // Reached once OnOK has accepted the values. An out-of-range Security, say 5, left without a
    // choice comes back as 5, and ConnectionSettingsFrom still turns it into Damaged.
    CopyFromDialog(kChoiceFields, dialog, settings);
    CopyFromDialog(kSwitchFields, dialog, settings);
    CopyFromDialog(kTextFields, dialog, settings);
}
