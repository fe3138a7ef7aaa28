/*
 * Lets the user edit the program-wide options in a modal dialog. EditGlobalOptions copies
 * AppSettings into the dialog's public members, showEvent puts these into the controls, and after
 * OK the values travel back the same way. OnOK stands before accept and keeps the dialog open
 * while the folder is refused. The group for stored passwords is handed the settings record itself
 * and takes no part in this copying.
 */
#include "ui/OptionsDialog.h"

#include <QCheckBox>
#include <QFile>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <cerrno>
#include <unistd.h>
#include <vector>

#include "files/PrivateFolder.h"
#include "settings/AppSettings.h"
#include "text/Format.h"
#include "ui/DialogUnits.h"
#include "ui/EnterOnButtons.h"
#include "ui/FieldNames.h"
#include "ui/Icons.h"
#include "ui/Latin1Text.h"
#include "ui/MessageBox.h"
#include "ui/SettingFields.h"
#include "ui/StoredPasswordsGroup.h"

namespace {
QCheckBox* NewCheckBox(const char* name, const char* text, QWidget* parent)
{
    auto* box = new QCheckBox(QString::fromLatin1(text), parent);
    box->setObjectName(QString::fromLatin1(name));
    NameByOwnText(*box, box->text());
    return box;
}

// Qt makes a push button inside a QDialog auto-default unless told otherwise, so the flag has to
// be cleared on each one.
QPushButton* NewPushButton(const char* name, const char* text, QWidget* parent)
{
    auto* button = new QPushButton(QString::fromLatin1(text), parent);
    button->setObjectName(QString::fromLatin1(name));
    NameByOwnText(*button, button->text());
    // Neither is the default button: Enter in a field or on a box must not close the dialog.
    button->setAutoDefault(false);
    button->setDefault(false);
    return button;
}

// Moves one flag in the direction `save` gives, so that DoDataExchange needs a single list of
// pairs for reading and for writing.
void Exchange(QCheckBox* box, bool& flag, bool save)
{
    if (save)
        flag = box->isChecked();
    else
        box->setChecked(flag);
}
} // namespace

OptionsDialog::OptionsDialog(QWidget* parent)
    : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Global Options"));
    setObjectName(QStringLiteral("globalOptionsDialog"));
    setAccessibleName(windowTitle());
    setWindowIcon(AppIcon());
    CreateControls();
    resize(DialogUnits::ToPixels(this, 229, 273));
}

void OptionsDialog::CreateControls()
{
    auto* fileGroup = new QGroupBox(QStringLiteral("File Options"), this);
    fileGroup->setObjectName(QStringLiteral("fileOptionsGroup"));
    auto* folderLabel
        = new QLabel(QStringLiteral("Cache &Files in the following Local Directory/Folder."), this);
    folderLabel->setObjectName(QStringLiteral("cacheFolderLabel"));
    m_filePath = new QLineEdit(this);
    m_filePath->setObjectName(QStringLiteral("cacheFolderEdit"));
    NameByLabel(*folderLabel, *m_filePath);
    // The label and the field were created as children of the dialog; adding them to this layout
    // makes them children of the group box.
    auto* fileLayout = new QVBoxLayout(fileGroup);
    fileLayout->addWidget(folderLabel);
    fileLayout->addWidget(m_filePath);

    auto* transferGroup = new QGroupBox(QStringLiteral("Transfer Options"), this);
    transferGroup->setObjectName(QStringLiteral("transferOptionsGroup"));
    m_globalUserPass = NewCheckBox("sameUserForAllCheck",
        "&Default to Same User ID and Password for All Windows.", transferGroup);
    m_safeSend
        = NewCheckBox("safeSendCheck", "&Prompt Before Auto Send (Safe Send).", transferGroup);
    auto* transferLayout = new QVBoxLayout(transferGroup);
    transferLayout->addWidget(m_globalUserPass);
    transferLayout->addWidget(m_safeSend);

    auto* conversionGroup = new QGroupBox(QStringLiteral("Character Conversion"), this);
    conversionGroup->setObjectName(QStringLiteral("characterConversionGroup"));
    // The frame holds the two character replacements and the switch that silences them; the tab
    // conversion stays outside it. No box here enables or disables another, so any combination of
    // them can be stored.
    auto* inner = new QFrame(conversionGroup);
    inner->setObjectName(QStringLiteral("unprintableFrame"));
    inner->setFrameShape(QFrame::Box);
    m_convertUnprint
        = NewCheckBox("convertUnprintableCheck", "Convert &Unprintable Characters to @.", inner);
    m_convertPipe = NewCheckBox(
        "convertBadPipeCheck", "Convert MVS '&bad Pipe' (Ascii 0xBA) to Real Pipe.", inner);
    m_noWarnUnprint
        = NewCheckBox("workSilentlyCheck", "&Work Silently (switch Warnings off as well).", inner);
    auto* innerLayout = new QVBoxLayout(inner);
    innerLayout->addWidget(m_convertUnprint);
    innerLayout->addWidget(m_convertPipe);
    innerLayout->addWidget(m_noWarnUnprint);
    m_convertTab = NewCheckBox(
        "convertTabsCheck", "Convert &TAB chars to Eight (8) Spaces.", conversionGroup);
    auto* conversionLayout = new QVBoxLayout(conversionGroup);
    conversionLayout->addWidget(inner);
    conversionLayout->addWidget(m_convertTab);

    auto* linesGroup = new QGroupBox(QStringLiteral("Lines"), this);
    linesGroup->setObjectName(QStringLiteral("linesGroup"));
    m_warnLen80 = NewCheckBox(
        "warnLongLinesCheck", "&Issue Warning for Lines Longer than 80 chars.", linesGroup);
    auto* linesLayout = new QVBoxLayout(linesGroup);
    linesLayout->addWidget(m_warnLen80);

    QPushButton* ok = NewPushButton("okButton", "&OK", this);
    QPushButton* cancel = NewPushButton("cancelButton", "&Cancel", this);
    // OK goes to OnOK and not straight to accept, because the folder must be checked first. Cancel
    // goes to reject, which reads no controls.
    connect(ok, &QPushButton::clicked, this, &OptionsDialog::OnOK);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    auto* icon = new QLabel(this);
    icon->setObjectName(QStringLiteral("documentIcon"));
    icon->setPixmap(DocumentIcon().pixmap(DialogUnits::ToPixels(this, 20, 20)));
    icon->setAccessibleName(QStringLiteral("Quillet"));
    // The equal stretches on both sides keep the icon between the two buttons when the dialog is
    // widened.
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(ok);
    buttons->addStretch();
    buttons->addWidget(icon);
    buttons->addStretch();
    buttons->addWidget(cancel);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(fileGroup);
    layout->addWidget(transferGroup);
    layout->addWidget(conversionGroup);
    layout->addWidget(linesGroup);
    // AppSettings.Passwords may be null; the dialog then simply lacks this group.
    if (AppSettings.Passwords)
        layout->addWidget(new StoredPasswordsGroup(*AppSettings.Passwords, AppSettings, this));
    // Takes up spare height, so the button row stays at the bottom edge.
    layout->addStretch();
    layout->addLayout(buttons);

    // The order follows the controls down the dialog. Each call links a widget to the one before
    // it, so the loop starts at 1 and the ten entries make nine links. A new control needs a place
    // in this list too.
    QWidget* const order[] = { m_filePath, m_globalUserPass, m_safeSend, m_convertUnprint,
        m_convertPipe, m_noWarnUnprint, m_convertTab, m_warnLen80, ok, cancel };
    for (std::size_t i = 1; i < std::size(order); ++i)
        setTabOrder(order[i - 1], order[i]);
}

// Each line touches only its own control and member, so their order does not matter. An option
// left out here would keep its old value whatever the user does with its control.
void OptionsDialog::DoDataExchange(bool save)
{
    Exchange(m_convertPipe, m_bConvertPipe, save);
    Exchange(m_convertUnprint, m_bConvertUnprint, save);
    Exchange(m_globalUserPass, m_bGlobalUserPass, save);
    Exchange(m_safeSend, m_bSafeSend, save);
    Exchange(m_warnLen80, m_bWarnLen80, save);
    Exchange(m_convertTab, m_bConvertTab, save);
    // A folder name is the file system's bytes in the locale's encoding, as Save As takes it:
    // a name with letters beyond Latin-1 is typed, shown and stored as the folder it names.
    if (save)
        m_strFilePath = QFile::encodeName(m_filePath->text()).toStdString();
    else
        m_filePath->setText(QFile::decodeName(QByteArray::fromStdString(m_strFilePath)));
    Exchange(m_noWarnUnprint, m_bNoWarnUnprint, save);
}

void OptionsDialog::showEvent(QShowEvent* event)
{
    // The members are filled after the constructor has run, so this is where the controls can
    // first take their values.
    DoDataExchange(false);
    m_filePath->setFocus();
    QDialog::showEvent(event);
}

void OptionsDialog::keyPressEvent(QKeyEvent* event)
{
    // QDialog's own handler would let Enter press a default button, so it gets only the keys that
    // TakeEnterOnButtons did not use. Escape still reaches it and cancels the dialog.
    if (!TakeEnterOnButtons(*this, event))
        QDialog::keyPressEvent(event);
}

namespace {
// Where the program stands now; empty when that cannot be told (the folder was removed).
std::string CurrentFolder()
{
    std::vector<char> buffer(4096);
    // ERANGE means the path did not fit, so the buffer doubles, from 4096 to 8192 and so on. Any
    // other error ends the search with an empty result.
    while (::getcwd(buffer.data(), buffer.size()) == nullptr) {
        if (errno != ERANGE)
            return {};
        buffer.resize(buffer.size() * 2);
    }
    return buffer.data();
}
} // namespace

// Checks the folder, moves the program there and closes the dialog. `typed` keeps the user's own
// wording for the messages, while `folder` becomes the full path that is checked, entered and
// stored. Each refusal returns before accept, so the dialog stays open with the text still in its
// field.
void OptionsDialog::OnOK()
{
    DoDataExchange(true);
    const std::string typed = m_strFilePath;
    std::string folder = typed;
    // One trailing slash is dropped: "/data/cache/" becomes "/data/cache".
    if (!folder.empty() && folder.back() == '/')
        folder.pop_back();
    // The program works in the cache folder: a name relative to where it stands now would
    // name another folder once it has moved there, so it is made whole first.
    if (!folder.empty() && folder.front() != '/') {
        // With the program standing in "/data", "cache" becomes "/data/cache". If the current
        // folder cannot be told, the name becomes empty rather than staying relative, and the
        // check below is given that empty name.
        const std::string current = CurrentFolder();
        folder = current.empty() ? std::string() : current + "/" + folder;
    }
    // This must come before chdir: a refused folder must leave the program where it was, or a
    // relative name typed next would start from the wrong place.
    const FolderFault fault = CheckPrivateFolder(folder);
    if (fault == FolderFault::Missing) {
        MessageBox(Format("The Path %s is missing or invalid.\n", typed.c_str()), MsgButtons::Ok);
        return;
    }
    // Others could plant links or files where the program writes the user's texts.
    if (fault != FolderFault::None) {
        MessageBox(Format("The Path %s is not safe for caching files: %s.", typed.c_str(),
                       FolderFaultReason(fault)),
            MsgButtons::Ok);
        return;
    }
    // The cache folder is where the program works; a folder that cannot be entered still
    // serves by its full path.
    [[maybe_unused]] const int entered = ::chdir(folder.c_str());
    // accept reads the controls again, so the full path has to be put into the field as well. With
    // the member alone changed, "cache" would be read back over "/data/cache".
    if (folder != typed) {
        m_strFilePath = folder;
        DoDataExchange(false);
    }
    accept();
}

// Reading the controls here keeps the members in step with them however accept is reached. The
// folder is not checked here; that is the work of OnOK.
void OptionsDialog::accept()
{
    DoDataExchange(true);
    QDialog::accept();
}

namespace {
using Dlg = OptionsDialog;
using Settings = AppSettingsRecord;
// These tables pair a field of the settings record with a member of the dialog, and the same table
// serves both directions of copying. There are two because each holds members of one type, text or
// bool. A new switch needs a row here, a line in DoDataExchange and a control.
constexpr SettingField<Dlg, std::string> kFolderField[] = {
    { &Settings::FilePath, &Dlg::m_strFilePath },
};
constexpr SettingField<Dlg, bool> kBoxFields[] = {
    { &Settings::ConvertPipe, &Dlg::m_bConvertPipe },
    { &Settings::ConvertUnprint, &Dlg::m_bConvertUnprint },
    { &Settings::NoWarnUnprint, &Dlg::m_bNoWarnUnprint },
    { &Settings::ConvertTab, &Dlg::m_bConvertTab },
    { &Settings::GlobalUserPass, &Dlg::m_bGlobalUserPass },
    { &Settings::SafeSend, &Dlg::m_bSafeSend },
    { &Settings::WarnLen80, &Dlg::m_bWarnLen80 },
};
} // namespace

void EditGlobalOptions(QWidget* owner)
{
    OptionsDialog dialog(owner);
    CopyIntoDialog(kFolderField, AppSettings, dialog);
    CopyIntoDialog(kBoxFields, AppSettings, dialog);
    // On Cancel the edited values vanish with the dialog object, before either table is copied
    // back.
    if (dialog.exec() != QDialog::Accepted)
        return;
    CopyFromDialog(kFolderField, dialog, AppSettings);
    CopyFromDialog(kBoxFields, dialog, AppSettings);
}
