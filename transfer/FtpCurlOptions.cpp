// The libcurl options of an FTP connection: the login, the hooks, the time-outs, TLS and the
// data connection, and the words of its errors.
#include <cerrno>
#include <cstring>

#include "text/Format.h"
#include "text/VisibleControlBytes.h"
#include "transfer/CurlPerform.h"
#include "transfer/FtpConnection.h"

// How the five time-outs reach libcurl:
// - connect: CURLOPT_CONNECTTIMEOUT_MS, which covers the TCP connect and the FTP login
//   (greeting, USER, PASS): libcurl counts both as its connect phase.
// - control send: libcurl has no option of its own for it. A command is a few bytes written
//   into the socket buffer; a server that stops reading shows up as a missing reply, which the
//   control receive time-out ends.
// - control receive: CURLOPT_SERVER_RESPONSE_TIMEOUT, the wait for each reply, in whole
//   seconds (rounded up).
// - data send and data receive, the one of the transfer's direction: CURLOPT_ACCEPTTIMEOUT_MS
//   for the server's connection back to us (active mode), and CURLOPT_LOW_SPEED_LIMIT of 1 byte
//   per second over CURLOPT_LOW_SPEED_TIME (whole seconds) for a data connection that stalls.

namespace {
using OptionSetter = CurlOptionSetter;

// The data connection's time-out (none when 0): the wait for the host to connect back in
// active mode, and a stall of the data once it flows.
void SetDataTimeout(OptionSetter& set, long milliseconds)
{
    if (milliseconds <= 0)
        return;
    set(CURLOPT_ACCEPTTIMEOUT_MS, milliseconds);
    set(CURLOPT_LOW_SPEED_LIMIT, 1L);
    set(CURLOPT_LOW_SPEED_TIME, WholeSeconds(milliseconds));
}

// Seconds as a person reads them: "15", "0.3".
std::string Seconds(long milliseconds)
{
    return Format("%g", static_cast<double>(milliseconds) / 1000.0);
}

// Failures of TLS, whose reason (the certificate check that failed) libcurl gives only in its
// error buffer.
bool IsTlsFailure(CURLcode code)
{
    switch (code) {
    case CURLE_PEER_FAILED_VERIFICATION:
    case CURLE_SSL_CONNECT_ERROR:
    case CURLE_SSL_CERTPROBLEM:
    case CURLE_SSL_CACERT_BADFILE:
    case CURLE_SSL_ISSUER_ERROR:
    case CURLE_SSL_PINNEDPUBKEYNOTMATCH:
    case CURLE_SSL_INVALIDCERTSTATUS:
        return true;
    default:
        return false;
    }
}
} // namespace

CURLcode FtpConnection::SetLoginOptions(const std::string& user, const std::string& password)
{
    const std::string base = FtpUrlBase(m_address);
    OptionSetter set { m_easy.get() };
    set(CURLOPT_URL, base.c_str());
    set(CURLOPT_PROTOCOLS_STR, "ftp");
    set(CURLOPT_NOSIGNAL, 1L);
    // Straight to the machine: libcurl would otherwise follow ftp_proxy, all_proxy and the
    // like from the environment, hand the user ID and password to that proxy and, over HTTP,
    // lose TYPE A, active mode and the verbatim name. An empty proxy outranks every variable.
    set(CURLOPT_PROXY, "");
    // The credentials go in their own options, never into the URL.
    set(CURLOPT_USERNAME, user.c_str());
    set(CURLOPT_PASSWORD, password.c_str());
    // No CWD: the whole name goes to RETR/STOR as it stands, MVS names included.
    set(CURLOPT_FTP_FILEMETHOD, static_cast<long>(CURLFTPMETHOD_NOCWD));
    set(CURLOPT_PATH_AS_IS, 1L);
    // Binary on our side: "TYPE A" goes as a pre-transfer command, so the server converts
    // line ends and libcurl passes every byte as it comes.
    set(CURLOPT_TRANSFERTEXT, 0L);
    // Servers that refuse SIZE would otherwise stop the fetch.
    set(CURLOPT_IGNORE_CONTENT_LENGTH, 1L);
    return set.rc;
}

CURLcode FtpConnection::SetStatusHooks()
{
    OptionSetter set { m_easy.get() };
    m_call.host = m_address.host;
    set(CURLOPT_RESOLVER_START_FUNCTION, &CurlCallState::OnResolverStart);
    set(CURLOPT_RESOLVER_START_DATA, &m_call);
    set(CURLOPT_OPENSOCKETFUNCTION, &FtpConnection::OnOpenSocket);
    set(CURLOPT_OPENSOCKETDATA, this);
    set(CURLOPT_CLOSESOCKETFUNCTION, &FtpConnection::OnCloseSocket);
    set(CURLOPT_CLOSESOCKETDATA, this);
    // Sees the data connection a host makes in active mode before a byte moves over it.
    set(CURLOPT_SOCKOPTFUNCTION, &FtpConnection::OnSocketOption);
    set(CURLOPT_SOCKOPTDATA, this);
    // libcurl's trace goes only to OnDebug, which classifies it for the status codes and never
    // prints or keeps what was sent (the PASS command passes through it).
    set(CURLOPT_DEBUGFUNCTION, &FtpConnection::OnDebug);
    set(CURLOPT_DEBUGDATA, this);
    set(CURLOPT_VERBOSE, 1L);
    // The bytes moved so far and the stop: libcurl calls this at least once a second.
    set(CURLOPT_XFERINFOFUNCTION, &CurlCallState::OnProgress);
    set(CURLOPT_XFERINFODATA, &m_call);
    set(CURLOPT_NOPROGRESS, 0L);
    return set.rc;
}

CURLcode FtpConnection::SetDataConnection(bool passive)
{
    m_passive = passive;
    OptionSetter set { m_easy.get() };
    if (passive) {
        // EPSV first; libcurl falls back to PASV when the host refuses it.
        set(CURLOPT_FTPPORT, static_cast<const char*>(nullptr));
        set(CURLOPT_FTP_USE_EPSV, 1L);
    } else {
        // Active mode on the control connection's own address: EPRT or PORT.
        set(CURLOPT_FTPPORT, "-");
    }
    return set.rc;
}

CURLcode FtpConnection::SetSecurity()
{
    OptionSetter set { m_easy.get() };
    // The reason behind a TLS failure (which check of the certificate failed) is only here.
    set(CURLOPT_ERRORBUFFER, m_errorBuffer);
    if (!m_settings.RequiresTls())
        return set.rc;
    // AUTH TLS before USER: a host that refuses it ends the connect before the user ID and
    // password are sent. Data connections are protected too (PBSZ 0, PROT P).
    set(CURLOPT_USE_SSL, static_cast<long>(CURLUSESSL_ALL));
    set(CURLOPT_FTPSSLAUTH, static_cast<long>(CURLFTPAUTH_TLS));
    set(CURLOPT_SSL_VERIFYPEER, 1L);
    set(CURLOPT_SSL_VERIFYHOST, 2L);
    if (!m_settings.caFile.empty())
        set(CURLOPT_CAINFO, m_settings.caFile.c_str());
    return set.rc;
}

CURLcode FtpConnection::SetControlTimeouts()
{
    OptionSetter set { m_easy.get() };
    if (m_timeouts.connectMs > 0)
        set(CURLOPT_CONNECTTIMEOUT_MS, m_timeouts.connectMs);
    if (m_timeouts.controlReceiveMs > 0)
        set(CURLOPT_SERVER_RESPONSE_TIMEOUT, WholeSeconds(m_timeouts.controlReceiveMs));
    return set.rc;
}

CURLcode FtpConnection::SetTransferOptions(
    const std::string& remoteName, bool upload, long dataTimeoutMs)
{
    const std::string url = FtpUrlBase(m_address) + PercentEncodeName(remoteName);
    OptionSetter set { m_easy.get() };
    set(CURLOPT_URL, url.c_str());
    set(CURLOPT_NOBODY, 0L);
    set(CURLOPT_UPLOAD, upload ? 1L : 0L);
    // libcurl does not track a TYPE sent this way, so it goes with every transfer.
    set(CURLOPT_PREQUOTE, m_prequote.get());
    set(CURLOPT_WRITEFUNCTION, &FtpConnection::OnWrite);
    set(CURLOPT_WRITEDATA, this);
    set(CURLOPT_READFUNCTION, &CurlCallState::OnRead);
    set(CURLOPT_READDATA, &m_call);
    set(CURLOPT_INFILESIZE_LARGE,
        static_cast<curl_off_t>(upload ? static_cast<std::int64_t>(m_call.upload.size()) : -1));
    SetDataTimeout(set, dataTimeoutMs);
    return set.rc;
}

CURLcode FtpConnection::SetListingOptions(curl_slist* quote, const char* command)
{
    // The base URL ends in "/": a directory listing with no argument, of the folder the CWD
    // among the quoted commands made current (the place goes to CWD byte for byte).
    const std::string url = FtpUrlBase(m_address);
    OptionSetter set { m_easy.get() };
    set(CURLOPT_URL, url.c_str());
    set(CURLOPT_NOBODY, command ? 0L : 1L);
    set(CURLOPT_UPLOAD, 0L);
    set(CURLOPT_QUOTE, quote);
    set(CURLOPT_PREQUOTE, static_cast<curl_slist*>(nullptr));
    set(CURLOPT_CUSTOMREQUEST, command);
    set(CURLOPT_WRITEFUNCTION, &FtpConnection::OnWrite);
    set(CURLOPT_WRITEDATA, this);
    SetDataTimeout(set, m_timeouts.dataReceiveMs);
    return set.rc;
}

void FtpConnection::ClearListingOptions()
{
    // The transfers that follow on this connection send only their own commands.
    Curl().easySetopt(m_easy.get(), CURLOPT_QUOTE, static_cast<curl_slist*>(nullptr));
    Curl().easySetopt(m_easy.get(), CURLOPT_CUSTOMREQUEST, static_cast<char*>(nullptr));
    m_listing.reset();
}

std::string FtpConnection::ErrorText(CURLcode code) const
{
    // Not libcurl's error buffer: in active mode it can hold a stray "inet_ntop() failed"
    // that hides the real cause.
    // A refused code page conversion: the command and the host's reply, and no transfer.
    if (code == CURLE_QUOTE_ERROR && m_lastVerb == "SITE")
        return Format("The host refused the command \"%s\":\n%s", m_lastSiteCommand.c_str(),
            VisibleControlBytes(m_replies.Last()).c_str());
    std::string text = Curl().easyStrerror(code);
    // The error buffer can name what the host's certificate holds: shown as the replies are.
    if (IsTlsFailure(code) && m_errorBuffer[0] != '\0')
        text += "\n" + VisibleControlBytes(m_errorBuffer);
    // libcurl gives the one code for a host that refused AUTH TLS (before USER) and for one
    // that refused PROT P (after the login, which then went over TLS).
    if (code == CURLE_USE_SSL_FAILED)
        text += m_lastVerb == "PROT"
            ? "\nThe host refused to protect the data connections (PROT P): the user ID and "
              "password were sent, over TLS, but no file can be moved."
            : "\nThe host does not offer TLS: the user ID and password were not sent.";
    if (!m_replies.Last().empty())
        text += "\n" + VisibleControlBytes(m_replies.Last());
    // The host never made the data connection asked of it: a firewall or NAT in between
    // usually stops it, and a passive one goes the other way. ("Active, then passive" has
    // already tried that.)
    if ((code == CURLE_FTP_ACCEPT_TIMEOUT || code == CURLE_FTP_ACCEPT_FAILED)
        && m_settings.dataMode == FtpDataMode::Active && !m_passive)
        text += "\nThe host could not connect back for the data (active mode): try \"Active, "
                "then passive\" or \"Passive\" in Settings > Transfer Settings.";
    return text;
}

std::string FtpConnection::AnswerWait() const
{
    long waitMs = m_timeouts.connectMs;
    // Once connected, the greeting is a reply: its own wait (whole seconds) may end first.
    const long replyMs = WholeSeconds(m_timeouts.controlReceiveMs) * 1000;
    if (m_connected && replyMs > 0 && (waitMs <= 0 || replyMs < waitMs))
        waitMs = replyMs;
    return waitMs > 0 ? "no answer within " + Seconds(waitMs) + " s" : "no answer";
}

std::string FtpConnection::UnreachedReason(CURLcode code) const
{
    std::string reason;
    if (code == CURLE_COULDNT_RESOLVE_HOST)
        reason = "host name not known";
    else if (code == CURLE_OPERATION_TIMEDOUT && m_replies.All().empty())
        reason = AnswerWait();
    else if (code == CURLE_COULDNT_CONNECT) {
        long osError = 0;
        if (Curl().easyGetinfo(m_easy.get(), CURLINFO_OS_ERRNO, &osError) != CURLE_OK)
            osError = 0;
        reason = osError == ETIMEDOUT ? AnswerWait() : ConnectFailureWords(osError);
    }
    if (reason.empty())
        return {};
    const std::string host = m_address.ipv6 ? "[" + m_address.host + "]" : m_address.host;
    return Format("Host %s, port %d: %s.", host.c_str(), m_address.port, reason.c_str());
}
