// How a transfer connection opens on an SFTP host: the host key question and the login
// methods tried in turn. The libcurl side (SftpConnection) asks nothing; the questions are
// asked here, between two connects.
#include "settings/WipeSecret.h"
#include "text/Format.h"
#include "transfer/FtpSession.h"
#include "transfer/SftpConnect.h"
#include "transfer/SftpLogin.h"
#include "transfer/TransferConnection.h"
#include "ui/MessageBox.h"
#include "ui/TransferLog.h"

namespace {
// What became of the host key a connect met that known_hosts did not hold.
enum class KeyVerdict { Trusted, Refused };

std::string Joined(const std::vector<std::string>& words)
{
    std::string text;
    for (std::size_t i = 0; i < words.size(); ++i)
        text += (i == 0 ? "" : i + 1 == words.size() ? " and " : ", ") + words[i];
    return text;
}

// Asks about an unknown key (Yes writes it to known_hosts) and warns of a changed one, which
// is never offered to accept.
KeyVerdict JudgeHostKey(const MetHostKey& key, const std::string& hostName, const SftpLogin& login)
{
    if (key.check == HostKeyCheck::Changed) {
        MessageBox(ChangedHostKeyWarning(hostName, key.blob, login.knownHosts), MsgButtons::Ok,
            MsgIcon::Exclamation);
        return KeyVerdict::Refused;
    }
    if (MessageBox(UnknownHostKeyQuestion(hostName, key.blob, login.knownHosts), MsgButtons::YesNo,
            MsgIcon::Warning)
        != Answer::Yes)
        return KeyVerdict::Refused;
    if (const std::optional<std::string> failure
        = AddKnownHost(login.knownHosts, hostName, key.blob))
        MessageBox(*failure, MsgButtons::Ok, MsgIcon::Warning);
    return KeyVerdict::Trusted;
}
// One connect by one login method, the host key judged on the way.
struct SftpAttempt {
    std::unique_ptr<SftpConnection> connection;
    RemoteResult result;
    // The user did not trust the host key, or it had changed: nothing was sent.
    bool keyRefused = false;
};

// What every connect of one opening shares: the host, the events, the time-outs and the host
// key the user trusted on the way.
struct SftpOpening {
    const FtpAddress& address;
    std::string hostName;
    const FtpTimeouts& timeouts;
    ConnectionEvents& events;
    std::string accepted;
    // A connect got past the host key: it is known or trusted now.
    bool hostChecked = false;
};

// Connects by this login; a host key known_hosts does not hold is judged first (asked about,
// or warned of), and once trusted the connect is made again.
SftpAttempt ConnectJudged(SftpOpening& opening, SftpLogin& login)
{
    SftpAttempt attempt;
    for (int pass = 0; pass < 2; ++pass) {
        login.acceptedKey = opening.accepted;
        attempt.connection
            = MakeSftpConnection(opening.address, login, opening.timeouts, opening.events);
        attempt.result = attempt.connection->Connect();
        const std::optional<MetHostKey>& key = attempt.connection->HostKey();
        if (!key || pass > 0)
            break;
        if (JudgeHostKey(*key, opening.hostName, login) == KeyVerdict::Refused) {
            attempt.keyRefused = true;
            return attempt;
        }
        opening.accepted = key->blob;
    }
    opening.hostChecked = opening.hostChecked || !attempt.connection->HostKey();
    return attempt;
}
} // namespace

FtpResult TransferConnection::OpenSftp(
    const std::string& user, const std::string& password, const FtpTimeouts& timeouts)
{
    const std::string hostName = KnownHostsName(m_address);
    std::vector<SftpLogin> methods = SftpLoginMethods(user, password, UserSshFolder());
    if (methods.empty()) {
        MessageBox(Format("No way to log in to %s: no SSH agent runs, there is no key file in "
                          "%s and no password is given.",
                       hostName.c_str(), UserSshFolder().c_str()),
            MsgButtons::Ok, MsgIcon::Exclamation);
        return FtpResult::Exception;
    }
    // Every copy of the password and passphrases goes when the login ends, however it ends.
    struct Wiper {
        std::vector<SftpLogin>& methods;
        ~Wiper()
        {
            for (SftpLogin& login : methods)
                WipeSecret(login.secret);
        }
    } wiper { methods };
    SftpOpening opening { m_address, hostName, timeouts, *this, {}, false };
    std::vector<std::string> refused;
    // How an attempt ends the opening, or none when the host refused that method.
    const auto finish
        = [&](SftpAttempt& attempt, const SftpLogin& login) -> std::optional<FtpResult> {
        if (attempt.keyRefused) {
            if (m_session)
                m_session->ReportStep("FTP: Host Key Not Accepted.");
            return FtpResult::Exception;
        }
        if (attempt.result.Ok()) {
            TransferLog::AddReply(m_address.host, {},
                Format("Logged in over SFTP as %s with %s.", user.c_str(),
                    LoginMethodWords(login).c_str()));
            m_connection = std::move(attempt.connection);
            return FtpResult::Ok;
        }
        if (attempt.connection->LoginDenied())
            return std::nullopt;
        m_unreached = attempt.connection->Unreached();
        if (!m_unreached.empty())
            return FtpResult::Failed;
        m_connection = std::move(attempt.connection);
        return Reported(attempt.result);
    };
    for (SftpLogin& login : methods) {
        if (login.method == SshLoginMethod::KeyFile && KeyFileAsksPassphrase(login.keyFile)) {
            // The host key is judged before the passphrase is asked: a first connect with the
            // key as it stands (it cannot sign, so the host refuses it).
            if (!opening.hostChecked) {
                SftpAttempt probe = ConnectJudged(opening, login);
                if (const std::optional<FtpResult> end = finish(probe, login))
                    return *end;
            }
            std::optional<std::string> phrase = AskKeyPassphrase(login.keyFile);
            if (!phrase)
                continue;
            login.secret = *phrase;
            WipeSecret(*phrase);
        }
        SftpAttempt attempt = ConnectJudged(opening, login);
        WipeSecret(login.secret);
        if (const std::optional<FtpResult> end = finish(attempt, login))
            return *end;
        refused.push_back(LoginMethodWords(login));
    }
    MessageBox(
        Format("The host %s refused the login of %s with %s.", hostName.c_str(), user.c_str(),
            refused.empty() ? "no method (no passphrase was given)" : Joined(refused).c_str()),
        MsgButtons::Ok, MsgIcon::Exclamation);
    return FtpResult::Exception;
}
