/*
 * Stands between the transfer commands and one RemoteConnection, FTP or SFTP. Going down, a call
 * is refused if the connection is closed or its name cannot be sent, then run, and its outcome is
 * turned into an FtpResult by Reported. Coming back up, the connection's events go to the Transfer
 * Log and to the session, which shows progress and supplies the cancel. The remote name is stored
 * before the connection is called because the log entries made during the call carry it. Open has
 * to come first; after Close the session is no longer reached.
 */
#include "transfer/TransferConnection.h"

#include <QCoreApplication>
#include <algorithm>
#include <chrono>

#include "files/UploadSource.h"
#include "text/Format.h"
#include "text/LineEnds.h"
#include "text/TextSizes.h"
#include "text/VisibleControlBytes.h"
#include "transfer/FtpConnect.h"
#include "transfer/FtpSession.h"
#include "transfer/UnsendableText.h"
#include "ui/MessageBox.h"
#include "ui/TransferLog.h"

namespace {
constexpr unsigned long kContext = 1;

std::int64_t NowMs()
{
    // The steady clock cannot jump when the system time is set, which would stall or flood the
    // progress display. Only differences between two values mean anything.
    return std::chrono::duration_cast<std::chrono::milliseconds>(
        std::chrono::steady_clock::now().time_since_epoch())
        .count();
}
} // namespace

TransferConnection::TransferConnection(FtpSession& session, FtpAddress address)
    : m_session(&session)
    , m_address(std::move(address))
{ }

TransferConnection::~TransferConnection()
{
    Close();
}

FtpResult TransferConnection::Open(const std::string& user, const std::string& password,
    const ConnectionSettings& settings, const FtpTimeouts& timeouts)
{
    if (m_address.sftp)
        return OpenSftp(user, password, timeouts);
    // This object is passed as the receiver of events, so its On... methods can be called while
    // Connect is still running.
    m_connection = MakeFtpConnection(m_address, user, password, settings, timeouts, *this);
    const RemoteResult connected = m_connection->Connect();
    // A host never reached: no error box, the caller tells it after its own first line.
    if (connected.outcome == RemoteOutcome::Error && !m_connection->Unreached().empty()) {
        // Failed tells the caller that nothing was shown yet. Other errors go through Reported,
        // which shows a box and gives Exception.
        m_unreached = m_connection->Unreached();
        return FtpResult::Failed;
    }
    return Reported(connected);
}

const std::vector<std::string>& TransferConnection::LastReplies() const
{
    // Static because a reference is returned: it must stay valid after the call when there is no
    // connection.
    static const std::vector<std::string> none;
    return m_connection ? m_connection->LastReplies() : none;
}

// None means go on. A closed connection gives Failed, with nothing shown.
std::optional<FtpResult> TransferConnection::RefuseCall(const std::string& name) const
{
    if (!IsOpen())
        return FtpResult::Failed;
    // Already reported: the caller goes to its clean-up as after the exception.
    if (RefuseUnsendable(m_session->Status(), RemoteField::FileName, name))
        return FtpResult::Exception;
    return std::nullopt;
}

FtpResult TransferConnection::GetFile(
    const std::string& remoteName, const std::string& localPath, Durability durability)
{
    FetchTarget target(localPath, durability);
    // The one byte beyond TextLimit lets a file that is too long be told from one of exactly the
    // limit.
    return Fetch(remoteName, target, TextSizes::TextLimit + 1);
}

FtpResult TransferConnection::GetFileKeeping(
    const std::string& remoteName, const std::string& localPath, std::string& bytes)
{
    FetchTarget target(localPath, Durability::Flushed);
    target.KeepBytes();
    const FtpResult fetched = Fetch(remoteName, target, TextSizes::TextLimit + 1);
    // Taken whatever the outcome, so a caller must look at the result before trusting the bytes to
    // be complete.
    bytes = target.TakeBytes();
    return fetched;
}

FtpResult TransferConnection::GetFileComparing(const std::string& remoteName,
    const std::string& localPath, std::string_view expected, bool& same)
{
    FetchTarget target(localPath, Durability::Written);
    target.CompareWith(expected);
    // Far enough past the text expected to tell a longer copy from it.
    const std::int64_t limit
        = std::max<std::int64_t>(TextSizes::TextLimit, static_cast<std::int64_t>(expected.size()))
        + 1;
    const FtpResult fetched = Fetch(remoteName, target, limit);
    // A failed or cancelled fetch never counts as the same, even if the bytes that did arrive
    // matched.
    same = fetched == FtpResult::Ok && target.Same();
    return fetched;
}

FtpResult TransferConnection::Fetch(
    const std::string& remoteName, FetchTarget& target, std::int64_t limit)
{
    if (const std::optional<FtpResult> refused = RefuseCall(remoteName))
        return *refused;
    m_localError = 0;
    m_remoteName = remoteName;
    const RemoteResult fetched = m_connection->Fetch(remoteName, target, limit);
    // Finish runs only after a good fetch; in every other case, a failed Finish included, the
    // target is abandoned.
    const bool finished = fetched.Ok() && target.Finish();
    if (!finished)
        target.Abandon();
    // Read after Finish and Abandon, so that an error from completing the local file is included.
    m_localError = target.LocalError();
    // The host did its part but the local file failed. Reported would return Ok here, so Failed is
    // returned directly, with the reason in m_localError.
    if (fetched.Ok() && !finished)
        return FtpResult::Failed;
    return Reported(fetched);
}

FtpResult TransferConnection::PutFile(
    const std::string& localPath, const std::string& remoteName, FilePlace place)
{
    if (const std::optional<FtpResult> refused = RefuseCall(remoteName))
        return *refused;
    m_localError = 0;
    m_remoteName = remoteName;
    // Cleared before the file is read, so that a local failure does not leave the reply of an
    // earlier upload.
    m_uploadReply.clear();
    UploadSource source = ReadUploadSource(localPath, place);
    if (!source.read) {
        m_localError = source.error;
        return FtpResult::Failed;
    }
    m_sentBytes = std::move(source.bytes);
    // In the text type each lone LF goes as CR LF, and the length told first is that one; over
    // SFTP the bytes go as they are.
    m_wireForm = m_connection->TextType() ? TextTypeWireForm(m_sentBytes) : std::nullopt;
    const RemoteResult stored
        = m_connection->Store(remoteName, m_wireForm ? *m_wireForm : m_sentBytes);
    // Kept for a refused upload as well as a good one.
    m_uploadReply = VisibleControlBytes(m_connection->LastReply());
    return Reported(stored);
}

FtpResult TransferConnection::ListPlace(
    const std::string& place, ListCommand command, std::string& text, std::string& where)
{
    if (const std::optional<FtpResult> refused = RefuseCall(place))
        return *refused;
    m_localError = 0;
    m_remoteName = place;
    return Reported(m_connection->List(place, command, text, where));
}

FtpResult TransferConnection::SendCommand(const std::string& line)
{
    if (const std::optional<FtpResult> refused = RefuseCall(line))
        return *refused;
    // There is no remote file in this call, so its log entries must not carry the name of the last
    // one.
    m_remoteName.clear();
    return Reported(m_connection->SendCommand(line));
}

FtpResult TransferConnection::ListBy(const std::string& commandLine, std::string& text)
{
    if (const std::optional<FtpResult> refused = RefuseCall(commandLine))
        return *refused;
    m_remoteName.clear();
    return Reported(m_connection->ListBy(commandLine, text));
}

FtpResult TransferConnection::StoreText(const std::string& remoteName, std::string_view text)
{
    if (const std::optional<FtpResult> refused = RefuseCall(remoteName))
        return *refused;
    m_remoteName = remoteName;
    m_uploadReply.clear();
    // Has to live until Store returns, since Store gets only a view of it; without a wire form the
    // view is of the caller's text.
    const std::optional<std::string> wire = TextTypeWireForm(text);
    const RemoteResult stored = m_connection->Store(remoteName, wire ? *wire : text);
    m_uploadReply = VisibleControlBytes(m_connection->LastReply());
    return Reported(stored);
}

namespace {
// A fetch into memory, up to its limit.
class StringSink : public ByteSink {
public:
    // Keeps a reference, so the string must outlive the sink.
    explicit StringSink(std::string& text)
        : m_text(text)
    { }
    bool Take(std::string_view bytes) override
    {
        // Nothing is counted here: the limit is enforced through the value given to the
        // connection's Fetch.
        m_text.append(bytes);
        return true;
    }
    // Drops what has come so far, so that the text does not hold the start of the file twice.
    bool Restart() override
    {
        m_text.clear();
        return true;
    }

private:
    std::string& m_text;
};
} // namespace

FtpResult TransferConnection::FetchText(
    const std::string& remoteName, std::string& text, std::int64_t limit)
{
    if (const std::optional<FtpResult> refused = RefuseCall(remoteName))
        return *refused;
    m_remoteName = remoteName;
    // Comes after the refusal test, so a refused call leaves the caller's text untouched.
    text.clear();
    StringSink sink(text);
    return Reported(m_connection->Fetch(remoteName, sink, limit));
}

FtpResult TransferConnection::AskFeatures(std::vector<std::string>& features)
{
    // No name goes out with this call, so being open is the only condition.
    if (!IsOpen())
        return FtpResult::Failed;
    m_remoteName.clear();
    return Reported(m_connection->AskFeatures(features));
}

// May be called again, as the destructor does: the session is told once and then dropped. The
// connection closes first, while its events can still reach the session, and the object is kept,
// so LastReplies can still be asked.
void TransferConnection::Close()
{
    if (m_connection)
        m_connection->Close();
    if (m_session)
        m_session->Forget(this);
    m_session = nullptr;
}

// Refused gives Failed without a box, leaving the words to the caller. Error shows its text here
// and gives Exception, which tells the caller that the user already knows.
FtpResult TransferConnection::Reported(const RemoteResult& result)
{
    switch (result.outcome) {
    case RemoteOutcome::Ok:
        return FtpResult::Ok;
    case RemoteOutcome::Refused:
        return FtpResult::Failed;
    case RemoteOutcome::Cancelled:
        if (m_session)
            m_session->ReportStep("FTP: Transfer Cancelled.");
        return FtpResult::Cancelled;
    case RemoteOutcome::Error:
        break;
    }
    MessageBox(result.errorText, MsgButtons::Ok, MsgIcon::Exclamation);
    return FtpResult::Exception;
}

void TransferConnection::OnStatus(InternetStatus code, const std::string& info)
{
    if (m_session)
        m_session->OnStatusCallback(kContext, static_cast<unsigned long>(code),
            info.empty() ? nullptr : info.c_str(), info.size());
}

void TransferConnection::OnCommandSent(const std::string& line)
{
    TransferLog::AddCommand(m_address.host, m_remoteName, line);
}

void TransferConnection::OnReplyReceived(const std::string& reply)
{
    TransferLog::AddReply(m_address.host, m_remoteName, reply);
}

void TransferConnection::OnPassiveRetry()
{
    if (m_session)
        m_session->ReportStep("FTP: Active Data Connection Failed. Retrying in Passive Mode...");
}

void TransferConnection::OnCallBegin()
{
    // Forgets the time of the last display, so the first progress of a new call is not held back
    // by the call before.
    m_progressShownMs = 0;
    if (m_session)
        m_session->BeginTransfer();
}

void TransferConnection::OnCallEnd()
{
    if (m_session)
        m_session->EndTransfer();
}

void TransferConnection::OnProgress(std::int64_t bytes, bool uploading)
{
    // At most ten times a second.
    const std::int64_t nowMs = NowMs();
    // After a display at 5000 ms, a call at 5060 is dropped and one at 5100 is shown.
    if (!m_session || nowMs - m_progressShownMs < 100)
        return;
    m_progressShownMs = nowMs;
    m_session->ShowProgress(
        Format(uploading ? "%lld bytes sent so far" : "%lld bytes received so far",
            static_cast<long long>(bytes)));
}

bool TransferConnection::OnWait()
{
    // Without a session nobody can cancel, so the wait goes on.
    if (!m_session)
        return false;
    // Repaints and the desktop's liveness checks go on; user input waits for the end of the
    // command, but for the Status window's Cancel (which drops input to the others).
    if (QCoreApplication::instance())
        QCoreApplication::processEvents(
            m_session->TakesInput() ? QEventLoop::AllEvents : QEventLoop::ExcludeUserInputEvents);
    // Asked after the events have run, so a Cancel click handled just now already counts.
    return m_session->CancelRequested();
}
