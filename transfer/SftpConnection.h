#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/RemoteName.h"
#include "core/SshHostKey.h"
#include "transfer/CurlHandles.h"
#include "transfer/CurlPerform.h"
#include "transfer/HostReplyLimits.h"
#include "transfer/RemoteConnection.h"
#include "transfer/TransferModes.h"

// How one SFTP connection logs in: a single method, so that what logged in is known for sure.
enum class SshLoginMethod { Agent, KeyFile, Password };

struct SftpLogin {
    SshLoginMethod method = SshLoginMethod::Password;
    std::string user;
    // The password (Password) or the key file's passphrase (KeyFile; empty: none).
    std::string secret;
    // The private key file (KeyFile).
    std::string keyFile;
    // The OpenSSH known_hosts file the host key is checked against.
    std::string knownHosts;
    // A host key blob the user accepted for this host although known_hosts does not hold it
    // (it could not be written there): taken as known for this connection alone.
    std::string acceptedKey;
};

// SFTP over libcurl (libssh2 inside): one easy handle driven through a multi handle, so every
// transfer reuses the one login. The host key is checked against known_hosts before any login
// is tried; a key that is missing or changed ends the connect, and HostKey() says which key
// the host showed. Bytes move as they are (SFTP has no text type). Paths are absolute or
// relative to the login folder. It shows nothing itself.
class SftpConnection : public RemoteConnection {
public:
    SftpConnection(FtpAddress address, const FtpTimeouts& timeouts, ConnectionEvents& events);
    ~SftpConnection() override;
    SftpConnection(const SftpConnection&) = delete;
    SftpConnection& operator=(const SftpConnection&) = delete;

    // Makes the handles and sets the options of the login; when any of it fails, Connect
    // gives that error.
    void Configure(const SftpLogin& login);

    RemoteResult Connect() override;
    RemoteResult List(const std::string& place, ListCommand command, std::string& text,
        std::string& where) override;
    RemoteResult AskFeatures(std::vector<std::string>& features) override;
    RemoteResult Fetch(const std::string& remoteName, ByteSink& sink, std::int64_t limit) override;
    RemoteResult Store(const std::string& remoteName, std::string_view bytes) override;
    const std::vector<std::string>& LastReplies() const override { return m_replies.All(); }
    const std::string& LastReply() const override { return m_replies.Last(); }
    const std::string& Unreached() const override { return m_unreached; }
    void Close() override;
    bool IsOpen() const override { return m_easy != nullptr; }
    bool TextType() const override { return false; }

    // The host key the last Connect met, when known_hosts does not hold it for the host.
    const std::optional<MetHostKey>& HostKey() const { return m_hostKey; }
    // The last Connect ended because the host refused the login method.
    bool LoginDenied() const { return m_loginDenied; }
    // The host's own name for the login folder, once connected.
    const std::string& LoginFolder() const { return m_home; }

private:
    CURLcode SetLoginOptions(const SftpLogin& login);
    CURLcode SetHooks();
    CURLcode SetTimeouts();
    CURLcode SetTransferOptions(const std::string& url, bool upload, long dataTimeoutMs);
    CURLcode Perform();
    // How a call on this name ends before it starts (closed, unsendable, no file), or none.
    std::optional<RemoteResult> RefuseCall(const std::string& name, bool needsFile) const;
    // The absolute folder a listing of `place` shows.
    std::string FolderOf(const std::string& place) const;
    RemoteResult ResultOf(CURLcode code);
    RemoteResult ConnectFailure(CURLcode code);
    std::string ErrorText(CURLcode code) const;
    std::string UnreachedReason(CURLcode code) const;
    // A refusal of the host in plain words, kept as the call's last reply.
    RemoteResult RefusedWith(const std::string& words);
    void Status(InternetStatus code, const std::string& info = {});

    static int OnHostKey(CURL* easy, const curl_khkey* known, const curl_khkey* found,
        curl_khmatch match, void* self);
    static curl_socket_t OnOpenSocket(void* self, curlsocktype purpose, curl_sockaddr* address);
    static int OnCloseSocket(void* self, curl_socket_t socket);
    static int OnDebug(CURL* handle, curl_infotype type, char* data, size_t size, void* self);
    static size_t OnHeader(char* data, size_t size, size_t count, void* self);
    static size_t OnWrite(char* data, size_t size, size_t count, void* self);

    FtpAddress m_address;
    FtpTimeouts m_timeouts;
    // What the read and progress callbacks share: the events, the stops, an upload's bytes.
    CurlCallState m_call;
    CurlMultiHandle m_multi;
    CurlEasyHandle m_easy;
    CurlList m_pwd;
    // The login's password or passphrase, kept for libcurl while the connection lives (it may
    // log in again); wiped when it closes. The accepted key, for the host-key callback.
    std::string m_secret;
    std::string m_acceptedKey;
    CallReplies m_replies;
    std::string m_unreached;
    std::optional<MetHostKey> m_hostKey;
    bool m_loginDenied = false;
    std::string m_home;
    std::string m_where;
    char m_errorBuffer[CURL_ERROR_SIZE] = {};
    // The host had gone when the connection's socket closed in the call: lost, not refused.
    bool m_lostInCall = false;
    std::optional<RemoteResult> m_unusable;

    std::optional<ListingLimit> m_listing;
    ByteSink* m_sink = nullptr;
    FetchCount m_count;
    bool m_sinkFailed = false;
};
