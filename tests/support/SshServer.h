#pragma once

#include <QProcess>
#include <memory>
#include <string>

#include "tests/support/TempDir.h"

// A real OpenSSH server of the test's own (Debian's /usr/sbin/sshd) on 127.0.0.1 and a free
// port, with a host key and sshd_config in a temporary folder. It takes this process's own
// account (root under CI) by the test key (userKey()) or a password; its SFTP subsystem starts
// in root(), the login folder. It stops when the object goes.
class SshServer {
public:
    struct Options {
        // The SFTP server refuses every write ("internal-sftp -R").
        bool readOnly = false;
    };

    SshServer();
    explicit SshServer(const Options& options);
    ~SshServer();
    SshServer(const SshServer&) = delete;
    SshServer& operator=(const SshServer&) = delete;

    bool started() const { return m_port != 0; }
    const std::string& error() const { return m_error; }
    int port() const { return m_port; }
    std::string machine() const { return "sftp://127.0.0.1:" + std::to_string(m_port); }
    // The account the server lets in: the one this process runs as.
    const std::string& user() const { return m_user; }
    // The login folder, and a path in it.
    const std::string& root() const { return m_root; }
    std::string file(const std::string& name) const { return m_root + "/" + name; }
    // The private key the server takes (its public half is the authorized key).
    std::string userKey() const { return m_dir.file("user_key"); }
    // Lets in a key of the test's own besides userKey() (its public half's file).
    void Authorize(const std::string& publicKeyFile) const
    {
        WriteFileBytes(m_dir.file("authorized_keys"),
            ReadFileBytes(m_dir.file("authorized_keys")) + ReadFileBytes(publicKeyFile));
    }
    // The host's known_hosts line ("[127.0.0.1]:port ssh-ed25519 AAAA...") and its SHA-256
    // fingerprint as ssh-keygen tells it ("SHA256:...").
    std::string knownHostsLine() const;
    std::string fingerprint() const;
    // A known_hosts line for this host with another key: the host's key as if it had changed.
    std::string otherKeyLine() const;

    // What the server logged so far ("Accepted publickey for ...", "Failed password ...").
    std::string log() const { return ReadFileBytes(m_dir.file("sshd.log")); }
    // True once any login was tried (taken or refused).
    bool loginTried() const;

    // Ends every login session the server runs now (their processes, by their ids), as a
    // dropped connection would.
    void DropSessions() const;

private:
    bool Start(int port);

    TempDir m_dir;
    Options m_options;
    std::string m_root;
    std::string m_user;
    std::unique_ptr<QProcess> m_process;
    int m_port = 0;
    std::string m_error;
};

// An ssh-agent of the test's own holding the given key, named by SSH_AUTH_SOCK while the object
// lives (with none before it, the environment is as it was after).
class SshAgent {
public:
    explicit SshAgent(const std::string& keyFile);
    ~SshAgent();
    SshAgent(const SshAgent&) = delete;
    SshAgent& operator=(const SshAgent&) = delete;
    bool started() const { return m_started; }

private:
    TempDir m_dir;
    std::unique_ptr<QProcess> m_process;
    bool m_started = false;
};

// Runs a program to its end; its standard output, or none when it failed.
std::string RunTool(const QString& program, const QStringList& arguments, bool& ok,
    const QStringList& environment = {});

// Makes this process's ~/.ssh ($HOME/.ssh) afresh and empty, and names no SSH agent: an SFTP
// login then has only what the test puts there.
std::string FreshSshFolder();
