#pragma once

#include <QDialog>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/RemoteListing.h"
#include "settings/RemoteFileSpec.h"
#include "transfer/BrowseRowsModel.h"
#include "transfer/FtpSession.h"
#include "transfer/TransferConnection.h"

class StatusWindow;
class StatusSink;
struct AppSettingsRecord;
class QLineEdit;
class QModelIndex;
class QTreeView;

// "Quillet - Browse": lists a place on the host (a folder, a z/OS data set prefix or
// partitioned data set) over one login with the machine, user ID and password given, and lets
// the user walk into folders and pick a file. The file picked is only named (PickedName()):
// the caller receives it by the normal receive road. It connects with the data connection mode
// and security of `settings` and reports its steps to `status`; both must outlive it.
class RemoteBrowserDialog : public QDialog {
    Q_OBJECT
public:
    RemoteBrowserDialog(const RemoteFileSpec& remote, const AppSettingsRecord& settings,
        StatusSink& status, QWidget* parent = nullptr);
    ~RemoteBrowserDialog() override;

    // Lists a place (empty: where the last listing stood, at first the login directory) and
    // shows its rows. False when it could not be listed; the user has been told, and the rows
    // of the last listing stay.
    bool ListPlace(const std::string& place);

    // The remote name of the file picked, once the dialog is accepted.
    const std::string& PickedName() const { return m_picked; }
    // Where the rows shown were listed, as the host names it.
    const std::string& Place() const { return m_place; }
    // The host was never reached (why, in plain words), or empty.
    std::string Unreached() const { return m_session.Unreached(); }

    // The rows shown (the filter's alone), over a BrowseRowsModel.
    QTreeView* Rows() const { return m_rows; }
    QLineEdit* PlaceField() const { return m_placeField; }
    QLineEdit* FilterField() const { return m_filter; }

    // Opens a row of Rows(): lists a folder or partitioned data set, picks anything else.
    void OpenRow(const QModelIndex& row);
    void GoUp();

private:
    bool EnsureConnected();
    // The listing's text by the best command the host takes: MLSD where offered, else LIST,
    // NLST as the last resort.
    FtpResult FetchListing(
        const std::string& place, std::string& where, std::vector<RemoteEntry>& entries);
    // The Status window of the listings, made with the first login; its Cancel stops a listing
    // that is still coming.
    void ShowStatusWindow();
    void ShowEntries(std::vector<RemoteEntry> entries);
    void ApplyFilter();

    RemoteFileSpec m_remote;
    const AppSettingsRecord& m_settings;
    StatusSink& m_statusSink;
    FtpSession m_session;
    std::unique_ptr<StatusWindow> m_status;
    std::unique_ptr<TransferConnection> m_connection;
    bool m_offersMlsd = false;
    std::string m_place;
    std::string m_picked;
    // The host's refusal of LIST, when NLST was then refused too.
    std::string m_listRefusal;

    QLineEdit* m_placeField = nullptr;
    QLineEdit* m_filter = nullptr;
    BrowseRowsModel* m_model = nullptr;
    // The listing's place of the row that was current when the filter hid it.
    std::optional<size_t> m_heldEntry;
    QTreeView* m_rows = nullptr;
};
