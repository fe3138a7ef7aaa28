#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/RemoteName.h"
#include "files/FetchTarget.h"
#include "files/PrivateFolder.h"
#include "transfer/RemoteConnection.h"
#include "transfer/TransferModes.h"

class FtpSession;

// How a transfer command's call ended. Failed: the server refused the file (or the local file
// could not be read or written); nothing has been shown, the caller reports it. Exception: the
// internet exception (connection lost, time-out, protocol error), already shown in its error
// box; the caller goes straight to its clean-up. Cancelled: the user stopped it from the Status
// window; "FTP: Transfer Cancelled." has been shown there, the caller says what that leaves.
enum class FtpResult { Ok, Failed, Exception, Cancelled };

// The connection as the transfer commands use it, made by FtpSession::
// GetFtpConnection: local files in and out of a remote connection, and the telling of what
// happened (the error box, the Status window's lines, bytes line and Cancel, the message pane,
// the Transfer Log).
//
// While a call runs, the user-interface thread waits on the sockets in short steps and in
// between handles every event but user input: windows repaint, input waits for the command's
// end.
class TransferConnection : private ConnectionEvents {
public:
    ~TransferConnection() override;
    TransferConnection(const TransferConnection&) = delete;
    TransferConnection& operator=(const TransferConnection&) = delete;

    // Fetches the remote file into localPath, replacing what was there, with exactly the bytes
    // the server sends, up to one byte past the load limit. The local file is written only once
    // the server sends the file, so a refused fetch leaves it as it was; a fetch that fails
    // after that removes the file it wrote. With Durability::Flushed, Ok only once the file is on
    // the disk (a file that cannot be flushed is a failed fetch): a receive moves it over the
    // cache file. A copy fetched only to be compared need not wait for the disk.
    using Durability = FetchTarget::Durability;
    FtpResult GetFile(const std::string& remoteName, const std::string& localPath,
        Durability durability = Durability::Flushed);
    // GetFile that also gives the bytes written (when Ok), so that they need not be read back.
    FtpResult GetFileKeeping(
        const std::string& remoteName, const std::string& localPath, std::string& bytes);
    // GetFile for a copy that is only compared (not flushed), comparing its bytes with
    // `expected` as they come: `same` then tells whether the file fetched holds exactly them.
    FtpResult GetFileComparing(const std::string& remoteName, const std::string& localPath,
        std::string_view expected, bool& same);
    // Sends the local file's bytes as they are. Ok means the server accepted the whole file.
    // A file of the cache folder (OwnFolder) is never read through a link.
    FtpResult PutFile(const std::string& localPath, const std::string& remoteName,
        FilePlace place = FilePlace::OwnFolder);
    // The bytes the last PutFile read from its file (given up to the caller).
    std::string TakeSentBytes() { return std::move(m_sentBytes); }
    // How they went on the wire when that differs from the file's bytes: in the text type each
    // lone LF goes as CR LF (given up to the caller; none for a file of CR LF lines).
    std::optional<std::string> TakeWireForm() { return std::move(m_wireForm); }
    using ListCommand = ::ListCommand;
    // Lists a remote place (a folder, a z/OS data set prefix or partitioned data set; empty:
    // where the last listing stood, at first the login directory): CWD to it, PWD, then the
    // listing. The listing's bytes go to text as the host sends them, and the host's own name
    // for the place (its answer to PWD) to where. Failed: the host refused the place or the
    // listing (its reply is the last of LastReplies()). A listing longer than its limits
    // (ListingLimit) is stopped there, reported, and ends as the exception.
    FtpResult ListPlace(
        const std::string& place, ListCommand command, std::string& text, std::string& where);
    // Asks the host what it offers (FEAT; a host without FEAT offers nothing beyond the base).
    FtpResult AskFeatures(std::vector<std::string>& features);
    // Sends one command line (SITE, STAT, DELE) and takes whatever the host answers: Ok once it
    // has answered; its reply is the last of LastReplies().
    FtpResult SendCommand(const std::string& line);
    // The listing this whole command line asks for ("LIST JOB01234"), where the session stands.
    FtpResult ListBy(const std::string& commandLine, std::string& text);
    // Stores these bytes as they are, in the text type (lone LFs going as CR LF).
    FtpResult StoreText(const std::string& remoteName, std::string_view text);
    // Fetches a remote file into memory, at most `limit` bytes of it.
    FtpResult FetchText(const std::string& remoteName, std::string& text, std::int64_t limit);
    // Logs out and closes the connection; calls after it fail. Safe to call more than once.
    void Close();

    bool IsOpen() const { return m_connection && m_connection->IsOpen(); }
    // False when the bytes move as they are (SFTP): the host converts no text, so a window
    // may judge the bytes' encoding itself.
    bool TextType() const { return !m_connection || m_connection->TextType(); }
    // The errno of the local file's failure in the last transfer (0: the local side held).
    int LocalError() const { return m_localError; }
    // The host's final reply to the last PutFile (its 226, 451, 553, ...), empty when no
    // upload reached the host; its control bytes made visible, ready to be shown.
    const std::string& UploadReply() const { return m_uploadReply; }
    // Every reply the server gave during the last call, in order (as "125 Sending data set
    // ..."): what a host says of the file beyond the transfer itself. The password is masked;
    // the bytes are otherwise the host's, so VisibleControlBytes goes over a reply before it is
    // shown.
    const std::vector<std::string>& LastReplies() const;

private:
    friend class FtpSession;
    TransferConnection(FtpSession& session, FtpAddress address);
    // Failed when the host was never reached (Unreached says why); the other failures are
    // reported as every call's are.
    FtpResult Open(const std::string& user, const std::string& password,
        const ConnectionSettings& settings, const FtpTimeouts& timeouts);
    const std::string& Unreached() const { return m_unreached; }
    // Open for an SFTP host: the host key checked first (the user asked about a new one), then
    // each login method in turn until one is taken.
    FtpResult OpenSftp(
        const std::string& user, const std::string& password, const FtpTimeouts& timeouts);

    // How a call of this name ends before it starts (closed, unsendable), or none.
    std::optional<FtpResult> RefuseCall(const std::string& name) const;
    FtpResult Fetch(const std::string& remoteName, FetchTarget& target, std::int64_t limit);
    // The result as the commands take it, the error shown and the cancel told.
    FtpResult Reported(const RemoteResult& result);

    void OnStatus(InternetStatus code, const std::string& info) override;
    void OnCommandSent(const std::string& line) override;
    void OnReplyReceived(const std::string& reply) override;
    void OnPassiveRetry() override;
    void OnCallBegin() override;
    void OnCallEnd() override;
    void OnProgress(std::int64_t bytes, bool uploading) override;
    bool OnWait() override;

    FtpSession* m_session;
    FtpAddress m_address;
    std::unique_ptr<RemoteConnection> m_connection;
    // The remote file of the call in progress, for the Transfer Log.
    std::string m_remoteName;
    // Why Open could not reach the host, or empty.
    std::string m_unreached;
    int m_localError = 0;
    std::string m_uploadReply;
    std::string m_sentBytes;
    std::optional<std::string> m_wireForm;
    // When the bytes line was last shown.
    std::int64_t m_progressShownMs = 0;
};
