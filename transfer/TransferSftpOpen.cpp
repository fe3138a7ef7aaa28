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
    std::string accepted;
    std::vector<std::string> refused;
    for (SftpLogin& login : methods) {
        bool needsPassphrase = false;
        if (login.method == SshLoginMethod::KeyFile) {
            std::optional<std::string> phrase = AskKeyPassphrase(login.keyFile, needsPassphrase);
            if (needsPassphrase && !phrase)
                continue;
            login.secret = phrase.value_or(std::string());
            if (phrase)
                WipeSecret(*phrase);
        }
        std::unique_ptr<SftpConnection> sftp;
        RemoteResult connected;
        // A second connect only after the user trusted the key the first one met.
        for (int attempt = 0; attempt < 2; ++attempt) {
            login.acceptedKey = accepted;
            sftp = MakeSftpConnection(m_address, login, timeouts, *this);
            connected = sftp->Connect();
            if (!sftp->HostKey() || attempt > 0)
                break;
            if (JudgeHostKey(*sftp->HostKey(), hostName, login) == KeyVerdict::Refused) {
                WipeSecret(login.secret);
                if (m_session)
                    m_session->ReportStep("FTP: Host Key Not Accepted.");
                return FtpResult::Exception;
            }
            accepted = sftp->HostKey()->blob;
        }
        WipeSecret(login.secret);
        if (connected.Ok()) {
            TransferLog::AddReply(m_address.host, {},
                Format("Logged in over SFTP as %s with %s.", user.c_str(),
                    LoginMethodWords(login).c_str()));
            m_connection = std::move(sftp);
            return FtpResult::Ok;
        }
        if (sftp->LoginDenied()) {
            refused.push_back(LoginMethodWords(login));
            continue;
        }
        m_unreached = sftp->Unreached();
        if (!m_unreached.empty())
            return FtpResult::Failed;
        m_connection = std::move(sftp);
        return Reported(connected);
    }
    MessageBox(
        Format("The host %s refused the login of %s with %s.", hostName.c_str(), user.c_str(),
            refused.empty() ? "no method (no passphrase was given)" : Joined(refused).c_str()),
        MsgButtons::Ok, MsgIcon::Exclamation);
    return FtpResult::Exception;
}
