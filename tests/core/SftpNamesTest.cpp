// SFTP machines and paths, and SSH keys as OpenSSH writes them: table cases, binary-safe.
#include <gtest/gtest.h>
#include <optional>
#include <string>

#include "core/RemoteName.h"
#include "core/SshHostKey.h"

TEST(SftpNames, AMachineAfterSftpSchemeIsAnSftpHostOnPort22ByDefault)
{
    struct Case {
        std::string machine;
        std::optional<FtpAddress> address;
    } cases[] = {
        { "sftp://host", FtpAddress { "host", 22, false, true } },
        { "SFTP://host:2222", FtpAddress { "host", 2222, false, true } },
        { "sftp://host/", FtpAddress { "host", 22, false, true } },
        { "sftp://[::1]:2200", FtpAddress { "::1", 2200, true, true } },
        { "host", FtpAddress { "host", 21, false, false } },
        // Anything else after the scheme is refused as for FTP machines.
        { "sftp://", std::nullopt },
        { "sftp://user@host", std::nullopt },
        { "sftp://host/path", std::nullopt },
        { "sftp://host:0", std::nullopt },
        { "sftp:host", std::nullopt },
        { "ftp://host", std::nullopt },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.machine);
        EXPECT_EQ(ParseMachine(c.machine), c.address);
    }
}

TEST(SftpNames, PathsGoIntoTheUrlByteForByteAbsoluteOrFromTheLoginFolder)
{
    const FtpAddress host { "h", 22, false, true };
    struct Case {
        std::string path;
        std::string url;
    } cases[] = {
        { "/etc/motd", "sftp://h:22/etc/motd" },
        { "notes.txt", "sftp://h:22/~/notes.txt" },
        { "", "sftp://h:22/~/" },
        { "/", "sftp://h:22/" },
        { "src dir/a%b#c?.c", "sftp://h:22/~/src%20dir/a%25b%23c%3F.c" },
        { "/tmp/x/", "sftp://h:22/tmp/x/" },
        { std::string("caf\xE9\xFF", 5), "sftp://h:22/~/caf%E9%FF" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(SftpUrl(host, c.path), c.url);
    }
    EXPECT_EQ(SftpUrl({ "::1", 2222, true, true }, "/a"), "sftp://[::1]:2222/a");
    EXPECT_EQ(KnownHostsName({ "h", 22, false, true }), "h");
    EXPECT_EQ(KnownHostsName({ "127.0.0.1", 2222, false, true }), "[127.0.0.1]:2222");
}

TEST(SshHostKey, Base64RoundTripsEveryByteWithAndWithoutPadding)
{
    struct Case {
        std::string bytes;
        std::string padded;
        std::string bare;
    } cases[] = {
        { "", "", "" },
        { "f", "Zg==", "Zg" },
        { "fo", "Zm8=", "Zm8" },
        { "foo", "Zm9v", "Zm9v" },
        { std::string("\0\xFF\x80", 3), "AP+A", "AP+A" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.padded);
        EXPECT_EQ(Base64(c.bytes), c.padded);
        EXPECT_EQ(Base64(c.bytes, false), c.bare);
        EXPECT_EQ(FromBase64(c.padded), c.bytes);
    }
    EXPECT_EQ(FromBase64("Zm9v\nYmFy"), "foobar") << "line ends between characters";
    EXPECT_EQ(FromBase64("Zm9v!"), std::nullopt);
    EXPECT_EQ(FromBase64("Zg==Zg"), std::nullopt) << "nothing after the padding";
}

TEST(SshHostKey, TheBlobNamesItsTypeAndMakesTheKnownHostsLine)
{
    const std::string blob = std::string("\0\0\0\x0bssh-ed25519\0\0\0\x02xy", 21);
    EXPECT_EQ(KeyTypeOfBlob(blob), "ssh-ed25519");
    EXPECT_EQ(KeyTypeLabel("ssh-ed25519"), "ED25519");
    EXPECT_EQ(KeyTypeLabel("ecdsa-sha2-nistp384"), "ECDSA");
    EXPECT_EQ(KeyTypeLabel("ssh-rsa"), "RSA");
    EXPECT_EQ(KnownHostsLine("[h]:2222", blob), "[h]:2222 ssh-ed25519 " + Base64(blob) + "\n");
    struct Bad {
        std::string blob;
        const char* why;
    } bad[] = {
        { "", "empty" },
        { std::string("\0\0\0\x20short", 9), "a length past the end" },
        { std::string("\0\0\0\x03a b", 7), "a blank in the name" },
        { std::string("\0\0\0\x00", 4), "an empty name" },
    };
    for (const Bad& b : bad) {
        SCOPED_TRACE(b.why);
        EXPECT_EQ(KeyTypeOfBlob(b.blob), "");
        EXPECT_EQ(KnownHostsLine("h", b.blob), "");
    }
}

TEST(SshHostKey, AKeyFileNeedsAPassphraseWhenItsCipherIsNotNone)
{
    // The head of OpenSSH's format: magic, then the cipher name as a wire string.
    const auto file = [](const std::string& cipher) {
        std::string body = std::string("openssh-key-v1\0", 15);
        body += std::string("\0\0\0", 3) + static_cast<char>(cipher.size()) + cipher;
        return "-----BEGIN OPENSSH PRIVATE KEY-----\n" + Base64(body)
            + "\n-----END OPENSSH PRIVATE KEY-----\n";
    };
    EXPECT_FALSE(KeyFileNeedsPassphrase(file("none")));
    EXPECT_TRUE(KeyFileNeedsPassphrase(file("aes256-ctr")));
    EXPECT_TRUE(KeyFileNeedsPassphrase("-----BEGIN RSA PRIVATE KEY-----\nProc-Type: "
                                       "4,ENCRYPTED\n-----END RSA PRIVATE KEY-----\n"));
    EXPECT_FALSE(KeyFileNeedsPassphrase(
        "-----BEGIN RSA PRIVATE KEY-----\nMIIE\n-----END RSA PRIVATE KEY-----\n"));
    EXPECT_FALSE(KeyFileNeedsPassphrase("not a key"));
}
