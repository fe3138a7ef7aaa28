#pragma once

#include <cstdint>
#include <curl/curl.h>
#include <optional>
#include <string>
#include <string_view>
#include <sys/socket.h>
#include <sys/types.h>
#include <utility>
#include <vector>

#include "core/InternetStatusText.h"
#include "core/RemoteName.h"
#include "files/IncomingMatch.h"
#include "files/PrivateFolder.h"
#include "files/UniqueFd.h"
#include "transfer/CurlHandles.h"

class CStatusInternetSession;

// How an FTP call ended. Failed: the server refused the file (or the local file could not be
// read or written); nothing has been shown, the caller reports it. Exception: the internet
// exception (connection lost, time-out, protocol error), already shown in its error box; the
// caller goes straight to its clean-up. Cancelled: the user stopped it from the Status window;
// "FTP: Transfer Cancelled." has been shown there, the caller says what that leaves.
enum class FtpResult { Ok, Failed, Exception, Cancelled };

// One logged-in FTP connection, made by CStatusInternetSession::GetFtpConnection: one libcurl
// easy handle driven through a multi handle, so every transfer reuses the one login. Active
// mode unless the session's transfer modes say otherwise; each transfer sends "TYPE A" itself and
// moves the bytes untouched on this side (the server does the text conversion). Names go to
// RETR/STOR byte for byte.
//
// While a call runs, the user-interface thread waits on the sockets in short steps and in
// between handles every event but user input: windows repaint, input waits for the command's
// end.
class CFtpConnection {
public:
    ~CFtpConnection();
    CFtpConnection(const CFtpConnection&) = delete;
    CFtpConnection& operator=(const CFtpConnection&) = delete;

    // Fetches the remote file into localPath, replacing what was there, with exactly the bytes
    // the server sends, up to one byte past the load limit. The local file is written only once
    // the server sends the file, so a refused fetch leaves it as it was; a fetch that fails
    // after that removes the file it wrote. With Durability::Flushed, Ok only once the file is on
    // the disk (a file that cannot be flushed is a failed fetch): a receive moves it over the
    // cache file. A copy fetched only to be compared need not wait for the disk.
    enum class Durability { Flushed, Written };
    FtpResult GetFile(const std::string& remoteName, const std::string& localPath,
        Durability durability = Durability::Flushed);
    // GetFile for a copy that is only compared (not flushed), comparing its bytes with
    // `expected` as they come: `same` then tells whether the file fetched holds exactly them.
    FtpResult GetFileComparing(const std::string& remoteName, const std::string& localPath,
        std::string_view expected, bool& same);
    // Sends the local file's bytes as they are. Ok means the server accepted the whole file.
    // A file of the cache folder (OwnFolder) is never read through a link.
    FtpResult PutFile(const std::string& localPath, const std::string& remoteName,
        FilePlace place = FilePlace::OwnFolder);
    // A fetch stops one byte past the load limit (the file is then over it and is read as such),
    // a listing at kMaxListingBytes or kMaxListingEntries, and the replies of one call at
    // kMaxReplyBytes (below libcurl's own 300 KiB, so that the stop is told in these words): a
    // host that sends without end fills neither the memory nor the disk.
    static constexpr std::int64_t kMaxListingBytes = std::int64_t { 64 } << 20;
    static constexpr std::int64_t kMaxListingEntries = 1000000;
    static constexpr std::int64_t kMaxReplyBytes = 256 << 10;
    // The bytes the last PutFile read from its file (given up to the caller).
    std::string TakeSentBytes() { return std::move(m_sentBytes); }
    // How they went on the wire when that differs from the file's bytes: in the text type each
    // lone LF goes as CR LF (given up to the caller; none for a file of CR LF lines).
    std::optional<std::string> TakeWireForm() { return std::move(m_wireForm); }
    // How a listing is asked for: MLSD (where FEAT offers it), LIST, or NLST (names only).
    enum class ListCommand { Mlsd, List, Nlst };
    // Lists a remote place (a folder, a z/OS data set prefix or partitioned data set; empty:
    // where the last listing stood, at first the login directory): CWD to it, PWD, then the
    // listing. The listing's bytes go to text as the host sends them, and the host's own name
    // for the place (its answer to PWD) to where. Failed: the host refused the place or the
    // listing (its reply is the last of LastReplies()). A listing longer than the limits above
    // is stopped there, reported, and ends as the exception.
    FtpResult ListPlace(
        const std::string& place, ListCommand command, std::string& text, std::string& where);
    // Asks the host what it offers (FEAT; a host without FEAT offers nothing beyond the base).
    FtpResult AskFeatures(std::vector<std::string>& features);
    // Logs out and closes the connection; calls after it fail. Safe to call more than once.
    void Close();

    bool IsOpen() const { return m_easy != nullptr; }
    // The errno of the local file's failure in the last transfer (0: the local side held).
    int LocalError() const { return m_localError; }
    // The host's final reply to the last PutFile (its 226, 451, 553, ...), empty when no
    // upload reached the host; its control bytes made visible, ready to be shown.
    const std::string& UploadReply() const { return m_uploadReply; }

    // Every reply the server gave during the last call, in order (as "125 Sending data set
    // ..."): what a host says of the file beyond the transfer itself. The password is masked
    // (MaskedReply); the bytes are otherwise the host's, so VisibleControlBytes goes over a
    // reply before it is shown.
    const std::vector<std::string>& LastReplies() const { return m_replies; }

private:
    friend class CStatusInternetSession;
    CFtpConnection(CStatusInternetSession& session, FtpAddress address);

    // How a transfer of this name ends before it starts (closed, unsendable, no file name), or
    // none when it may start.
    std::optional<FtpResult> RefuseTransfer(const std::string& remoteName);
    FtpResult Fetch(const std::string& remoteName, const std::string& localPath,
        Durability durability, std::int64_t limit);
    bool Configure(const std::string& user, const std::string& password);
    CURLcode SetLoginOptions(const std::string& user, const std::string& password);
    CURLcode SetStatusHooks();
    CURLcode SetControlTimeouts();
    CURLcode SetSecurity();
    CURLcode SetDataConnection(bool passive);
    FtpResult Connect();
    bool SetTransferOptions(const std::string& remoteName, bool upload, long dataTimeoutMs);
    bool SetListingOptions(curl_slist* quote, const char* command);
    void ClearListingOptions();
    CURLcode Perform();
    // Perform, and in "active, then passive" once more in passive mode when the host refused
    // the active data connection or never made it.
    CURLcode PerformTransfer();
    bool FallBackToPassive(CURLcode activeResult);
    FtpResult TransferResult(CURLcode code);
    // Stops the call for a reason of this side's (a foreign data connection, a host sending
    // without end); the first reason given is the call's one message.
    void StopCall(std::string reason);
    std::string ForeignPeerText(const sockaddr_storage& peer) const;
    bool FromTheHost(const sockaddr_storage& peer) const;
    // The fetch of this call failed: the file it wrote goes, so no partial copy is left.
    void RemoveFailedFetch();
    bool TakeListing(const char* data, size_t bytes);
    bool TakeFetched(const char* data, size_t bytes, size_t& taken);
    void TakeReply(std::string line);
    void NoteLibraryText(std::string_view text);
    void ReportException(const std::string& text);
    std::string ExceptionText(CURLcode code) const;
    void Status(InternetStatus code, const std::string& info = {});

    bool OpenLocalTarget();
    void StartWriteBack(std::size_t bytes);
    bool FinishLocalTarget(Durability durability);
    // Cuts a file written over in place to what this fetch wrote; 0 or an errno.
    [[nodiscard]] static int CutToWritten(int fd);
    void CloseLocalFile();
    // The upload's bytes: the whole local file, read before the upload starts.
    bool ReadWholeLocalFile(std::size_t size);
    const std::string& OnWire() const { return m_wireForm ? *m_wireForm : m_sentBytes; }

    static int OnResolverStart(void* resolverState, void* reserved, void* self);
    static curl_socket_t OnOpenSocket(void* self, curlsocktype purpose, curl_sockaddr* address);
    static int OnCloseSocket(void* self, curl_socket_t socket);
    static int OnSocketOption(void* self, curl_socket_t socket, curlsocktype purpose);
    static int OnDebug(CURL* handle, curl_infotype type, char* data, size_t size, void* self);
    static size_t OnWrite(char* data, size_t size, size_t count, void* self);
    static size_t OnRead(char* buffer, size_t size, size_t count, void* self);
    static int OnProgress(
        void* self, curl_off_t dlTotal, curl_off_t dlNow, curl_off_t ulTotal, curl_off_t ulNow);

    CStatusInternetSession* m_session;
    FtpAddress m_address;
    CurlMultiHandle m_multi;
    CurlEasyHandle m_easy;
    CurlList m_prequote;
    std::string m_lastReply;
    // Kept only to mask it in the server's replies (a host may echo what it was sent); wiped
    // when the connection closes.
    std::string m_password;
    // The verb of the last command sent ("PASS", "PROT", ...), and the bytes of the replies
    // of this call so far.
    std::string m_lastVerb;
    std::int64_t m_replyBytes = 0;
    // The sockets this connection opened and has not closed: the control connection among
    // them, whose peer is the only one a data connection may come from.
    std::vector<curl_socket_t> m_openSockets;
    std::string m_stopReason;
    std::vector<std::string> m_replies;
    std::string m_uploadReply;
    // The remote file of the transfer in progress, for the Transfer Log.
    std::string m_remoteName;
    char m_errorBuffer[CURL_ERROR_SIZE] = {};
    // The data connections of this connection are passive (by the mode, or after a fallback).
    bool m_passive = false;
    // The direction of the transfer in progress, for the bytes line, and when it was last shown.
    bool m_uploading = false;
    std::int64_t m_progressShownMs = 0;
    bool m_resolving = false;

    // Where a listing's bytes go while it runs, null for a file transfer; its entries so far.
    std::string* m_listing = nullptr;
    std::int64_t m_listingEntries = 0;

    // The local side of the transfer in progress.
    std::string m_localPath;
    UniqueFd m_localFd;
    int m_localError = 0;
    std::int64_t m_localSize = 0;
    // A fetched file's bytes written so far, and how many of them were handed to the disk.
    std::int64_t m_localWritten = 0;
    // The fetched bytes the local file takes at most, and whether the host sent more.
    std::int64_t m_fetchLimit = 0;
    bool m_stoppedAtLimit = false;
    // The file this fetch wrote into (device and inode), to remove it when the fetch fails.
    std::optional<std::pair<dev_t, ino_t>> m_fetchedFile;
    std::int64_t m_writtenBack = 0;
    bool m_writeBackAsItComes = false;
    // A fetch compared as it comes (GetFileComparing), and an upload's bytes as read.
    std::optional<IncomingMatch> m_arriving;
    std::string m_sentBytes;
    std::optional<std::string> m_wireForm;
    std::int64_t m_uploadedBytes = 0;
};
