#pragma once

#include <QDialog>
#include <QTimer>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "core/JesReplies.h"
#include "settings/RemoteFileSpec.h"
#include "transfer/TransferModes.h"

class FtpSession;
class JesClient;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTreeWidget;
class StatusSink;
class StatusWindow;
class TransferConnection;
struct JesResult;

// View > Jobs ("Quillet - Jobs"): the user's jobs on one machine through its JES interface,
// with the level 2 filters (job name, owner, status), Refresh, a job's spool files, its output
// in a read-only window, and Purge after a question. A job just submitted is followed: it is
// asked after every few seconds over one connection until it reaches OUTPUT; Cancel stops the
// following, never the job. Each failure is one message and leaves the lists as they were.
class JobsWindow : public QDialog {
    Q_OBJECT
public:
    // The jobs window for this machine and login (the one already open is reused), shown.
    static JobsWindow* Open(const RemoteFileSpec& remote, const ConnectionSettings& connection,
        StatusSink& status, QWidget* parent);
    // How long following waits between two questions to the host (tests shorten it).
    static void SetFollowIntervalMs(int milliseconds);
    ~JobsWindow() override;

    // Lists the jobs the filters show.
    void Refresh();
    // Follows the job until it reaches OUTPUT, then lists the jobs again and selects it.
    void Follow(const std::string& jobId, const std::string& jobName);
    void CancelFollowing();
    bool Following() const { return m_followed.has_value(); }
    // Lists the spool files of the selected job (at level 1, which lists none, opens all).
    void OpenSelectedJob();
    // Opens the selected spool file, or all of them.
    void OpenSpoolFile(std::optional<int> number);
    // Purges the selected job after a question.
    void PurgeSelectedJob();

    const std::vector<JesJob>& Jobs() const { return m_jobs; }
    const std::vector<SpoolFile>& SpoolFiles() const { return m_spool; }
    bool SelectJob(const std::string& jobId);
    bool SelectSpoolFile(int number);
    // The line under the lists: what following or the last call came to.
    std::string Note() const;
    int Level() const { return m_level; }

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    JobsWindow(const RemoteFileSpec& remote, const ConnectionSettings& connection,
        StatusSink& status, QWidget* parent);
    void BuildControls();
    bool SameLogin(const RemoteFileSpec& remote) const;
    std::string UserId() const;
    // One call over a connection of its own, with a Status window saying `step`; false when
    // no connection was made or the call failed (told already).
    bool WithJes(const std::string& step, const std::function<JesResult(JesClient&)>& call);
    bool Told(const JesResult& result, const std::string& what);
    void ShowJobs(const JobListing& listing);
    void ShowSpool(const SpoolListing& listing);
    void ShowUnread(const std::vector<std::string>& lines);
    const JesJob* SelectedJob() const;
    std::string Title(const JesJob& job) const;
    void Poll();
    void StopFollowing(const std::string& note);
    void UpdateButtons();
    static int& FollowIntervalMs();

    struct Followed {
        std::string id;
        std::string name;
    };

    RemoteFileSpec m_remote;
    ConnectionSettings m_connection;
    StatusSink& m_status;
    int m_level = 2;
    bool m_busy = false;
    std::vector<JesJob> m_jobs;
    std::vector<SpoolFile> m_spool;
    std::string m_spoolJob;
    std::optional<Followed> m_followed;
    std::unique_ptr<FtpSession> m_followSession;
    std::unique_ptr<TransferConnection> m_followConnection;
    std::unique_ptr<JesClient> m_followJes;
    QTimer m_poll;

    QLineEdit* m_nameFilter = nullptr;
    QLineEdit* m_ownerFilter = nullptr;
    QComboBox* m_statusFilter = nullptr;
    QTreeWidget* m_jobList = nullptr;
    QTreeWidget* m_spoolList = nullptr;
    QPlainTextEdit* m_unread = nullptr;
    QLabel* m_note = nullptr;
    QPushButton* m_open = nullptr;
    QPushButton* m_openFile = nullptr;
    QPushButton* m_openAll = nullptr;
    QPushButton* m_purge = nullptr;
    QPushButton* m_cancel = nullptr;
};
