#include "transfer/FtpConnection.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <sys/socket.h>
#include <unistd.h>

#include "core/RemotePlace.h"
#include "settings/WipeSecret.h"
#include "transfer/CurlPerform.h"
#include "transfer/DataPeerCheck.h"
#include "transfer/FtpConnect.h"

namespace {
// A server's refusal of the file itself, or a sink that would take no more: a plain failure
// that the caller reports in its own words.
bool IsPlainFailure(CURLcode code)
{
    switch (code) {
    case CURLE_REMOTE_FILE_NOT_FOUND:
    case CURLE_FTP_COULDNT_RETR_FILE:
    case CURLE_UPLOAD_FAILED:
    case CURLE_REMOTE_ACCESS_DENIED:
    case CURLE_REMOTE_DISK_FULL:
    case CURLE_WRITE_ERROR:
    case CURLE_READ_ERROR:
        return true;
    default:
        return false;
    }
}

// Protected data connections are always passive: libcurl 7.88 accepts the host's active data
// connection but never starts TLS on it, so every protected active transfer would fail.
bool PassiveFromTheStart(const ConnectionSettings& settings)
{
    return settings.dataMode == FtpDataMode::Passive || settings.RequiresTls();
}

// The host would not take, or never made, the active data connection.
bool RefusedActive(CURLcode code)
{
    return code == CURLE_FTP_PORT_FAILED || code == CURLE_FTP_ACCEPT_FAILED
        || code == CURLE_FTP_ACCEPT_TIMEOUT;
}

// Nothing but a name that ends in a file: libcurl would list a folder for an empty name or
// one ending in "/", and that listing must never pass for the file.
bool NamesAFile(const std::string& remoteName)
{
    return !remoteName.empty() && remoteName.back() != '/';
}

std::string TrimLineEnd(const char* data, size_t size)
{
    std::string line(data, size);
    while (!line.empty() && (line.back() == '\n' || line.back() == '\r'))
        line.pop_back();
    return line;
}

// The verb of a command line, upper-cased ("pass x" gives "PASS").
std::string VerbOf(std::string_view command)
{
    std::string verb(command.substr(0, command.find(' ')));
    for (char& c : verb)
        c = static_cast<char>(c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c);
    return verb;
}

RemoteResult Refused()
{
    return { RemoteOutcome::Refused, {} };
}
} // namespace

std::unique_ptr<RemoteConnection> MakeFtpConnection(const FtpAddress& address,
    const std::string& user, const std::string& password, const ConnectionSettings& settings,
    const FtpTimeouts& timeouts, ConnectionEvents& events)
{
    auto connection = std::make_unique<FtpConnection>(address, settings, timeouts, events);
    connection->Configure(user, password);
    return connection;
}

FtpConnection::FtpConnection(FtpAddress address, const ConnectionSettings& settings,
    const FtpTimeouts& timeouts, ConnectionEvents& events)
    : m_address(std::move(address))
    , m_settings(settings)
    , m_timeouts(timeouts)
    , m_call(events)
{
    InitialiseCurlOnce();
}

FtpConnection::~FtpConnection()
{
    Close();
}

void FtpConnection::Status(InternetStatus code, const std::string& info)
{
    if (m_call.events)
        m_call.events->OnStatus(code, info);
}

void FtpConnection::Configure(const std::string& user, const std::string& password)
{
    m_multi.reset(Curl().multiInit());
    m_easy.reset(Curl().easyInit());
    m_prequote.reset(Curl().slistAppend(nullptr, "TYPE A"));
    // Appending to a list gives back its head, or null (the list as it was) when out of memory.
    for (const std::string& command : m_settings.codePageCommands)
        if (m_prequote && !Curl().slistAppend(m_prequote.get(), command.c_str()))
            m_prequote.reset();
    if (!m_multi || !m_easy || !m_prequote) {
        m_unusable
            = RemoteResult { RemoteOutcome::Error, Curl().easyStrerror(CURLE_OUT_OF_MEMORY) };
        return;
    }
    Status(InternetStatus::HandleCreated);
    m_password = password;
    CURLcode rc = SetLoginOptions(user, password);
    if (rc == CURLE_OK)
        rc = SetStatusHooks();
    if (rc == CURLE_OK)
        rc = SetControlTimeouts();
    if (rc == CURLE_OK)
        rc = SetSecurity();
    if (rc == CURLE_OK)
        rc = SetDataConnection(PassiveFromTheStart(m_settings));
    if (rc != CURLE_OK)
        m_unusable = ErrorOf(rc);
}

RemoteResult FtpConnection::Connect()
{
    if (m_unusable)
        return *m_unusable;
    // A transfer without a body on the server's root: libcurl connects and logs in, and the
    // logged-in connection stays with the multi handle for the transfers that follow.
    CURLcode rc = Curl().easySetopt(m_easy.get(), CURLOPT_NOBODY, 1L);
    if (rc == CURLE_OK)
        rc = Perform();
    if (rc == CURLE_OK)
        return {};
    if (!m_call.stopReason.empty())
        return { RemoteOutcome::Error, m_call.stopReason };
    if (rc == CURLE_ABORTED_BY_CALLBACK)
        return { RemoteOutcome::Cancelled, {} };
    m_unreached = UnreachedReason(rc);
    return ErrorOf(rc);
}

CURLcode FtpConnection::Perform()
{
    m_replies.Begin();
    m_connected = false;
    m_errorBuffer[0] = '\0';
    return PerformCurlCall(m_multi.get(), m_easy.get(), m_call);
}

CURLcode FtpConnection::PerformTransfer()
{
    const CURLcode rc = Perform();
    if (m_passive || m_settings.dataMode != FtpDataMode::ActiveThenPassive || !RefusedActive(rc)
        || m_sinkFailed)
        return rc;
    if (!FallBackToPassive(rc))
        return rc;
    return Perform();
}

bool FtpConnection::FallBackToPassive(CURLcode activeResult)
{
    // A host that never connected back still holds the command as pending: the retry goes
    // over a new login (the old connection is closed with QUIT).
    if (activeResult == CURLE_FTP_ACCEPT_TIMEOUT) {
        m_multi.reset(Curl().multiInit());
        if (!m_multi)
            return false;
    }
    // Nothing was moved: the host never had a data connection. The transfer starts afresh.
    if (m_sink && !m_sink->Restart())
        return false;
    m_fetched = 0;
    m_call.uploaded = 0;
    if (SetDataConnection(true) != CURLE_OK)
        return false;
    m_call.events->OnPassiveRetry();
    return true;
}

std::optional<RemoteResult> FtpConnection::RefuseTransfer(const std::string& remoteName) const
{
    if (!IsOpen())
        return Refused();
    // A name that cannot go as typed never reaches the wire (the caller checks it first and
    // tells the user why).
    if (const auto reason = UnsendableBytes(RemoteField::FileName, remoteName))
        return RemoteResult { RemoteOutcome::Error, *reason };
    if (!NamesAFile(remoteName))
        return Refused();
    return std::nullopt;
}

RemoteResult FtpConnection::Fetch(const std::string& remoteName, ByteSink& sink, std::int64_t limit)
{
    if (const std::optional<RemoteResult> refused = RefuseTransfer(remoteName))
        return *refused;
    m_sink = &sink;
    m_fetchLimit = limit;
    m_fetched = 0;
    m_stoppedAtLimit = false;
    m_sinkFailed = false;
    m_call.uploading = false;
    CURLcode rc = SetTransferOptions(remoteName, false, m_timeouts.dataReceiveMs);
    if (rc == CURLE_OK) {
        rc = PerformTransfer();
        // Stopped one byte past the limit: the sink holds all that will be read of it.
        if (rc == CURLE_WRITE_ERROR && m_stoppedAtLimit && !m_sinkFailed)
            rc = CURLE_OK;
    }
    m_sink = nullptr;
    return rc == CURLE_OK ? RemoteResult {} : ResultOf(rc);
}

RemoteResult FtpConnection::Store(const std::string& remoteName, std::string_view bytes)
{
    if (const std::optional<RemoteResult> refused = RefuseTransfer(remoteName))
        return *refused;
    m_replies.Begin();
    m_call.upload = bytes;
    m_call.uploaded = 0;
    m_call.uploading = true;
    m_sinkFailed = false;
    CURLcode rc = SetTransferOptions(remoteName, true, m_timeouts.dataSendMs);
    if (rc == CURLE_OK)
        rc = PerformTransfer();
    m_call.upload = {};
    m_call.uploading = false;
    return ResultOf(rc);
}

RemoteResult FtpConnection::List(
    const std::string& place, ListCommand command, std::string& text, std::string& where)
{
    if (!IsOpen())
        return Refused();
    if (const auto reason = UnsendableBytes(RemoteField::FileName, place))
        return { RemoteOutcome::Error, *reason };
    CurlList quote;
    if (!place.empty())
        quote.reset(Curl().slistAppend(nullptr, ("CWD " + place).c_str()));
    curl_slist* withPwd = Curl().slistAppend(quote.get(), "PWD");
    if (!withPwd)
        return Refused();
    quote.release();
    quote.reset(withPwd);
    static constexpr const char* verbs[] = { "MLSD", "LIST", "NLST" };
    m_call.uploading = false;
    m_sinkFailed = false;
    std::string listing;
    m_listing.emplace(listing);
    CURLcode rc = SetListingOptions(quote.get(), verbs[static_cast<int>(command)]);
    if (rc == CURLE_OK)
        rc = PerformTransfer();
    ClearListingOptions();
    where = PlaceOfReplies(m_replies.All());
    text = std::move(listing);
    // A place the host would not change to is refused like a file it would not send.
    return ResultOf(rc == CURLE_QUOTE_ERROR ? CURLE_REMOTE_ACCESS_DENIED : rc);
}

RemoteResult FtpConnection::AskFeatures(std::vector<std::string>& features)
{
    // A host that does not know FEAT answers 500, which is no failure here.
    const RemoteResult result = SendCommand("FEAT");
    features = m_replies.All();
    return result;
}

RemoteResult FtpConnection::SendCommand(const std::string& line)
{
    if (!IsOpen())
        return Refused();
    if (line.empty() || UnsendableBytes(RemoteField::FileName, line))
        return Refused();
    // "*": a refusal (500 and the like) is a reply like any other here, and leaves the login as
    // it was.
    CurlList quote(Curl().slistAppend(nullptr, ("*" + line).c_str()));
    if (!quote)
        return Refused();
    m_sinkFailed = false;
    CURLcode rc = SetListingOptions(quote.get(), nullptr);
    if (rc == CURLE_OK)
        rc = Perform();
    ClearListingOptions();
    return ResultOf(rc);
}

RemoteResult FtpConnection::ListBy(const std::string& commandLine, std::string& text)
{
    if (!IsOpen())
        return Refused();
    if (commandLine.empty() || UnsendableBytes(RemoteField::FileName, commandLine))
        return Refused();
    m_call.uploading = false;
    m_sinkFailed = false;
    std::string listing;
    m_listing.emplace(listing);
    CURLcode rc = SetListingOptions(nullptr, commandLine.c_str());
    if (rc == CURLE_OK)
        rc = PerformTransfer();
    ClearListingOptions();
    text = std::move(listing);
    return ResultOf(rc);
}

RemoteResult FtpConnection::ResultOf(CURLcode code) const
{
    if (!m_call.stopReason.empty())
        return { RemoteOutcome::Error, m_call.stopReason };
    if (m_sinkFailed)
        return Refused();
    if (code == CURLE_OK)
        return {};
    if (IsPlainFailure(code))
        return Refused();
    if (code == CURLE_ABORTED_BY_CALLBACK)
        return { RemoteOutcome::Cancelled, {} };
    return ErrorOf(code);
}

void FtpConnection::Close()
{
    CloseCurlHandles(m_multi, m_easy, m_call);
    m_prequote.reset();
    WipeSecret(m_password);
}

void FtpConnection::StopCall(std::string reason)
{
    if (m_call.stopReason.empty())
        m_call.stopReason = std::move(reason);
}

void FtpConnection::TakeReply(std::string line)
{
    if (!m_call.stopReason.empty())
        return;
    if (std::optional<std::string> stop = m_replies.Take(line, m_password, m_lastVerb == "PASS")) {
        StopCall(std::move(*stop));
        return;
    }
    m_call.events->OnReplyReceived(m_replies.Last());
}

curl_socket_t FtpConnection::OnOpenSocket(void* self, curlsocktype, curl_sockaddr* address)
{
    auto* connection = static_cast<FtpConnection*>(self);
    connection->m_call.TellConnecting();
    const curl_socket_t socket
        = ::socket(address->family, address->socktype | SOCK_CLOEXEC, address->protocol);
    if (socket != CURL_SOCKET_BAD)
        connection->m_openSockets.push_back(socket);
    return socket;
}

int FtpConnection::OnCloseSocket(void* self, curl_socket_t socket)
{
    auto* connection = static_cast<FtpConnection*>(self);
    std::vector<int>& open = connection->m_openSockets;
    open.erase(std::remove(open.begin(), open.end(), socket), open.end());
    connection->Status(InternetStatus::ClosingConnection);
    const int result = ::close(socket);
    connection->Status(InternetStatus::ConnectionClosed);
    return result;
}

int FtpConnection::OnSocketOption(void* self, curl_socket_t socket, curlsocktype purpose)
{
    if (purpose != CURLSOCKTYPE_ACCEPT)
        return CURL_SOCKOPT_OK;
    auto* connection = static_cast<FtpConnection*>(self);
    std::optional<std::string> foreign = ForeignDataPeer(socket, connection->m_openSockets);
    if (!foreign)
        return CURL_SOCKOPT_OK;
    connection->StopCall(std::move(*foreign));
    return CURL_SOCKOPT_ERROR;
}

int FtpConnection::OnDebug(CURL*, curl_infotype type, char* data, size_t size, void* self)
{
    auto* connection = static_cast<FtpConnection*>(self);
    switch (type) {
    case CURLINFO_TEXT:
        if (std::string_view(data, size).starts_with("Connected to")) {
            connection->m_connected = true;
            connection->Status(InternetStatus::ConnectedToServer);
        }
        if (std::optional<std::string> stop = ReplyStopInTrace(std::string_view(data, size)))
            connection->StopCall(std::move(*stop));
        break;
    case CURLINFO_HEADER_OUT:
        connection->m_lastVerb = VerbOf(std::string_view(data, size));
        if (connection->m_lastVerb == "SITE")
            connection->m_lastSiteCommand = TrimLineEnd(data, size);
        {
            std::string line = TrimLineEnd(data, size);
            connection->m_call.events->OnCommandSent(line);
            // PASS's line holds the password: no copy of it stays behind in freed memory.
            WipeSecret(line);
        }
        connection->Status(InternetStatus::SendingRequest);
        connection->Status(InternetStatus::RequestSent);
        break;
    case CURLINFO_HEADER_IN:
        connection->TakeReply(TrimLineEnd(data, size));
        connection->Status(InternetStatus::ReceivingResponse);
        connection->Status(InternetStatus::CtrlResponseReceived);
        break;
    default:
        break;
    }
    return 0;
}

size_t FtpConnection::OnWrite(char* data, size_t size, size_t count, void* self)
{
    auto* connection = static_cast<FtpConnection*>(self);
    const std::string_view bytes(data, size * count);
    if (connection->m_listing) {
        std::optional<std::string> stop = connection->m_listing->Take(bytes);
        if (!stop)
            return bytes.size();
        connection->StopCall(std::move(*stop));
        return 0;
    }
    std::size_t taken = 0;
    // Fewer bytes than given: libcurl stops the transfer (CURLE_WRITE_ERROR).
    return connection->TakeFetched(bytes, taken) ? taken : 0;
}

bool FtpConnection::TakeFetched(std::string_view bytes, std::size_t& taken)
{
    if (!m_sink)
        return false;
    FetchCount count { m_fetchLimit, m_fetched, m_stoppedAtLimit };
    if (!TakeUpToLimit(*m_sink, bytes, count, taken)) {
        m_sinkFailed = true;
        return false;
    }
    m_fetched = count.fetched;
    m_stoppedAtLimit = count.stoppedAtLimit;
    return true;
}
