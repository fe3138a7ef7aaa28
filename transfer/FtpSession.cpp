/*
 * Opens FTP or SFTP connections for a transfer command and passes their steps, progress and status
 * on to the user interface. GetFtpConnection parses the machine, refuses unusable credentials and
 * settings, then opens a TransferConnection with the time-outs stored by SetOption. The caller
 * owns that connection, while the session keeps a plain pointer in m_connections so that Close can
 * end it. SetupTimeouts and SetConnectionSettings have to come before the connect, which reads
 * their values at that moment.
 */
#include "transfer/FtpSession.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "core/InternetStatusText.h"
#include "files/UniqueFd.h"
#include "text/Format.h"
#include "transfer/UnsendableText.h"
#include "ui/MessageBox.h"
#include "ui/ProgressLog.h"
#include "ui/StatusWindow.h"

namespace {
// The transfer settings cannot be kept to: a damaged Security value, or a CA file that is no
// regular file (a FIFO would hold the TLS connect for ever, out of Cancel's reach). Empty when
// they can.
std::string SecurityRefusal(const ConnectionSettings& modes)
{
    if (modes.security == FtpSecurity::Damaged)
        return "The Security transfer setting holds a value that is neither None nor Require "
               "TLS.\nNo connection was made: choose one in Transfer Settings.";
    if (!modes.RequiresTls() || modes.caFile.empty())
        return {};
    // O_NONBLOCK makes opening a FIFO return at once instead of waiting for a writer, so the type
    // check below is reached.
    const UniqueFd file(::open(modes.caFile.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
    struct stat status;
    // fstat is skipped when the open failed, so errno still belongs to the call that went wrong.
    if (!file.IsOpen() || ::fstat(file.Get(), &status) != 0)
        return Format("The CA certificate file %s cannot be read (%s).\nNo connection was made.",
            modes.caFile.c_str(), std::strerror(errno));
    if (!S_ISREG(status.st_mode))
        return Format("The CA certificate file %s is not a regular file.\nNo connection was made.",
            modes.caFile.c_str());
    return {};
}

// Also guards the index into m_options: option numbers are used as positions there, and the
// highest, 8, fits its 9 slots.
bool IsTimeoutOption(int option)
{
    switch (option) {
    case FtpSession::ConnectTimeout:
    case FtpSession::ControlSendTimeout:
    case FtpSession::ControlReceiveTimeout:
    case FtpSession::DataSendTimeout:
    case FtpSession::DataReceiveTimeout:
        return true;
    default:
        return false;
    }
}

std::optional<FtpTimeouts>& ShortenedTimeouts()
{
    static std::optional<FtpTimeouts> timeouts;
    return timeouts;
}

} // namespace

// The former value is saved rather than cleared, so nested scopes restore each other when they end
// in reverse order.
ScopedSessionTimeouts::ScopedSessionTimeouts(const FtpTimeouts& timeouts)
    : m_previous(ShortenedTimeouts())
{
    ShortenedTimeouts() = timeouts;
}

ScopedSessionTimeouts::~ScopedSessionTimeouts()
{
    ShortenedTimeouts() = m_previous;
}

// The override is read once, here; a scope that begins or ends later leaves this session's
// time-outs as they are.
FtpSession::FtpSession(StatusSink& status)
    : FtpSession(status, ShortenedTimeouts().value_or(FtpTimeouts()))
{ }

FtpSession::FtpSession(StatusSink& status, const FtpTimeouts& timeouts)
    : m_status(status)
    , m_timeouts(timeouts)
{ }

FtpSession::~FtpSession()
{
    Close();
}

bool FtpSession::SetOption(int option, long milliseconds)
{
    // Zero is refused because TimeoutsSet uses 0 to mean that an option was not set.
    if (!IsTimeoutOption(option) || milliseconds <= 0 || milliseconds > INT32_MAX)
        return false;
    m_options[static_cast<std::size_t>(option)] = milliseconds;
    return true;
}

std::optional<long> FtpSession::OptionValue(int option) const
{
    if (!IsTimeoutOption(option))
        return std::nullopt;
    return m_options[static_cast<std::size_t>(option)];
}

bool FtpSession::SetupTimeouts()
{
    // All five are set even when one fails, as the fixed order says.
    bool ok = SetOption(ConnectTimeout, m_timeouts.connectMs);
    // SetOption stands left of && so that it still runs when an earlier option failed.
    ok = SetOption(ControlSendTimeout, m_timeouts.controlSendMs) && ok;
    ok = SetOption(ControlReceiveTimeout, m_timeouts.controlReceiveMs) && ok;
    ok = SetOption(DataSendTimeout, m_timeouts.dataSendMs) && ok;
    ok = SetOption(DataReceiveTimeout, m_timeouts.dataReceiveMs) && ok;
    if (!ok)
        ProgressLog::ReportFailure(m_status, "Could Not Set an FTP Timeout Value!");
    return ok;
}

FtpConnectResult FtpSession::GetFtpConnection(
    const std::string& machine, const std::string& user, const std::string& password)
{
    m_unreached.clear();
    const std::optional<FtpAddress> address = ParseMachine(machine);
    if (!address)
        return { FtpResult::Failed, nullptr };
    // Already reported: the caller goes to its clean-up as after the exception.
    if (RefuseUnsendable(m_status, RemoteField::UserId, user)
        || RefuseUnsendable(m_status, RemoteField::Password, password))
        return { FtpResult::Exception, nullptr };

    // SSH always encrypts: the FTP security setting has no say over an SFTP host.
    if (const std::string refusal = address->sftp ? std::string() : SecurityRefusal(m_settings);
        !refusal.empty()) {
        // The box is shown here, so the result is Exception, which tells the caller that nothing
        // is left to report.
        MessageBox(refusal, MsgButtons::Ok, MsgIcon::Exclamation);
        return { FtpResult::Exception, nullptr };
    }

    std::unique_ptr<TransferConnection> connection(new TransferConnection(*this, *address));
    // Listed before Open, so that the session's Close can already reach the connection while it is
    // being opened.
    m_connections.push_back(connection.get());
    const FtpResult result = connection->Open(user, password, m_settings, TimeoutsSet());
    if (result != FtpResult::Ok) {
        // Copied now, because the connection is destroyed when this return drops its only owner.
        m_unreached = connection->Unreached();
        return { result, nullptr };
    }
    return { FtpResult::Ok, std::move(connection) };
}

// Takes the last entry afresh on each pass instead of iterating, since Forget erases from
// m_connections and would invalidate an iterator.
void FtpSession::Close()
{
    // Each Close takes the connection off the list.
    while (!m_connections.empty())
        m_connections.back()->Close();
}

void FtpSession::ReportStep(const std::string& text)
{
    if (m_statusWindow)
        ProgressLog::ReportStep(*m_statusWindow, text);
    else
        ProgressLog::ShowStatus(m_status, text);
}

void FtpSession::BeginTransfer()
{
    if (m_statusWindow)
        m_statusWindow->BeginTransfer();
}

void FtpSession::EndTransfer()
{
    if (m_statusWindow)
        m_statusWindow->EndTransfer();
}

void FtpSession::ShowProgress(const std::string& text)
{
    if (m_statusWindow)
        m_statusWindow->SetProgress(text);
}

// Without a Status window this is false, so a caller can poll it without checking for one.
bool FtpSession::CancelRequested() const
{
    return m_statusWindow && m_statusWindow->CancelRequested();
}

bool FtpSession::TakesInput() const
{
    return m_statusWindow && m_statusWindow->InTransfer();
}

FtpTimeouts FtpSession::TimeoutsSet() const
{
    // The values are matched by position, so their order here must follow that of FtpTimeouts.
    return { OptionValue(ConnectTimeout).value_or(0), OptionValue(ControlSendTimeout).value_or(0),
        OptionValue(ControlReceiveTimeout).value_or(0), OptionValue(DataSendTimeout).value_or(0),
        OptionValue(DataReceiveTimeout).value_or(0) };
}

// Only drops the pointer and deletes nothing; a connection that is no longer listed is simply not
// found.
void FtpSession::Forget(TransferConnection* connection)
{
    m_connections.erase(
        std::remove(m_connections.begin(), m_connections.end(), connection), m_connections.end());
}

void FtpSession::OnStatusCallback(
    unsigned long context, unsigned long status, const void* info, unsigned long length)
{
    (void)context;
    (void)info;
    (void)length;
    const std::string text = InternetStatusText(static_cast<int>(status));
    if (!text.empty())
        ProgressLog::ShowStatus(m_status, "FTP: " + text);
}
