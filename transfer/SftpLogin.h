#pragma once

#include <optional>
#include <string>
#include <vector>

#include "core/SshHostKey.h"
#include "transfer/SftpConnection.h"

// Where the user's OpenSSH files are: $HOME/.ssh (the password file's home without $HOME).
[[nodiscard]] std::string UserSshFolder();

// The ways an SFTP login is tried, in order: the SSH agent when SSH_AUTH_SOCK names one, each
// default key file there is (id_ed25519, id_ecdsa, id_rsa in `sshFolder`), then the password
// when one is given. Each carries the user, the known_hosts file of `sshFolder` and its secret.
[[nodiscard]] std::vector<SftpLogin> SftpLoginMethods(
    const std::string& user, const std::string& password, const std::string& sshFolder);

// How the Transfer Log names a method: "the SSH agent", "the key file /home/joe/.ssh/id_rsa",
// "the password".
[[nodiscard]] std::string LoginMethodWords(const SftpLogin& login);

// The question asked of an unknown host key, and the warning of a changed one.
[[nodiscard]] std::string UnknownHostKeyQuestion(
    const std::string& hostName, const std::string& blob, const std::string& knownHosts);
[[nodiscard]] std::string ChangedHostKeyWarning(
    const std::string& hostName, const std::string& blob, const std::string& knownHosts);

// Adds the key's line to known_hosts (making the file, and its folder, private when they are
// missing). The reason in plain words when it could not.
[[nodiscard]] std::optional<std::string> AddKnownHost(
    const std::string& knownHosts, const std::string& hostName, const std::string& blob);

// The key file asks for a passphrase before it can be used.
[[nodiscard]] bool KeyFileAsksPassphrase(const std::string& keyFile);
// The passphrase of a key file, asked of the user (never kept after the login); none when the
// user cancelled.
[[nodiscard]] std::optional<std::string> AskKeyPassphrase(const std::string& keyFile);
