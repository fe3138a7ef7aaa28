/*
 * Carries file fetches, stores and folder listings over one SFTP login kept open by libcurl.
 * `Configure` prepares the handles, `Connect` logs in and learns the login folder, and the calls
 * after that reuse the same easy handle, so an option set for one call stays set until it is
 * changed. During `Perform` libcurl calls back into the static `On...` functions, which pass bytes
 * to the sink or the listing and leave flags and a stop reason in the members. `ResultOf` then
 * weighs these against libcurl's code, so each call must set its own state before it performs.
 */
#include "transfer/SftpConnection.h"

#include <algorithm>
#include <cerrno>
#include <sys/socket.h>
#include <unistd.h>

#include "core/RemotePlace.h"
#include "settings/WipeSecret.h"
#include "transfer/CurlPerform.h"
#include "transfer/SftpConnect.h"

namespace {
RemoteResult Refused()
{
    return { RemoteOutcome::Refused, {} };
}

// A path that names a file, not a folder (libcurl lists a folder for a path ending in "/").
bool NamesAFile(const std::string& path)
{
    return !path.empty() && path.back() != '/';
}

// A folder path with its "/" and "." steps tidied ("/a//b/./" gives "/a/b"), ".." taking the
// step before it away; "/" stays.
std::string TidyFolder(std::string_view path)
{
    std::vector<std::string_view> steps;
    std::size_t start = 0;
    // "<=" lets the last step through: in "/a" it starts at 1, `find` gives npos, `min` caps that
    // at 2, and `start` becomes 3, which ends the loop. An empty path gives one empty step, and so
    // "/".
    while (start <= path.size()) {
        const std::size_t slash = std::min(path.find('/', start), path.size());
        const std::string_view step = path.substr(start, slash - start);
        if (step == "..") {
            // A ".." with nothing before it is dropped, so "/../a" gives "/a".
            if (!steps.empty())
                steps.pop_back();
        } else if (!step.empty() && step != ".") {
            steps.push_back(step);
        }
        start = slash + 1;
    }
    std::string tidy;
    for (const std::string_view step : steps)
        tidy += "/" + std::string(step);
    return tidy.empty() ? "/" : tidy;
}
} // namespace

std::unique_ptr<SftpConnection> MakeSftpConnection(const FtpAddress& address,
    const SftpLogin& login, const FtpTimeouts& timeouts, ConnectionEvents& events)
{
    auto connection = std::make_unique<SftpConnection>(address, timeouts, events);
    // A failure in here is not reported yet: it waits in `m_unusable`, and `Connect` returns it.
    connection->Configure(login);
    return connection;
}

SftpConnection::SftpConnection(
    FtpAddress address, const FtpTimeouts& timeouts, ConnectionEvents& events)
    : m_address(std::move(address))
    , m_timeouts(timeouts)
    , m_call(events)
{
    InitialiseCurlOnce();
}

SftpConnection::~SftpConnection()
{
    Close();
}

void SftpConnection::Status(InternetStatus code, const std::string& info)
{
    m_call.events->OnStatus(code, info);
}

void SftpConnection::Configure(const SftpLogin& login)
{
    m_multi.reset(Curl().multiInit());
    m_easy.reset(Curl().easyInit());
    m_pwd.reset(Curl().slistAppend(nullptr, "pwd"));
    if (!m_multi || !m_easy || !m_pwd) {
        m_unusable
            = RemoteResult { RemoteOutcome::Error, Curl().easyStrerror(CURLE_OUT_OF_MEMORY) };
        return;
    }
    Status(InternetStatus::HandleCreated);
    m_secret = login.secret;
    m_acceptedKey = login.acceptedKey;
    // The first step that fails decides the error; the steps after it are skipped.
    CURLcode rc = SetLoginOptions(login);
    if (rc == CURLE_OK)
        rc = SetHooks();
    if (rc == CURLE_OK)
        rc = SetTimeouts();
    if (rc != CURLE_OK)
        m_unusable = RemoteResult { RemoteOutcome::Error, ErrorText(rc) };
}

CURLcode SftpConnection::Perform()
{
    // What the last call left is cleared, so that the replies, the lost connection and the error
    // text read afterwards belong to this call alone.
    m_replies.Begin();
    m_lostInCall = false;
    m_errorBuffer[0] = '\0';
    return PerformCurlCall(m_multi.get(), m_easy.get(), m_call);
}

RemoteResult SftpConnection::Connect()
{
    if (m_unusable)
        return *m_unusable;
    // A second attempt must not show the host key or the denied login of the one before.
    m_hostKey.reset();
    m_loginDenied = false;
    // The login folder, without a body: libcurl logs in, asks the host where that folder is
    // ("pwd"), and keeps the connection for the calls that follow.
    const std::string url = SftpUrl(m_address, "");
    CurlOptionSetter set { m_easy.get() };
    set(CURLOPT_URL, url.c_str());
    set(CURLOPT_NOBODY, 1L);
    set(CURLOPT_QUOTE, m_pwd.get());
    CURLcode rc = set.rc;
    if (rc == CURLE_OK)
        rc = Perform();
    // Taken off whether or not the login succeeded: the option stays on the handle, and "pwd"
    // would be sent again with each later transfer.
    Curl().easySetopt(m_easy.get(), CURLOPT_QUOTE, static_cast<curl_slist*>(nullptr));
    if (rc != CURLE_OK)
        return ConnectFailure(rc);
    m_home = TidyFolder(PlaceOfReplies(m_replies.All()));
    m_where = m_home;
    return {};
}

RemoteResult SftpConnection::ConnectFailure(CURLcode code)
{
    // A reason recorded during the call goes before libcurl's code, which would tell only that the
    // call ended.
    if (!m_call.stopReason.empty())
        return { RemoteOutcome::Error, m_call.stopReason };
    if (code == CURLE_ABORTED_BY_CALLBACK)
        return { RemoteOutcome::Cancelled, {} };
    m_loginDenied = code == CURLE_LOGIN_DENIED;
    m_unreached = UnreachedReason(code);
    return { RemoteOutcome::Error, ErrorText(code) };
}

std::optional<RemoteResult> SftpConnection::RefuseCall(
    const std::string& name, bool needsFile) const
{
    if (!IsOpen())
        return Refused();
    // This refusal carries its reason as an error; the other two are plain refusals without words.
    if (const auto reason = UnsendableBytes(RemoteField::FileName, name))
        return RemoteResult { RemoteOutcome::Error, *reason };
    if (needsFile && !NamesAFile(name))
        return Refused();
    return std::nullopt;
}

RemoteResult SftpConnection::Fetch(
    const std::string& remoteName, ByteSink& sink, std::int64_t limit)
{
    if (const std::optional<RemoteResult> refused = RefuseCall(remoteName, true))
        return *refused;
    m_sink = &sink;
    m_count = FetchCount { limit };
    m_sinkFailed = false;
    // `ResultOf` reads this flag: left on from a store, it would word a failed fetch as a host
    // that stopped writing.
    m_call.uploading = false;
    m_call.events->OnCommandSent("get " + remoteName);
    CURLcode rc
        = SetTransferOptions(SftpUrl(m_address, remoteName), false, m_timeouts.dataReceiveMs);
    if (rc == CURLE_OK) {
        // libcurl ends with CURLE_WRITE_ERROR whenever `OnWrite` returns fewer bytes than it was
        // given, be it at the limit or for a sink that failed. The two flags tell these apart, and
        // only the first counts as success.
        rc = Perform();
        // Stopped one byte past the limit: the sink holds all that will be read of it.
        if (rc == CURLE_WRITE_ERROR && m_count.stoppedAtLimit && !m_sinkFailed)
            rc = CURLE_OK;
    }
    // The sink is the caller's and is used only while this call runs.
    m_sink = nullptr;
    return ResultOf(rc);
}

RemoteResult SftpConnection::Store(const std::string& remoteName, std::string_view bytes)
{
    if (const std::optional<RemoteResult> refused = RefuseCall(remoteName, true))
        return *refused;
    m_call.upload = bytes;
    m_call.uploaded = 0;
    m_call.uploading = true;
    m_sinkFailed = false;
    m_call.events->OnCommandSent("put " + remoteName);
    CURLcode rc = SetTransferOptions(SftpUrl(m_address, remoteName), true, m_timeouts.dataSendMs);
    if (rc == CURLE_OK)
        rc = Perform();
    // Worked out while `uploading` is still set, since `ResultOf` needs it to explain a failure of
    // the SSH layer.
    const RemoteResult result = ResultOf(rc);
    m_call.upload = {};
    m_call.uploading = false;
    return result;
}

std::string SftpConnection::FolderOf(const std::string& place) const
{
    // No place means the folder last listed, or the login folder before any listing. A relative
    // place starts from the login folder, not from the last one: with "/home/u" as home,
    // "docs/../x" gives "/home/u/x".
    if (place.empty())
        return m_where;
    return TidyFolder(place.front() == '/' ? place : m_home + "/" + place);
}

RemoteResult SftpConnection::List(
    const std::string& place, ListCommand command, std::string& text, std::string& where)
{
    if (const std::optional<RemoteResult> refused = RefuseCall(place, false))
        return *refused;
    const std::string folder = FolderOf(place);
    // The "/" at the end makes libcurl list the folder instead of fetching a file: "/a" goes as
    // "/a/", while the root already ends in one.
    const std::string url = SftpUrl(m_address, folder == "/" ? folder : folder + "/");
    m_call.uploading = false;
    m_sinkFailed = false;
    std::string listing;
    // While this is set, `OnWrite` hands the bytes to it and not to a sink; it is reset after the
    // call, or the next fetch would be taken for a listing.
    m_listing.emplace(listing);
    m_call.events->OnCommandSent("ls " + folder);
    CURLcode rc = SetTransferOptions(url, false, m_timeouts.dataReceiveMs);
    // Names alone for NLST; otherwise the long form, as "ls -l" shows it.
    if (rc == CURLE_OK)
        rc = Curl().easySetopt(
            m_easy.get(), CURLOPT_DIRLISTONLY, command == ListCommand::Nlst ? 1L : 0L);
    if (rc == CURLE_OK)
        rc = Perform();
    Curl().easySetopt(m_easy.get(), CURLOPT_DIRLISTONLY, 0L);
    m_listing.reset();
    const RemoteResult result = ResultOf(rc);
    // A failed listing leaves the current folder and the caller's `text` and `where` as they were.
    if (result.Ok()) {
        m_where = folder;
        where = folder;
        text = std::move(listing);
    }
    return result;
}

RemoteResult SftpConnection::AskFeatures(std::vector<std::string>& features)
{
    // SFTP has no FEAT: nothing beyond the plain listing.
    features.clear();
    return IsOpen() ? RemoteResult {} : Refused();
}

RemoteResult SftpConnection::RefusedWith(const std::string& words)
{
    (void)m_replies.Take(words, {}, false);
    // The words are recorded and announced like a reply of the host, because the result itself
    // carries none.
    m_call.events->OnReplyReceived(words);
    return Refused();
}

RemoteResult SftpConnection::ResultOf(CURLcode code)
{
    if (!m_call.stopReason.empty())
        return { RemoteOutcome::Error, m_call.stopReason };
    // Checked before the code, which for a failed sink would be only libcurl's general write
    // error.
    if (m_sinkFailed)
        return Refused();
    switch (code) {
    case CURLE_OK:
        return {};
    case CURLE_ABORTED_BY_CALLBACK:
        return { RemoteOutcome::Cancelled, {} };
    case CURLE_REMOTE_FILE_NOT_FOUND:
        return RefusedWith("No such file or folder on the host.");
    case CURLE_REMOTE_ACCESS_DENIED:
        return RefusedWith("The host denied permission.");
    case CURLE_REMOTE_DISK_FULL:
        return RefusedWith("The host's disk is full.");
    case CURLE_SSH:
        // An upload that failed in the SSH layer: OpenSSH's server answers a full disk with a
        // plain failure, and libcurl gives the same code for a host that went away meanwhile
        // (it closes the connection either way, so the two cannot be told apart here).
        if (m_call.uploading)
            return RefusedWith(
                "The host stopped writing the file: its disk may be full, or the connection "
                "was lost.");
        break;
    default:
        break;
    }
    return { RemoteOutcome::Error, ErrorText(code) };
}

void SftpConnection::Close()
{
    // Closing the handles can close the socket, which runs `OnCloseSocket` and reports to the
    // events; they must still exist here, also when the destructor makes the call.
    CloseCurlHandles(m_multi, m_easy, m_call);
    m_pwd.reset();
    WipeSecret(m_secret);
}

int SftpConnection::OnHostKey(
    CURL*, const curl_khkey*, const curl_khkey* found, curl_khmatch match, void* self)
{
    auto* connection = static_cast<SftpConnection*>(self);
    if (match == CURLKHMATCH_OK)
        return CURLKHSTAT_FINE;
    std::string blob;
    // libcurl gives a raw key with its length, or Base64 text with length 0. Both become raw
    // bytes; text that does not decode leaves the blob empty, which is never accepted below.
    if (found && found->key)
        blob = found->len > 0 ? std::string(found->key, found->len)
                              : FromBase64(found->key).value_or(std::string());
    // The accepted key counts only for a host with no known key. When the known key differs, the
    // host is refused even if it shows the accepted one.
    if (match == CURLKHMATCH_MISSING && !blob.empty() && blob == connection->m_acceptedKey)
        return CURLKHSTAT_FINE;
    connection->m_hostKey = MetHostKey {
        match == CURLKHMATCH_MISMATCH ? HostKeyCheck::Changed : HostKeyCheck::Unknown, blob
    };
    // Refused before any login: no key or password has gone to this host.
    return CURLKHSTAT_REJECT;
}

curl_socket_t SftpConnection::OnOpenSocket(void* self, curlsocktype, curl_sockaddr* address)
{
    auto* connection = static_cast<SftpConnection*>(self);
    connection->m_call.TellConnecting();
    // Close-on-exec keeps the socket from passing to a program this process starts.
    return ::socket(address->family, address->socktype | SOCK_CLOEXEC, address->protocol);
}

int SftpConnection::OnCloseSocket(void* self, curl_socket_t socket)
{
    auto* connection = static_cast<SftpConnection*>(self);
    // libcurl closes the connection after any failure of the SSH layer; whether the host had
    // already gone (end of stream, reset) tells a lost connection from a refused write.
    char next = 0;
    // Peeks without waiting and without taking the byte: 0 is the end of the stream, while EAGAIN
    // means a connection that is open but quiet.
    const ssize_t peeked = ::recv(socket, &next, 1, MSG_PEEK | MSG_DONTWAIT);
    if (peeked == 0 || (peeked < 0 && errno != EAGAIN && errno != EWOULDBLOCK))
        connection->m_lostInCall = true;
    connection->Status(InternetStatus::ClosingConnection);
    const int result = ::close(socket);
    connection->Status(InternetStatus::ConnectionClosed);
    return result;
}

int SftpConnection::OnDebug(CURL*, curl_infotype type, char* data, size_t size, void* self)
{
    // Only the step of the connection is taken from the trace; nothing of it is kept.
    if (type == CURLINFO_TEXT && std::string_view(data, size).starts_with("Connected to"))
        static_cast<SftpConnection*>(self)->Status(InternetStatus::ConnectedToServer);
    return 0;
}

size_t SftpConnection::OnHeader(char* data, size_t size, size_t count, void* self)
{
    // The answers of the quoted commands ("pwd"), one line each.
    auto* connection = static_cast<SftpConnection*>(self);
    std::string line(data, size * count);
    while (!line.empty() && (line.back() == '\n' || line.back() == '\r'))
        line.pop_back();
    if (std::optional<std::string> stop = connection->m_replies.Take(line, {}, false))
        connection->m_call.stopReason = std::move(*stop);
    // Reported as taken even when a stop was asked for; `stopReason` carries that to the result.
    return size * count;
}

size_t SftpConnection::OnWrite(char* data, size_t size, size_t count, void* self)
{
    auto* connection = static_cast<SftpConnection*>(self);
    const std::string_view bytes(data, size * count);
    if (connection->m_listing) {
        std::optional<std::string> stop = connection->m_listing->Take(bytes);
        if (!stop)
            return bytes.size();
        connection->m_call.stopReason = std::move(*stop);
        return 0;
    }
    std::size_t taken = 0;
    if (!connection->m_sink
        || !TakeUpToLimit(*connection->m_sink, bytes, connection->m_count, taken)) {
        // Set only when there was a sink to fail: bytes that come without one end the call as an
        // ordinary error, not as a refusal.
        connection->m_sinkFailed = connection->m_sink != nullptr;
        return 0;
    }
    return taken;
}
