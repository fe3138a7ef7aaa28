#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/InternetStatusText.h"
#include "files/ByteSink.h"

// How a call on a remote connection ended. Refused: the host refused the file or the place (or
// the sink would take no more); the caller words it. Error: the connection failed (lost,
// time-out, protocol error, a host that misbehaved); the text says what to show. Cancelled:
// the progress callback asked to stop.
enum class RemoteOutcome { Ok, Refused, Error, Cancelled };

struct RemoteResult {
    RemoteOutcome outcome = RemoteOutcome::Ok;
    // For Error: the message for the user, the host's last reply included.
    std::string errorText;

    bool Ok() const { return outcome == RemoteOutcome::Ok; }
};

// How a listing is asked for: MLSD (where FEAT offers it), LIST, or NLST (names only).
enum class ListCommand { Mlsd, List, Nlst };

// What a connection tells the one who made it while a call runs. Every call comes on the
// thread that made the call, between two waits on the sockets or at a step of the protocol.
class ConnectionEvents {
public:
    virtual ~ConnectionEvents() = default;
    // A step of the connection's life (resolving, connecting, a request sent, ...); `info` is
    // the host name for the name's steps and empty otherwise.
    virtual void OnStatus(InternetStatus code, const std::string& info) = 0;
    // A command line as sent (the password in it too: the receiver masks it) and a reply as
    // received (the password already masked).
    virtual void OnCommandSent(const std::string& line) = 0;
    virtual void OnReplyReceived(const std::string& reply) = 0;
    // The active data connection failed; the transfer is tried once more in passive mode.
    virtual void OnPassiveRetry() = 0;
    // A call begins and ends its waits on the sockets.
    virtual void OnCallBegin() = 0;
    virtual void OnCallEnd() = 0;
    // The bytes a transfer moved so far, and whether they go up (at least once a second).
    virtual void OnProgress(std::int64_t bytes, bool uploading) = 0;
    // Between two waits on the sockets (a wait lasts a fraction of a second). True asks the
    // call to stop: it ends Cancelled.
    [[nodiscard]] virtual bool OnWait() = 0;
};

// One logged-in connection to a remote machine. No call shows anything or waits for the user:
// what happens goes to the ConnectionEvents it was made with, and each call's end comes back
// as a value.
class RemoteConnection {
public:
    virtual ~RemoteConnection() = default;

    // Connects and logs in.
    virtual RemoteResult Connect() = 0;
    // After a Connect that ended in Error without reaching the host (no answer, connection
    // refused, name not known): its host and port and the reason in plain words, one line.
    // Empty when the host answered, if only to refuse.
    virtual const std::string& Unreached() const = 0;
    // Lists a remote place (empty: where the last listing stood, at first the login place):
    // the listing's bytes as the host sends them, and the host's own name for the place.
    virtual RemoteResult List(
        const std::string& place, ListCommand command, std::string& text, std::string& where)
        = 0;
    // What the host offers beyond the base protocol (one reply line each).
    virtual RemoteResult AskFeatures(std::vector<std::string>& features) = 0;
    // Fetches a remote file into the sink, at most `limit` bytes of it (a file longer than
    // that fetches as those bytes, Ok).
    virtual RemoteResult Fetch(const std::string& remoteName, ByteSink& sink, std::int64_t limit)
        = 0;
    // Stores these bytes as the remote file, as they are.
    virtual RemoteResult Store(const std::string& remoteName, std::string_view bytes) = 0;
    // Sends one command line on the control connection (a SITE, STAT or DELE) and takes its
    // reply, whatever its code: the caller reads LastReplies(). A connection that has no such
    // commands refuses it.
    virtual RemoteResult SendCommand(const std::string& line)
    {
        (void)line;
        return { RemoteOutcome::Refused, {} };
    }
    // A listing asked for by this whole command line ("LIST JOB01234"), in the place where
    // the session stands, its bytes as the host sends them.
    virtual RemoteResult ListBy(const std::string& commandLine, std::string& text)
    {
        (void)commandLine;
        (void)text;
        return { RemoteOutcome::Refused, {} };
    }
    // Every reply of the last call, in order, the password masked; the host's bytes otherwise.
    virtual const std::vector<std::string>& LastReplies() const = 0;
    // The last reply of the last call (empty: none).
    virtual const std::string& LastReply() const = 0;
    // Logs out and closes; calls after it are refused. Safe to call more than once.
    virtual void Close() = 0;
    virtual bool IsOpen() const = 0;
    // True when the host converts text on the way (FTP's TYPE A: lone LFs go as CR LF); false
    // when the bytes arrive and leave as they are (SFTP), so what a window shows of them is
    // for this side to judge.
    virtual bool TextType() const { return true; }
};
