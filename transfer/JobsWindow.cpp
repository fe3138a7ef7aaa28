/*
 * Lists a user's jobs and their spool files, and opens or purges them, keeping one window for the
 * current login. A user's action goes through WithJes, which opens a connection, runs one
 * JesClient call, takes over the interface level and closes the connection again; the Show methods
 * then put the result into the lists. Rows stand in the same order as m_jobs and m_spool, and
 * selections are mapped back by row. m_busy, shared with the polling of a followed job, lets one
 * host call run at a time and holds off closing meanwhile.
 */
#include "transfer/JobsWindow.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "text/Format.h"
#include "transfer/FtpSession.h"
#include "transfer/JesClient.h"
#include "transfer/JobOutputWindow.h"
#include "transfer/OpenTransferConnection.h"
#include "ui/BusyCursor.h"
#include "ui/Latin1Text.h"
#include "ui/MessageBox.h"
#include "ui/ProgressLog.h"
#include "ui/StatusWindow.h"

// Held in a function static and returned by reference, so the setter and the timer starts use the
// same value, in milliseconds.
int& JobsWindow::FollowIntervalMs()
{
    static int interval = 5000;
    return interval;
}

namespace {
// A QPointer turns null when the window is deleted, so Open can tell that it is gone.
QPointer<JobsWindow> g_window;

std::string Upper(std::string text)
{
    // Changes a to z alone, whatever the locale: "joe1*" becomes "JOE1*".
    for (char& c : text)
        c = static_cast<char>(c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c);
    return text;
}

QTreeWidget* MakeList(QWidget* parent, const char* name, const QStringList& headings)
{
    auto* list = new QTreeWidget(parent);
    list->setObjectName(QString::fromLatin1(name));
    list->setRootIsDecorated(false);
    list->setHeaderLabels(headings);
    list->setSelectionMode(QAbstractItemView::SingleSelection);
    list->header()->setSectionResizeMode(QHeaderView::ResizeToContents);
    return list;
}

QPushButton* MakeButton(QWidget* parent, const char* text, const char* name)
{
    auto* button = new QPushButton(QString::fromLatin1(text), parent);
    button->setObjectName(QString::fromLatin1(name));
    // A dialog's push buttons are auto-default otherwise, and Enter in a filter field would press
    // one of them.
    button->setAutoDefault(false);
    return button;
}

// An unknown count gives an empty cell, which keeps it apart from a count of 0.
QString Count(const std::optional<int>& count)
{
    return count ? QString::number(*count) : QString();
}
} // namespace

void JobsWindow::SetFollowIntervalMs(int milliseconds)
{
    // Takes effect when the timer is next started; a wait already running keeps its old length.
    FollowIntervalMs() = milliseconds;
}

JobsWindow* JobsWindow::Open(const RemoteFileSpec& remote, const ConnectionSettings& connection,
    StatusSink& status, QWidget* parent)
{
    // Another login needs a new window. Deletion on close is deferred, so the pointer would still
    // be set after close(); it is cleared by hand to make the next test create one.
    if (g_window && !g_window->SameLogin(remote)) {
        g_window->close();
        g_window = nullptr;
    }
    if (!g_window) {
        g_window = new JobsWindow(remote, connection, status, parent);
        g_window->setAttribute(Qt::WA_DeleteOnClose);
    }
    g_window->show();
    g_window->raise();
    g_window->activateWindow();
    return g_window;
}

JobsWindow::JobsWindow(const RemoteFileSpec& remote, const ConnectionSettings& connection,
    StatusSink& status, QWidget* parent)
    : QDialog(parent)
    , m_remote(remote)
    , m_connection(connection)
    , m_status(status)
{
    setObjectName(QStringLiteral("jobsWindow"));
    setWindowTitle(QStringLiteral("Quillet - Jobs"));
    setSizeGripEnabled(true);
    resize(720, 560);
    BuildControls();
    // Poll starts the timer again itself, so the interval counts from the end of one answer and
    // not from its question.
    m_poll.setSingleShot(true);
    connect(&m_poll, &QTimer::timeout, this, &JobsWindow::Poll);
    UpdateButtons();
}

// Defined here, where FtpSession, JesClient and TransferConnection are complete types, as their
// unique_ptr members need for deletion.
JobsWindow::~JobsWindow() = default;

void JobsWindow::BuildControls()
{
    // The filters start with the user's own jobs: the login "joe" gives the name JOE* and the
    // owner JOE.
    const std::string user = UserId();
    m_nameFilter = new QLineEdit(Latin1Text(user + "*"), this);
    m_nameFilter->setObjectName(QStringLiteral("jobNameFilter"));
    m_ownerFilter = new QLineEdit(Latin1Text(user), this);
    m_ownerFilter->setObjectName(QStringLiteral("ownerFilter"));
    m_statusFilter = new QComboBox(this);
    m_statusFilter->setObjectName(QStringLiteral("statusFilter"));
    // The order matters: Refresh turns the index less one into a JesStatus, with ALL at 0 standing
    // for no filter.
    m_statusFilter->addItems({ "ALL", "INPUT", "ACTIVE", "OUTPUT" });
    auto* refresh = MakeButton(this, "&Refresh", "refreshButton");
    auto* filters = new QHBoxLayout;
    filters->addWidget(new QLabel(QStringLiteral("Job name:"), this));
    filters->addWidget(m_nameFilter);
    filters->addWidget(new QLabel(QStringLiteral("Owner:"), this));
    filters->addWidget(m_ownerFilter);
    filters->addWidget(new QLabel(QStringLiteral("Status:"), this));
    filters->addWidget(m_statusFilter);
    filters->addWidget(refresh);

    m_jobList = MakeList(this, "jobList",
        { "Name", "Id", "Owner", "Status", "Class", "Return code", "Spool files" });
    m_spoolList = MakeList(
        this, "spoolList", { "Number", "Step", "Procedure step", "DD name", "Class", "Bytes" });
    m_unread = new QPlainTextEdit(this);
    m_unread->setObjectName(QStringLiteral("unreadLines"));
    m_unread->setReadOnly(true);
    m_unread->setMaximumHeight(80);
    // Hidden until ShowUnread has lines to show.
    m_unread->hide();
    m_note = new QLabel(this);
    m_note->setObjectName(QStringLiteral("note"));
    m_note->setWordWrap(true);

    m_open = MakeButton(this, "&Open Job", "openJobButton");
    m_openFile = MakeButton(this, "Open &File", "openFileButton");
    m_openAll = MakeButton(this, "Open &All", "openAllButton");
    m_purge = MakeButton(this, "&Purge...", "purgeButton");
    m_cancel = MakeButton(this, "Cancel", "cancelButton");
    auto* close = MakeButton(this, "Close", "closeButton");
    auto* buttons = new QHBoxLayout;
    for (QPushButton* button : { m_open, m_openFile, m_openAll, m_purge, m_cancel })
        buttons->addWidget(button);
    buttons->addStretch(1);
    buttons->addWidget(close);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(filters);
    layout->addWidget(m_jobList, 3);
    layout->addWidget(m_spoolList, 2);
    layout->addWidget(m_unread);
    layout->addWidget(m_note);
    layout->addLayout(buttons);

    connect(refresh, &QPushButton::clicked, this, &JobsWindow::Refresh);
    connect(m_open, &QPushButton::clicked, this, &JobsWindow::OpenSelectedJob);
    connect(m_jobList, &QTreeWidget::itemActivated, this, &JobsWindow::OpenSelectedJob);
    // The first column holds the spool file's number, which is read back from the cell; a new
    // column order would break this and the activation handler below.
    connect(m_openFile, &QPushButton::clicked, this, [this] {
        const QTreeWidgetItem* item = m_spoolList->currentItem();
        if (item)
            OpenSpoolFile(item->text(0).toInt());
    });
    connect(m_spoolList, &QTreeWidget::itemActivated, this,
        [this](QTreeWidgetItem* item) { OpenSpoolFile(item->text(0).toInt()); });
    connect(m_openAll, &QPushButton::clicked, this, [this] { OpenSpoolFile(std::nullopt); });
    connect(m_purge, &QPushButton::clicked, this, &JobsWindow::PurgeSelectedJob);
    connect(m_cancel, &QPushButton::clicked, this, &JobsWindow::CancelFollowing);
    connect(close, &QPushButton::clicked, this, &QDialog::close);
    // A change of the current row in either list decides which buttons can be used.
    connect(m_jobList, &QTreeWidget::currentItemChanged, this, &JobsWindow::UpdateButtons);
    connect(m_spoolList, &QTreeWidget::currentItemChanged, this, &JobsWindow::UpdateButtons);
}

std::string JobsWindow::UserId() const
{
    // z/OS user IDs and job names are upper case, whatever the login was typed as.
    return Upper(m_remote.User);
}

// The password counts too, so a changed one leads to a new window instead of calls with the old
// one.
bool JobsWindow::SameLogin(const RemoteFileSpec& remote) const
{
    return remote.Machine == m_remote.Machine && remote.User == m_remote.User
        && remote.Password.View() == m_remote.Password.View();
}

// Works out the state afresh from the selections, the following and the level, so it is called
// after a change to any of them.
void JobsWindow::UpdateButtons()
{
    const bool job = SelectedJob() != nullptr;
    m_open->setEnabled(job);
    m_purge->setEnabled(job);
    m_openAll->setEnabled(job);
    m_openFile->setEnabled(m_spoolList->currentItem() != nullptr);
    m_cancel->setEnabled(Following());
    // Level 1 has no filters: the host shows the jobs named after the user ID.
    for (QWidget* filter :
        std::initializer_list<QWidget*> { m_nameFilter, m_ownerFilter, m_statusFilter })
        filter->setEnabled(m_level >= 2);
}

std::string JobsWindow::Note() const
{
    return Latin1Bytes(m_note->text());
}

// Reports a failure when there is a text for it, and gives back whether the call went well, so
// callers can test and tell in one step.
bool JobsWindow::Told(const JesResult& result, const std::string& what)
{
    const std::string text = JesFailureText(result, what, m_remote.Machine);
    if (!text.empty())
        ProgressLog::ReportFailure(m_status, text);
    return result.Ok();
}

// Runs `call` on a connection made for it alone. `call` reports its own failures, usually through
// Told, and is not run at all when no connection was made.
bool JobsWindow::WithJes(const std::string& step, const std::function<JesResult(JesClient&)>& call)
{
    // A second call started while one is running is dropped without a message.
    if (m_busy)
        return false;
    m_busy = true;
    StatusWindow status(m_status);
    status.Create();
    BusyCursor busy;
    FtpSession session(m_status);
    // Declared after the session so that it is destroyed before it; the JesClient in the block
    // below is gone before both.
    std::unique_ptr<TransferConnection> connection
        = OpenTransferConnection(session, m_remote, status, m_connection);
    bool ok = false;
    if (connection) {
        ProgressLog::ReportStep(status, step);
        JesClient jes(*connection);
        const JesResult result = call(jes);
        // Read after the call, because the level is known only then. UpdateButtons below switches
        // the filters to match.
        m_level = jes.Level();
        ok = result.Ok();
    }
    m_busy = false;
    UpdateButtons();
    return ok;
}

void JobsWindow::Refresh()
{
    JobFilter filter { Upper(Latin1Bytes(m_nameFilter->text())),
        Upper(Latin1Bytes(m_ownerFilter->text())), std::nullopt };
    // ACTIVE at index 2 becomes the JesStatus of value 1; ALL leaves the status empty.
    if (m_statusFilter->currentIndex() > 0)
        filter.status = static_cast<JesStatus>(m_statusFilter->currentIndex() - 1);
    JobListing listing;
    // The lists are touched only after success, so a failed call leaves the old rows in place.
    if (WithJes("FTP: Listing Jobs...", [&](JesClient& jes) {
            const JesResult result = jes.ListJobs(filter, listing);
            Told(result, "the job list");
            return result;
        }))
        ShowJobs(listing);
}

void JobsWindow::ShowJobs(const JobListing& listing)
{
    // The id is copied first, since SelectedJob points into m_jobs, which the next line replaces.
    const std::string selected = SelectedJob() ? SelectedJob()->id : std::string();
    m_jobs = listing.jobs;
    m_jobList->clear();
    // Rows are added in the order of m_jobs, which SelectedJob and SelectJob rely on; sorting the
    // widget would break the match.
    for (const JesJob& job : m_jobs) {
        auto* item = new QTreeWidgetItem(m_jobList,
            { Latin1Text(job.name), Latin1Text(job.id), Latin1Text(job.owner),
                QString::fromLatin1(JesStatusName(job.status)), Latin1Text(job.jobClass),
                Latin1Text(job.returnCode), Count(job.spoolFiles) });
        (void)item;
    }
    // A job that is no longer listed, or an empty id, selects nothing.
    SelectJob(selected);
    ShowUnread(listing.unread);
    m_note->setText(m_jobs.empty() ? QStringLiteral("No jobs.")
                                   : QStringLiteral("%1 jobs.").arg(m_jobs.size()));
    UpdateButtons();
}

// Replaces the spool rows but not m_spoolJob, which the caller sets; an empty listing clears the
// list.
void JobsWindow::ShowSpool(const SpoolListing& listing)
{
    m_spool = listing.files;
    m_spoolList->clear();
    for (const SpoolFile& file : m_spool)
        new QTreeWidgetItem(m_spoolList,
            { QString::number(file.number), Latin1Text(file.step), Latin1Text(file.procStep),
                Latin1Text(file.ddName), Latin1Text(file.spoolClass),
                QString::number(file.bytes) });
    ShowUnread(listing.unread);
    UpdateButtons();
}

void JobsWindow::ShowUnread(const std::vector<std::string>& lines)
{
    // Lines of no known layout are shown as the host sent them, never guessed at.
    QString text;
    for (const std::string& line : lines)
        text += Latin1Text(line) + QLatin1Char('\n');
    m_unread->setPlainText(text);
    m_unread->setVisible(!lines.empty());
}

// The pointer leads into m_jobs and is good until ShowJobs replaces it, so callers copy the job
// before they call the host.
const JesJob* JobsWindow::SelectedJob() const
{
    QTreeWidgetItem* item = m_jobList->currentItem();
    const int row = item ? m_jobList->indexOfTopLevelItem(item) : -1;
    // The range check matters because ShowJobs replaces m_jobs before the rows, and the two can
    // differ in length for a moment.
    return row >= 0 && row < static_cast<int>(m_jobs.size()) ? &m_jobs[row] : nullptr;
}

// Making the row current also runs UpdateButtons through the list's signal. An unknown id leaves
// the selection as it was.
bool JobsWindow::SelectJob(const std::string& jobId)
{
    for (std::size_t row = 0; row < m_jobs.size(); ++row)
        if (m_jobs[row].id == jobId) {
            m_jobList->setCurrentItem(m_jobList->topLevelItem(static_cast<int>(row)));
            return true;
        }
    return false;
}

// Looks for the file's number, not its row: the two need not agree.
bool JobsWindow::SelectSpoolFile(int number)
{
    for (std::size_t row = 0; row < m_spool.size(); ++row)
        if (m_spool[row].number == number) {
            m_spoolList->setCurrentItem(m_spoolList->topLevelItem(static_cast<int>(row)));
            return true;
        }
    return false;
}

std::string JobsWindow::Title(const JesJob& job) const
{
    return job.name + " " + job.id;
}

void JobsWindow::OpenSelectedJob()
{
    const JesJob* selected = SelectedJob();
    if (!selected)
        return;
    // Level 1 lists no spool files, so the whole output is opened at once.
    if (m_level < 2) {
        OpenSpoolFile(std::nullopt);
        return;
    }
    const JesJob job = *selected;
    SpoolListing listing;
    if (!WithJes("FTP: Listing Spool Files of " + job.id + "...", [&](JesClient& jes) {
            const JesResult result = jes.ListJob(job.id, listing);
            Told(result, "job " + job.id);
            return result;
        }))
        return;
    // Remembers whose files the spool list shows, since the selection in the job list can move on
    // without it.
    m_spoolJob = job.id;
    ShowSpool(listing);
    // Takes the status from the fresh listing when it has one; the row in the job list may be
    // older.
    if (listing.files.empty())
        m_note->setText(Latin1Text(Format("%s has no spool files yet: it is %s.",
            Title(job).c_str(), JesStatusName(listing.job ? listing.job->status : job.status))));
}

void JobsWindow::OpenSpoolFile(std::optional<int> number)
{
    const JesJob* selected = SelectedJob();
    if (!selected)
        return;
    const JesJob job = *selected;
    std::string title = Title(job) + " - all spool files";
    if (number) {
        const auto file = std::find_if(m_spool.begin(), m_spool.end(),
            [&](const SpoolFile& f) { return f.number == *number; });
        // The spool list may still show another job's files. With the files of JOB01234 listed and
        // JOB01235 selected, number 2 would fetch the wrong job's file, so nothing is opened.
        if (m_spoolJob != job.id || file == m_spool.end())
            return;
        title = Title(job) + " - " + file->ddName;
    }
    std::string output;
    // The output window gets this window's parent as its own, so it stays open when the Jobs
    // window is closed.
    if (WithJes("FTP: Retrieving Job Output...", [&](JesClient& jes) {
            const JesResult result = jes.FetchOutput(job.id, number, output);
            Told(result,
                number ? Format("spool file %d of job %s", *number, job.id.c_str())
                       : "output of job " + job.id);
            return result;
        }))
        JobOutputWindow::Show(title, output, parentWidget());
}

void JobsWindow::PurgeSelectedJob()
{
    const JesJob* selected = SelectedJob();
    if (!selected)
        return;
    // Copied because Refresh below replaces m_jobs, and the title is needed once more after it.
    const JesJob job = *selected;
    if (MessageBox(Format("Purge the job %s from %s?\nIts output is deleted from the spool; "
                          "this cannot be undone.",
                       Title(job).c_str(), m_remote.Machine.c_str()),
            MsgButtons::YesNo)
        != Answer::Yes)
        return;
    if (!WithJes("FTP: Purging " + job.id + "...", [&](JesClient& jes) {
            const JesResult result = jes.Purge(job.id);
            Told(result, "job " + job.id);
            return result;
        }))
        return;
    // Clears the spool rows only if they belong to the purged job; another job's files stay
    // listed.
    if (m_spoolJob == job.id)
        ShowSpool({});
    Refresh();
    // Comes after Refresh, whose job count would otherwise overwrite it.
    m_note->setText(Latin1Text(Title(job) + " was purged."));
}

void JobsWindow::closeEvent(QCloseEvent* event)
{
    // Closing deletes the window, and WithJes, Follow or Poll would still be running in it, so the
    // request is ignored until the call is over.
    if (m_busy) {
        event->ignore();
        return;
    }
    // Stops the timer and drops the connection now, ahead of the deferred deletion.
    CancelFollowing();
    QDialog::closeEvent(event);
}
