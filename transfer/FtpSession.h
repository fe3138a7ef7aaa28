#pragma once

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "transfer/TransferConnection.h"
#include "transfer/TransferModes.h"

class StatusWindow;
class StatusSink;

// Shorter time-outs for every session made with the fixed ones while this object lives, so a
// test can meet a stalled server through the commands themselves in seconds. The program never
// makes one.
class ScopedSessionTimeouts {
public:
    explicit ScopedSessionTimeouts(const FtpTimeouts& timeouts);
    ~ScopedSessionTimeouts();
    ScopedSessionTimeouts(const ScopedSessionTimeouts&) = delete;
    ScopedSessionTimeouts& operator=(const ScopedSessionTimeouts&) = delete;

private:
    std::optional<FtpTimeouts> m_previous;
};

struct FtpConnectResult {
    // Ok with a connection; Failed: none, nothing shown yet (the caller's "Could Not Establish
    // FTP Connection!", with the session's Unreached() as its second line when the host was
    // never reached); Exception: none, the error box has been shown.
    FtpResult result = FtpResult::Failed;
    std::unique_ptr<TransferConnection> connection;
};

// The FTP session of one transfer command. Its status notifications go to the message pane of
// the command's status sink as "FTP: " and the status text. Closing the session (or destroying it)
// closes every connection it gave out that is still open.
class FtpSession {
public:
    // The session option numbers of the time-outs.
    enum Option {
        ConnectTimeout = 2,
        ControlSendTimeout = 5,
        ControlReceiveTimeout = 6,
        DataSendTimeout = 7,
        DataReceiveTimeout = 8,
    };

    // The program's session, with the fixed time-outs (unless a ScopedSessionTimeouts lives),
    // reporting to `status`.
    explicit FtpSession(StatusSink& status);
    // A session whose SetupTimeouts sets these values instead (tests shorten them).
    FtpSession(StatusSink& status, const FtpTimeouts& timeouts);
    virtual ~FtpSession();
    FtpSession(const FtpSession&) = delete;
    FtpSession& operator=(const FtpSession&) = delete;

    // One time-out option, a 4-byte count of milliseconds above 0. False for an unknown option
    // or a value out of range.
    [[nodiscard]] bool SetOption(int option, long milliseconds);
    // Sets all five time-outs, always all five, in option order. Unless all succeed, reports
    // "Could Not Set an FTP Timeout Value!" and gives false.
    [[nodiscard]] bool SetupTimeouts();
    // The value set for an option, or none (libcurl's own default then applies).
    [[nodiscard]] std::optional<long> OptionValue(int option) const;

    // Connects and logs in. `machine` is "host", "host:port", "[v6addr]" or "[v6addr]:port"
    // (port 21 when none is given).
    //
    // A machine that is no host (and port) gives Failed: nothing was tried and nothing shown.
    // A host never reached (name not known, connection refused, no answer in time) gives
    // Failed too, nothing shown, and Unreached() says why. Every other failure of the connect
    // and login (login denied, TLS refused, a reply cut short) is the internet exception: one
    // error box with libcurl's text and the server's last reply, so a wrong password ends with
    // that one clear message.
    // A user ID or password that cannot be sent as typed (UnsendableBytes) is reported and
    // refused before anything is sent, with the exception's result.
    FtpConnectResult GetFtpConnection(
        const std::string& machine, const std::string& user, const std::string& password);

    // Why the last GetFtpConnection could not reach its host: its host and port and the reason
    // in plain words, one line; empty when it was reached (or never tried).
    const std::string& Unreached() const { return m_unreached; }

    // Closes the connections still open. The session stays usable for new connections.
    void Close();

    // The data connection mode and security of the connections made after this call.
    void SetConnectionSettings(ConnectionSettings settings) { m_settings = std::move(settings); }
    const ConnectionSettings& Settings() const { return m_settings; }
    // The Status window that hears of a transfer tried again in passive mode; none: the
    // message pane alone.
    void SetStatusWindow(StatusWindow* status) { m_statusWindow = status; }
    // A line for the command's Status window (and the message pane).
    void ReportStep(const std::string& text);
    // The command's status sink, for what the session and its connections report.
    StatusSink& Status() const { return m_status; }
    // The Status window's part in a transfer: its Cancel button and bytes line, and whether
    // the user asked to stop. Without a Status window a transfer cannot be cancelled.
    void BeginTransfer();
    void EndTransfer();
    void ShowProgress(const std::string& text);
    bool CancelRequested() const;
    // True while user input may reach the Status window (and nothing else).
    bool TakesInput() const;

    // The status callback: maps the status code to its text and, unless the text is empty,
    // shows "FTP: " and the text in the message pane. Only the code is used; `info` is the host
    // name for 10 and 11 and empty otherwise (never a command sent, so never the password).
    virtual void OnStatusCallback(
        unsigned long context, unsigned long status, const void* info, unsigned long length);

private:
    friend class TransferConnection;
    void Forget(TransferConnection* connection);
    // The time-outs set, 0 for those not set (libcurl's own default then applies).
    FtpTimeouts TimeoutsSet() const;

    StatusSink& m_status;
    FtpTimeouts m_timeouts;
    ConnectionSettings m_settings;
    StatusWindow* m_statusWindow = nullptr;
    std::array<std::optional<long>, 9> m_options {};
    std::vector<TransferConnection*> m_connections;
    std::string m_unreached;
};
