#include "transfer/RemoteBrowserDialog.h"

#include <algorithm>

#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeView>
#include <QVBoxLayout>

#include "core/RemotePlace.h"
#include "settings/AppSettings.h"
#include "text/VisibleControlBytes.h"
#include "transfer/OpenTransferConnection.h"
#include "ui/BusyCursor.h"
#include "ui/FieldNames.h"
#include "ui/MessageBox.h"
#include "ui/StatusWindow.h"

namespace {

QString Shown(const std::string& bytes)
{
    return QString::fromLatin1(bytes.data(), static_cast<qsizetype>(bytes.size()));
}

std::string Bytes(const QString& text)
{
    const QByteArray latin1 = text.toLatin1();
    return std::string(latin1.constData(), static_cast<size_t>(latin1.size()));
}

} // namespace

RemoteBrowserDialog::RemoteBrowserDialog(const RemoteFileSpec& remote,
    const AppSettingsRecord& settings, StatusSink& status, QWidget* parent)
    : QDialog(parent)
    , m_remote(remote)
    , m_settings(settings)
    , m_statusSink(status)
    , m_session(status)
{
    setWindowTitle(QStringLiteral("Quillet - Browse"));
    setObjectName(QStringLiteral("browseDialog"));
    m_placeField = new QLineEdit(this);
    m_placeField->setObjectName(QStringLiteral("placeEdit"));
    auto* list = new QPushButton(QStringLiteral("&List"), this);
    auto* up = new QPushButton(QStringLiteral("&Up"), this);
    list->setObjectName(QStringLiteral("listButton"));
    up->setObjectName(QStringLiteral("upButton"));
    list->setAutoDefault(false);
    up->setAutoDefault(false);
    m_filter = new QLineEdit(this);
    m_filter->setObjectName(QStringLiteral("filterEdit"));
    m_model = new BrowseRowsModel(this);
    m_rows = new QTreeView(this);
    m_rows->setObjectName(QStringLiteral("entriesView"));
    m_rows->setAccessibleName(QStringLiteral("Entries"));
    m_rows->setRootIsDecorated(false);
    m_rows->setUniformRowHeights(true);
    m_rows->setModel(m_model);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Open | QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Open)->setObjectName(QStringLiteral("openButton"));
    buttons->button(QDialogButtonBox::Cancel)->setObjectName(QStringLiteral("cancelButton"));
    // The platform's own texts may lack a letter, or bring one the fields already use.
    buttons->button(QDialogButtonBox::Open)->setText(QStringLiteral("&Open"));
    buttons->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("&Cancel"));
    // Enter belongs to the field or row that has the focus: a default button would open the
    // first row of the folder just entered as well.
    for (QAbstractButton* button : buttons->buttons())
        if (auto* push = qobject_cast<QPushButton*>(button)) {
            push->setAutoDefault(false);
            push->setDefault(false);
        }

    auto* placeRow = new QHBoxLayout;
    // Each label names its field, so that its Alt key reaches the field and the "&" shows
    // as the underlined letter rather than as itself.
    auto* placeLabel = new QLabel(QStringLiteral("&Place:"), this);
    placeLabel->setObjectName(QStringLiteral("placeLabel"));
    NameByLabel(*placeLabel, *m_placeField);
    placeRow->addWidget(placeLabel);
    placeRow->addWidget(m_placeField, 1);
    placeRow->addWidget(list);
    placeRow->addWidget(up);
    auto* filterRow = new QHBoxLayout;
    auto* filterLabel = new QLabel(QStringLiteral("&Filter:"), this);
    filterLabel->setObjectName(QStringLiteral("filterLabel"));
    NameByLabel(*filterLabel, *m_filter);
    filterRow->addWidget(filterLabel);
    filterRow->addWidget(m_filter, 1);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(placeRow);
    layout->addLayout(filterRow);
    layout->addWidget(m_rows, 1);
    layout->addWidget(buttons);
    resize(640, 420);

    connect(list, &QPushButton::clicked, this, [this] { ListPlace(Bytes(m_placeField->text())); });
    connect(m_placeField, &QLineEdit::returnPressed, this,
        [this] { ListPlace(Bytes(m_placeField->text())); });
    connect(up, &QPushButton::clicked, this, &RemoteBrowserDialog::GoUp);
    connect(m_filter, &QLineEdit::textChanged, this, &RemoteBrowserDialog::ApplyFilter);
    connect(m_rows, &QTreeView::activated, this, &RemoteBrowserDialog::OpenRow);
    connect(
        buttons, &QDialogButtonBox::accepted, this, [this] { OpenRow(m_rows->currentIndex()); });
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
}

RemoteBrowserDialog::~RemoteBrowserDialog()
{
    if (m_connection)
        m_connection->Close();
}

bool RemoteBrowserDialog::EnsureConnected()
{
    if (m_connection && m_connection->IsOpen())
        return true;
    ShowStatusWindow();
    m_connection = OpenTransferConnection(
        m_session, m_remote, *m_status, ConnectionSettingsFrom(m_settings));
    if (!m_connection)
        return false;
    std::vector<std::string> features;
    m_offersMlsd
        = m_connection->AskFeatures(features) == FtpResult::Ok && FeaturesOfferMlsd(features);
    return true;
}

void RemoteBrowserDialog::ShowStatusWindow()
{
    if (m_status)
        return;
    m_status = std::make_unique<StatusWindow>(m_statusSink);
    // A window of the dialog's own: while the dialog runs modal its Cancel still takes the
    // user's click or Esc (a window of its own would be blocked by the dialog), and it stays in
    // front of the dialog. It goes before the dialog does, as a member.
    m_status->setParent(this, m_status->windowFlags());
    m_status->Create();
}

FtpResult RemoteBrowserDialog::FetchListing(
    const std::string& place, std::string& where, std::vector<RemoteEntry>& entries)
{
    using Command = ListCommand;
    std::string text;
    FtpResult result = FtpResult::Failed;
    if (m_offersMlsd) {
        result = m_connection->ListPlace(place, Command::Mlsd, text, where);
        if (result == FtpResult::Ok) {
            entries = ParseMlsdListing(text);
            return result;
        }
    }
    if (result == FtpResult::Failed) {
        result = m_connection->ListPlace(place, Command::List, text, where);
        if (result == FtpResult::Ok) {
            entries = ParseListListing(text);
            return result;
        }
    }
    if (result == FtpResult::Failed) {
        std::vector<std::string> refusal = m_connection->LastReplies();
        result = m_connection->ListPlace(place, Command::Nlst, text, where);
        if (result == FtpResult::Ok) {
            entries = ParseNameListing(text);
            return result;
        }
        // The LIST refusal says more than the last resort's.
        if (result == FtpResult::Failed && !refusal.empty())
            m_listRefusal = refusal.back();
    }
    return result;
}

bool RemoteBrowserDialog::ListPlace(const std::string& place)
{
    BusyCursor busy;
    if (!EnsureConnected())
        return false;
    std::string where;
    std::vector<RemoteEntry> entries;
    m_listRefusal.clear();
    const FtpResult result = FetchListing(place, where, entries);
    if (result == FtpResult::Failed) {
        const std::string reply = !m_listRefusal.empty() ? m_listRefusal
            : m_connection->LastReplies().empty()        ? std::string()
                                                         : m_connection->LastReplies().back();
        MessageBox("Could Not List " + (place.empty() ? std::string("the Login Folder") : place)
                + ".\nThe host replied:\n" + VisibleControlBytes(reply),
            MsgButtons::Ok);
        return false;
    }
    if (result != FtpResult::Ok) {
        // Already shown (the connection was lost, or the user cancelled): a new listing logs
        // in again.
        m_connection.reset();
        return false;
    }
    m_place = where.empty() ? place : where;
    m_placeField->setText(Shown(m_place));
    ShowEntries(std::move(entries));
    return true;
}

void RemoteBrowserDialog::ShowEntries(std::vector<RemoteEntry> entries)
{
    m_heldEntry.reset();
    m_model->SetEntries(std::move(entries));
    // Names are what the user reads first: the column takes their width, up to half the
    // dialog's (the rows may not be laid out yet when the first listing arrives).
    m_rows->resizeColumnToContents(BrowseRowsModel::Name);
    m_rows->setColumnWidth(
        BrowseRowsModel::Name, std::min(m_rows->columnWidth(BrowseRowsModel::Name), width() / 2));
    if (m_model->rowCount() > 0)
        m_rows->setCurrentIndex(m_model->index(0, BrowseRowsModel::Name));
}

void RemoteBrowserDialog::ApplyFilter()
{
    // The current row stays current while the filter shows it, and becomes current again when
    // a later filter shows it once more.
    const QModelIndex current = m_rows->currentIndex();
    std::optional<size_t> entry = m_heldEntry;
    if (m_model->EntryAt(current))
        entry = m_model->EntryIndex(current);
    m_model->SetFilter(m_filter->text());
    m_heldEntry.reset();
    if (!entry)
        return;
    const QModelIndex row = m_model->RowOfEntry(*entry);
    if (!row.isValid()) {
        m_heldEntry = entry;
        return;
    }
    m_rows->setCurrentIndex(row);
    m_rows->scrollTo(row);
}

void RemoteBrowserDialog::OpenRow(const QModelIndex& row)
{
    const RemoteEntry* shown = m_model->EntryAt(row);
    if (!shown)
        return;
    // A copy: listing a folder replaces the rows.
    const RemoteEntry entry = *shown;
    const std::string name = EntryRemoteName(m_place, entry);
    if (IsListable(entry.kind)) {
        ListPlace(name);
        return;
    }
    m_picked = name;
    accept();
}

void RemoteBrowserDialog::GoUp()
{
    ListPlace(ParentPlace(m_place));
}
