#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/InternetStatusText.h"
#include "core/RemoteName.h"
#include "transfer/CurlHandles.h"
#include "transfer/CurlPerform.h"
#include "transfer/HostReplyLimits.h"
#include "transfer/RemoteConnection.h"
#include "transfer/TransferModes.h"

// FTP and FTPS over libcurl: one easy handle driven through a multi handle, so every transfer
// reuses the one login. Active mode unless the settings say otherwise; each transfer sends
// "TYPE A" itself and moves the bytes untouched on this side (the server does the text
// conversion). Names go to RETR/STOR byte for byte. A call waits on the sockets in short steps
// and asks its events between them whether to stop; it shows nothing itself.
class FtpConnection : public RemoteConnection {
public:
    FtpConnection(FtpAddress address, const ConnectionSettings& settings,
        const FtpTimeouts& timeouts, ConnectionEvents& events);
    ~FtpConnection() override;
    FtpConnection(const FtpConnection&) = delete;
    FtpConnection& operator=(const FtpConnection&) = delete;

    // Makes the handles and sets the options of the login; when any of it fails, Connect
    // gives that error.
    void Configure(const std::string& user, const std::string& password);

    RemoteResult Connect() override;
    RemoteResult List(const std::string& place, ListCommand command, std::string& text,
        std::string& where) override;
    RemoteResult AskFeatures(std::vector<std::string>& features) override;
    RemoteResult Fetch(const std::string& remoteName, ByteSink& sink, std::int64_t limit) override;
    RemoteResult SendCommand(const std::string& line) override;
    RemoteResult ListBy(const std::string& commandLine, std::string& text) override;
    RemoteResult Store(const std::string& remoteName, std::string_view bytes) override;
    const std::vector<std::string>& LastReplies() const override { return m_replies.All(); }
    const std::string& LastReply() const override { return m_replies.Last(); }
    const std::string& Unreached() const override { return m_unreached; }
    void Close() override;
    bool IsOpen() const override { return m_easy != nullptr; }

private:
    // How a transfer of this name ends before it starts (closed, unsendable, no file name), or
    // none when it may start.
    std::optional<RemoteResult> RefuseTransfer(const std::string& remoteName) const;
    CURLcode SetLoginOptions(const std::string& user, const std::string& password);
    CURLcode SetStatusHooks();
    CURLcode SetControlTimeouts();
    CURLcode SetSecurity();
    CURLcode SetDataConnection(bool passive);
    CURLcode SetTransferOptions(const std::string& remoteName, bool upload, long dataTimeoutMs);
    CURLcode SetListingOptions(curl_slist* quote, const char* command);
    void ClearListingOptions();
    CURLcode Perform();
    // Perform, and in "active, then passive" once more in passive mode when the host refused
    // the active data connection or never made it.
    CURLcode PerformTransfer();
    bool FallBackToPassive(CURLcode activeResult);
    RemoteResult ResultOf(CURLcode code) const;
    RemoteResult ErrorOf(CURLcode code) const { return { RemoteOutcome::Error, ErrorText(code) }; }
    std::string ErrorText(CURLcode code) const;
    // For a failed Connect: the host, its port and why it was never reached, or empty when it
    // answered (if only to refuse the login or TLS, whose own texts say more).
    std::string UnreachedReason(CURLcode code) const;
    // How long the host was given to answer, in words ("15 s").
    std::string AnswerWait() const;
    // Why this side stopped the last call (a foreign data connection, a host sending without
    // end), or empty: the call's one message.
    void StopCall(std::string reason);
    void TakeReply(std::string line);
    bool TakeFetched(std::string_view bytes, std::size_t& taken);
    void Status(InternetStatus code, const std::string& info = {});

    static curl_socket_t OnOpenSocket(void* self, curlsocktype purpose, curl_sockaddr* address);
    static int OnCloseSocket(void* self, curl_socket_t socket);
    static int OnSocketOption(void* self, curl_socket_t socket, curlsocktype purpose);
    static int OnDebug(CURL* handle, curl_infotype type, char* data, size_t size, void* self);
    static size_t OnWrite(char* data, size_t size, size_t count, void* self);

    FtpAddress m_address;
    ConnectionSettings m_settings;
    FtpTimeouts m_timeouts;
    // What the read and progress callbacks share: the events, the stops, an upload's bytes.
    CurlCallState m_call;
    CurlMultiHandle m_multi;
    CurlEasyHandle m_easy;
    CurlList m_prequote;
    // Kept only to mask it in the server's replies (a host may echo what it was sent); wiped
    // when the connection closes.
    std::string m_password;
    // The verb of the last command sent ("PASS", "PROT", ...), and the replies of this call.
    std::string m_lastVerb;
    // The last SITE command sent (a code page's conversion), to name it when refused.
    std::string m_lastSiteCommand;
    CallReplies m_replies;
    // The sockets this connection opened and has not closed: the control connection among
    // them, whose peer is the only one a data connection may come from.
    std::vector<int> m_openSockets;
    std::string m_unreached;
    char m_errorBuffer[CURL_ERROR_SIZE] = {};
    // The data connections of this connection are passive (by the mode, or after a fallback).
    bool m_passive = false;
    // The control connection of the last call got as far as a connected socket.
    bool m_connected = false;
    // Why the connection cannot be used (its handles or options failed).
    std::optional<RemoteResult> m_unusable;

    // Where a listing's bytes go while it runs, null for a file transfer.
    std::optional<ListingLimit> m_listing;
    // Where a fetch's bytes go while it runs, how many it takes at most, how many it took, and
    // whether the host sent more or the sink refused them.
    ByteSink* m_sink = nullptr;
    std::int64_t m_fetchLimit = 0;
    std::int64_t m_fetched = 0;
    bool m_stoppedAtLimit = false;
    bool m_sinkFailed = false;
};
