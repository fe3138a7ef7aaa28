/*
 * Gathers the logins an SFTP connection may try and handles what only the user can settle: a host
 * key that known_hosts does not vouch for, and the passphrase of a key file. The login list is
 * built without opening a connection, and its key file entries leave with an empty secret, which a
 * caller fills after the passphrase check and prompt. The host-key texts are built from the raw
 * key blob the host showed. An accepted key is then appended to known_hosts, and failure to do so
 * comes back as words for the user. No state is kept between calls.
 */
#include "transfer/SftpLogin.h"

#include <QInputDialog>
#include <QLineEdit>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include "files/UniqueFd.h"
#include "text/Format.h"
#include "transfer/HostKeyFingerprint.h"

namespace {
// Follows symbolic links, so a link to a key file counts; a missing path or a folder does not.
bool IsRegularFile(const std::string& path)
{
    struct stat status;
    return ::stat(path.c_str(), &status) == 0 && S_ISREG(status.st_mode);
}

// The text of a small file (a key file), or empty.
std::string SmallFileText(const std::string& path)
{
    // O_NONBLOCK keeps the open from hanging when the path is a FIFO with no writer.
    const UniqueFd file(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
    std::string text;
    char buffer[4096];
    ssize_t got = 0;
    // The size is tested before each read, so the cap may be passed by less than one buffer; full
    // reads of 4096 stop at exactly 1,048,576 bytes. A read error ends the loop as the end of the
    // file does, and a file that did not open gives empty text.
    while (file.IsOpen() && text.size() < (1 << 20)
        && (got = ::read(file.Get(), buffer, sizeof buffer)) > 0)
        text.append(buffer, static_cast<std::size_t>(got));
    return text;
}

std::string KeyWords(const std::string& blob)
{
    const std::string type = KeyTypeOfBlob(blob);
    return Format("%s key (%s), fingerprint\n%s", KeyTypeLabel(type).c_str(), type.c_str(),
        Sha256Fingerprint(blob).c_str());
}
} // namespace

std::string UserSshFolder()
{
    const char* home = std::getenv("HOME");
    // An empty HOME counts as unset.
    if (home && *home)
        return std::string(home) + "/.ssh";
    // getpwuid gives null when the user has no entry; the result is then "/.ssh".
    const passwd* entry = ::getpwuid(::getuid());
    return std::string(entry && entry->pw_dir ? entry->pw_dir : "") + "/.ssh";
}

std::vector<SftpLogin> SftpLoginMethods(
    const std::string& user, const std::string& password, const std::string& sshFolder)
{
    // Every entry starts as a copy of this one, so user and known_hosts are the same whichever
    // method is tried.
    SftpLogin base;
    base.user = user;
    base.knownHosts = sshFolder + "/known_hosts";
    std::vector<SftpLogin> methods;
    const char* agent = std::getenv("SSH_AUTH_SOCK");
    if (agent && *agent) {
        methods.push_back(base);
        methods.back().method = SshLoginMethod::Agent;
    }
    // With an agent socket, only id_rsa on disk and a password, the list is Agent, KeyFile,
    // Password. With none of these it is empty, which callers must expect.
    for (const char* name : { "id_ed25519", "id_ecdsa", "id_rsa" }) {
        const std::string keyFile = sshFolder + "/" + name;
        if (!IsRegularFile(keyFile))
            continue;
        methods.push_back(base);
        methods.back().method = SshLoginMethod::KeyFile;
        methods.back().keyFile = keyFile;
    }
    if (!password.empty()) {
        methods.push_back(base);
        methods.back().method = SshLoginMethod::Password;
        methods.back().secret = password;
    }
    return methods;
}

std::string LoginMethodWords(const SftpLogin& login)
{
    switch (login.method) {
    case SshLoginMethod::Agent:
        return "the SSH agent";
    case SshLoginMethod::KeyFile:
        return "the key file " + login.keyFile;
    case SshLoginMethod::Password:
        break;
    }
    return "the password";
}

std::string UnknownHostKeyQuestion(
    const std::string& hostName, const std::string& blob, const std::string& knownHosts)
{
    return Format("The host %s is not known yet.\nIt shows an %s\n\nAnswer Yes only if this is "
                  "the fingerprint of the host you mean (its administrator can tell you): a "
                  "host that only pretends to be it would be given your login.\n\nTrust this "
                  "host and add its key to %s?",
        hostName.c_str(), KeyWords(blob).c_str(), knownHosts.c_str());
}

std::string ChangedHostKeyWarning(
    const std::string& hostName, const std::string& blob, const std::string& knownHosts)
{
    return Format("WARNING: the key of the host %s has CHANGED.\nIt now shows an %s\nwhich is "
                  "not the key %s holds for it.\n\nAnother host may be pretending to be this "
                  "one to take your login, so nothing was sent to it and no connection was "
                  "made.\nIf the host's administrator confirms the new key, remove the old one "
                  "(ssh-keygen -R \"%s\") and connect again.",
        hostName.c_str(), KeyWords(blob).c_str(), knownHosts.c_str(), hostName.c_str());
}

std::optional<std::string> AddKnownHost(
    const std::string& knownHosts, const std::string& hostName, const std::string& blob)
{
    const std::string line = KnownHostsLine(hostName, blob);
    // Without a line there is nothing to write, so neither folder nor file is made.
    if (line.empty())
        return Format("The host's key could not be added to %s (a key of no known type); it is "
                      "trusted for this connection only.",
            knownHosts.c_str());
    // Makes the last folder only. Its result is ignored: mkdir fails when the folder exists, and a
    // folder that is really missing shows in the open below.
    const std::size_t slash = knownHosts.rfind('/');
    if (slash != std::string::npos && slash > 0)
        ::mkdir(knownHosts.substr(0, slash).c_str(), 0700);
    // O_APPEND keeps the entries already there, O_NOFOLLOW fails when known_hosts itself is a
    // symbolic link, and mode 0600 applies only to a file made here.
    const UniqueFd file(
        ::open(knownHosts.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600));
    if (!file.IsOpen()
        || ::write(file.Get(), line.data(), line.size()) != static_cast<ssize_t>(line.size()))
        return Format("The host's key could not be added to %s (%s); it is trusted for this "
                      "connection only.",
            knownHosts.c_str(), std::strerror(errno));
    return std::nullopt;
}

bool KeyFileAsksPassphrase(const std::string& keyFile)
{
    return KeyFileNeedsPassphrase(SmallFileText(keyFile));
}

std::optional<std::string> AskKeyPassphrase(const std::string& keyFile)
{
    bool ok = false;
    QString phrase = QInputDialog::getText(nullptr, QStringLiteral("Quillet v1.7"),
        QStringLiteral("Passphrase for the key file %1:").arg(QString::fromLocal8Bit(keyFile)),
        QLineEdit::Password, QString(), &ok);
    std::string bytes = phrase.toStdString();
    // Qt's copy of the typed passphrase is overwritten at once; the caller wipes its own.
    phrase.fill(QChar(u' '));
    // Only a cancel gives none; an empty passphrase confirmed with OK comes back as an empty
    // string.
    if (!ok)
        return std::nullopt;
    return bytes;
}
