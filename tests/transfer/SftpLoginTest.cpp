// The SFTP login methods found on this side, and known_hosts as the host-key question leaves it.
#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <sys/stat.h>
#include <vector>

#include "tests/support/FullLeakStacks.h"
#include "tests/support/SshServer.h"
#include "tests/support/TempDir.h"
#include "transfer/SftpLogin.h"

namespace {
// Turns the methods into their display words, in the same order, so one vector comparison checks
// which were chosen and how they are ranked.
std::vector<std::string> Words(const std::vector<SftpLogin>& methods)
{
    std::vector<std::string> words;
    for (const SftpLogin& login : methods)
        words.push_back(LoginMethodWords(login));
    return words;
}
} // namespace

TEST(SftpLogin, MethodsGoAgentThenDefaultKeysThenPassword)
{
    const std::string ssh = FreshSshFolder();
    // One row per situation: what is present on this side, and the words expected in order. Keys
    // given as id_rsa, id_ed25519, id_ecdsa must come back as id_ed25519, id_ecdsa, id_rsa, so the
    // ranking is fixed and does not follow the order of creation.
    struct Case {
        const char* why;
        bool agent;
        std::vector<std::string> keys;
        std::string password;
        std::vector<std::string> expected;
    } cases[] = {
        { "nothing at all", false, {}, "", {} },
        { "the password alone", false, {}, "pw", { "the password" } },
        { "the agent first", true, { "id_rsa" }, "pw",
            { "the SSH agent", "the key file " + ssh + "/id_rsa", "the password" } },
        { "keys in their order", false, { "id_rsa", "id_ed25519", "id_ecdsa" }, "",
            { "the key file " + ssh + "/id_ed25519", "the key file " + ssh + "/id_ecdsa",
                "the key file " + ssh + "/id_rsa" } },
        { "another name is no default key", false, { "id_other" }, "", {} },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        // Emptied for each case, or key files from the case before would add methods to this one.
        std::filesystem::remove_all(ssh);
        std::filesystem::create_directory(ssh);
        for (const std::string& key : c.keys)
            WriteFileBytes(ssh + "/" + key, "key");
        // No socket needs to exist at this path: setting the variable is enough for the agent to
        // be offered. The environment belongs to the whole process, so it is unset again after the
        // loop.
        if (c.agent)
            ::setenv("SSH_AUTH_SOCK", "/nowhere/agent.sock", 1);
        else
            ::unsetenv("SSH_AUTH_SOCK");
        const std::vector<SftpLogin> methods = SftpLoginMethods("joe", c.password, ssh);
        EXPECT_EQ(Words(methods), c.expected);
        for (const SftpLogin& login : methods) {
            EXPECT_EQ(login.user, "joe");
            EXPECT_EQ(login.knownHosts, ssh + "/known_hosts");
        }
    }
    ::unsetenv("SSH_AUTH_SOCK");
}

TEST(SftpLogin, AnAcceptedKeyIsAppendedToAPrivateKnownHostsFile)
{
    const TempDir home;
    const std::string knownHosts = home.file(".ssh/known_hosts");
    // The length is given because the NUL bytes would end a plain C string at once: 4 + 11 + 4 + 1
    // = 20.
    const std::string blob = std::string("\0\0\0\x0bssh-ed25519\0\0\0\x01k", 20);
    // No value means success; a value carries the words of the failure. The second call must add
    // to the file, not replace it.
    EXPECT_EQ(AddKnownHost(knownHosts, "[h]:2222", blob), std::nullopt);
    EXPECT_EQ(AddKnownHost(knownHosts, "other", blob), std::nullopt);
    EXPECT_EQ(ReadFileBytes(knownHosts),
        KnownHostsLine("[h]:2222", blob) + KnownHostsLine("other", blob));
    struct stat status;
    ASSERT_EQ(::stat(knownHosts.c_str(), &status), 0);
    // The mask drops the file type bits and leaves the permissions: owner only, for the file and
    // its folder.
    EXPECT_EQ(status.st_mode & 0777, 0600u);
    ASSERT_EQ(::stat(home.file(".ssh").c_str(), &status), 0);
    EXPECT_EQ(status.st_mode & 0777, 0700u);

    // These bytes are no key blob, so nothing can be recorded, and the words must say how far the
    // trust then reaches.
    const std::optional<std::string> refused = AddKnownHost(knownHosts, "h", "not a key");
    ASSERT_TRUE(refused.has_value());
    EXPECT_NE(refused->find("trusted for this connection only"), std::string::npos) << *refused;
}
