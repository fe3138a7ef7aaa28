// The libcurl options of an SFTP connection: the login by one method, the host-key check, the
// hooks and the time-outs, and the words of its errors.
#include <cerrno>
#include <cstring>
#include <sys/stat.h>

#include "text/Format.h"
#include "text/VisibleControlBytes.h"
#include "transfer/CurlPerform.h"
#include "transfer/SftpConnection.h"

namespace {
bool IsFile(const std::string& path)
{
    struct stat status;
    return ::stat(path.c_str(), &status) == 0 && S_ISREG(status.st_mode);
}

} // namespace

CURLcode SftpConnection::SetLoginOptions(const SftpLogin& login)
{
    CurlOptionSetter set { m_easy.get() };
    set(CURLOPT_PROTOCOLS_STR, "sftp");
    set(CURLOPT_NOSIGNAL, 1L);
    // Straight to the host, whatever proxy the environment names.
    set(CURLOPT_PROXY, "");
    set(CURLOPT_PATH_AS_IS, 1L);
    set(CURLOPT_USERNAME, login.user.c_str());
    // The host key is checked against the user's known_hosts (hashed entries too) before any
    // login method is tried; OnHostKey decides on a key the file does not hold.
    set(CURLOPT_SSH_KNOWNHOSTS, login.knownHosts.c_str());
    set(CURLOPT_SSH_KEYFUNCTION, &SftpConnection::OnHostKey);
    set(CURLOPT_SSH_KEYDATA, this);
    switch (login.method) {
    case SshLoginMethod::Agent:
        set(CURLOPT_SSH_AUTH_TYPES, static_cast<long>(CURLSSH_AUTH_AGENT));
        break;
    case SshLoginMethod::KeyFile: {
        set(CURLOPT_SSH_AUTH_TYPES, static_cast<long>(CURLSSH_AUTH_PUBLICKEY));
        set(CURLOPT_SSH_PRIVATE_KEYFILE, login.keyFile.c_str());
        // Without a public key file beside it, libssh2 takes the public key from the private.
        const std::string publicKey = login.keyFile + ".pub";
        set(CURLOPT_SSH_PUBLIC_KEYFILE, IsFile(publicKey) ? publicKey.c_str() : "");
        if (!m_secret.empty())
            set(CURLOPT_KEYPASSWD, m_secret.c_str());
        break;
    }
    case SshLoginMethod::Password:
        set(CURLOPT_SSH_AUTH_TYPES,
            static_cast<long>(CURLSSH_AUTH_PASSWORD | CURLSSH_AUTH_KEYBOARD));
        set(CURLOPT_PASSWORD, m_secret.c_str());
        break;
    }
    return set.rc;
}

CURLcode SftpConnection::SetHooks()
{
    CurlOptionSetter set { m_easy.get() };
    set(CURLOPT_ERRORBUFFER, m_errorBuffer);
    m_call.host = m_address.host;
    set(CURLOPT_RESOLVER_START_FUNCTION, &CurlCallState::OnResolverStart);
    set(CURLOPT_RESOLVER_START_DATA, &m_call);
    set(CURLOPT_OPENSOCKETFUNCTION, &SftpConnection::OnOpenSocket);
    set(CURLOPT_OPENSOCKETDATA, this);
    set(CURLOPT_CLOSESOCKETFUNCTION, &SftpConnection::OnCloseSocket);
    set(CURLOPT_CLOSESOCKETDATA, this);
    // The trace goes only to OnDebug, which takes the connection's steps from it and keeps
    // nothing.
    set(CURLOPT_DEBUGFUNCTION, &SftpConnection::OnDebug);
    set(CURLOPT_DEBUGDATA, this);
    set(CURLOPT_VERBOSE, 1L);
    set(CURLOPT_HEADERFUNCTION, &SftpConnection::OnHeader);
    set(CURLOPT_HEADERDATA, this);
    set(CURLOPT_WRITEFUNCTION, &SftpConnection::OnWrite);
    set(CURLOPT_WRITEDATA, this);
    set(CURLOPT_READFUNCTION, &CurlCallState::OnRead);
    set(CURLOPT_READDATA, &m_call);
    set(CURLOPT_XFERINFOFUNCTION, &CurlCallState::OnProgress);
    set(CURLOPT_XFERINFODATA, &m_call);
    set(CURLOPT_NOPROGRESS, 0L);
    return set.rc;
}

CURLcode SftpConnection::SetTimeouts()
{
    CurlOptionSetter set { m_easy.get() };
    // The connect covers the TCP connect, the key exchange and the login.
    if (m_timeouts.connectMs > 0)
        set(CURLOPT_CONNECTTIMEOUT_MS, m_timeouts.connectMs);
    if (m_timeouts.controlReceiveMs > 0)
        set(CURLOPT_SERVER_RESPONSE_TIMEOUT, WholeSeconds(m_timeouts.controlReceiveMs));
    return set.rc;
}

CURLcode SftpConnection::SetTransferOptions(const std::string& url, bool upload, long dataTimeoutMs)
{
    CurlOptionSetter set { m_easy.get() };
    set(CURLOPT_URL, url.c_str());
    set(CURLOPT_NOBODY, 0L);
    set(CURLOPT_UPLOAD, upload ? 1L : 0L);
    set(CURLOPT_INFILESIZE_LARGE,
        static_cast<curl_off_t>(upload ? static_cast<std::int64_t>(m_call.upload.size()) : -1));
    // A data flow that stalls for the time-out ends the call.
    if (dataTimeoutMs > 0) {
        set(CURLOPT_LOW_SPEED_LIMIT, 1L);
        set(CURLOPT_LOW_SPEED_TIME, WholeSeconds(dataTimeoutMs));
    }
    return set.rc;
}

std::string SftpConnection::ErrorText(CURLcode code) const
{
    if (code == CURLE_SSH && m_lostInCall)
        return "The connection to the host was lost.";
    switch (code) {
    case CURLE_LOGIN_DENIED:
        return "The host refused the login.";
    case CURLE_PEER_FAILED_VERIFICATION:
        return m_hostKey && m_hostKey->check == HostKeyCheck::Changed
            ? "The host's key has changed: no login was tried."
            : "The host's key was not accepted: no login was tried.";
    case CURLE_RECV_ERROR:
    case CURLE_SEND_ERROR:
    case CURLE_PARTIAL_FILE:
    case CURLE_GOT_NOTHING:
        return "The connection to the host was lost.";
    case CURLE_OPERATION_TIMEDOUT:
        return "The host stopped answering in time; the connection was closed.";
    default:
        break;
    }
    std::string text = Curl().easyStrerror(code);
    if (m_errorBuffer[0] != '\0')
        text += "\n" + VisibleControlBytes(m_errorBuffer);
    return text;
}

std::string SftpConnection::UnreachedReason(CURLcode code) const
{
    std::string reason;
    if (code == CURLE_COULDNT_RESOLVE_HOST)
        reason = "host name not known";
    else if (code == CURLE_COULDNT_CONNECT) {
        long osError = 0;
        if (Curl().easyGetinfo(m_easy.get(), CURLINFO_OS_ERRNO, &osError) != CURLE_OK)
            osError = 0;
        reason = osError == ETIMEDOUT ? "no answer" : ConnectFailureWords(osError);
    }
    if (reason.empty())
        return {};
    const std::string host = m_address.ipv6 ? "[" + m_address.host + "]" : m_address.host;
    return Format("Host %s, port %d: %s.", host.c_str(), m_address.port, reason.c_str());
}
