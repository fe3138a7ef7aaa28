#include <cstdio>
#include <cstdlib>
#include <gtest/gtest.h>
#include <sodium.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "settings/LegacyPassword.h"
#include "settings/SecretBox.h"
#include "tests/support/AllBytes.h"
#include "tests/support/TempDir.h"

namespace {

mode_t ModeOf(const std::string& path)
{
    struct stat st { };
    EXPECT_EQ(stat(path.c_str(), &st), 0) << path;
    return st.st_mode & 07777;
}

// The protected text with the byte at an offset of its decoded box changed.
std::string Tampered(const std::string& sealed, std::size_t offset)
{
    const std::string b64 = sealed.substr(5);
    std::vector<unsigned char> bin(b64.size());
    std::size_t size = 0;
    sodium_base642bin(bin.data(), bin.size(), b64.data(), b64.size(), nullptr, &size, nullptr,
        sodium_base64_VARIANT_ORIGINAL);
    bin[offset] ^= 0x01;
    std::string out(sodium_base64_ENCODED_LEN(size, sodium_base64_VARIANT_ORIGINAL), '\0');
    sodium_bin2base64(out.data(), out.size(), bin.data(), size, sodium_base64_VARIANT_ORIGINAL);
    return "sbx1:" + std::string(out.c_str());
}

class SecretBoxTest : public ::testing::Test {
protected:
    TempDir dir;
    std::string keyFile = dir.file("data/Harnwell/Quillet v1.7/secret.key");
    SecretBox box { keyFile };
};

} // namespace

TEST_F(SecretBoxTest, PasswordsRoundTripAndAreNeverStoredAsDigitsAlone)
{
    struct Case {
        const char* why;
        std::string password;
    } cases[] = {
        { "one letter", "a" },
        { "digits only", "123456" },
        { "every byte value", AllBytes() },
        { "long", std::string(1000, 'x') },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        const std::string sealed = box.Protect(c.password);
        EXPECT_TRUE(sealed.starts_with("sbx1:")) << sealed;
        EXPECT_FALSE(IsLegacyPasswordForm(sealed));
        EXPECT_EQ(box.Unprotect(sealed), c.password);
        EXPECT_EQ(SecretBox(keyFile).Unprotect(sealed), c.password) << "another instance, same key";
    }
}

TEST_F(SecretBoxTest, KeyFileIsCreatedPrivateOnFirstProtectOnly)
{
    EXPECT_EQ(box.Unprotect("sbx1:AAAA"), std::nullopt);
    EXPECT_FALSE(FileExists(keyFile)) << "reading must not create a key";

    ASSERT_FALSE(box.Protect("secret").empty());
    EXPECT_EQ(ReadFileBytes(keyFile).size(), 32u);
    EXPECT_EQ(ModeOf(keyFile), 0600u);
    EXPECT_EQ(ModeOf(dir.file("data/Harnwell/Quillet v1.7")), 0700u);
    EXPECT_EQ(ModeOf(dir.file("data/Harnwell")), 0700u);
}

TEST_F(SecretBoxTest, UnreadableTextsGiveNothing)
{
    const std::string sealed = box.Protect("secret");
    ASSERT_FALSE(sealed.empty());
    TempDir otherDir;
    const std::string otherKeySealed = SecretBox(otherDir.file("secret.key")).Protect("secret");

    struct Case {
        const char* why;
        std::string stored;
    } cases[] = {
        { "empty", "" },
        { "prefix only", "sbx1:" },
        { "without the prefix", sealed.substr(5) },
        { "other prefix", "sbx2:" + sealed.substr(5) },
        { "not base64", "sbx1:!!!!" },
        { "base64 cut short", sealed.substr(0, sealed.size() - 1) },
        { "trailing text", sealed + "x" },
        { "too short for nonce and tag", "sbx1:AAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAA" },
        { "nonce changed", Tampered(sealed, 0) },
        { "sealed text changed", Tampered(sealed, crypto_secretbox_NONCEBYTES + 17) },
        { "sealed under another key", otherKeySealed },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        EXPECT_EQ(box.Unprotect(c.stored), std::nullopt);
    }
}

TEST_F(SecretBoxTest, LostKeyMakesOldTextsUnreadableAndANewKeyIsMade)
{
    const std::string sealed = box.Protect("secret");
    ASSERT_EQ(unlink(keyFile.c_str()), 0);
    EXPECT_EQ(box.Unprotect(sealed), std::nullopt);

    const std::string again = box.Protect("secret");
    EXPECT_EQ(box.Unprotect(again), "secret");
}

TEST_F(SecretBoxTest, DamagedKeyFileIsReplacedWhenProtecting)
{
    ASSERT_FALSE(box.Protect("first").empty());
    WriteFileBytes(keyFile, "short");
    const std::string sealed = box.Protect("secret");
    EXPECT_EQ(box.Unprotect(sealed), "secret");
    EXPECT_EQ(ReadFileBytes(keyFile).size(), 32u);
    EXPECT_EQ(ModeOf(keyFile), 0600u);
}

TEST(SecretBox, KeyThatCannotBeMadeProtectsNothing)
{
    TempDir dir;
    WriteFileBytes(dir.file("plain"), "a file, not a folder");
    SecretBox box(dir.file("plain/secret.key"));
    EXPECT_EQ(box.Protect("secret"), "");
    EXPECT_EQ(box.Unprotect("sbx1:AAAA"), std::nullopt);
}

namespace {
// Ways a key file can exist and still not be readable, as root too.
struct UnreadableKey {
    const char* why;
    void (*make)(const std::string& path);
};

const UnreadableKey kUnreadableKeys[] = {
    { "a folder in its place",
        [](const std::string& path) { ASSERT_EQ(mkdir(path.c_str(), 0700), 0); } },
    { "a link that loops",
        [](const std::string& path) { ASSERT_EQ(symlink(path.c_str(), path.c_str()), 0); } },
};
} // namespace

TEST_F(SecretBoxTest, KeyThatCannotBeReadIsKeptAndReportedNeverReplaced)
{
    for (const UnreadableKey& c : kUnreadableKeys) {
        SCOPED_TRACE(c.why);
        const std::string sealed = SecretBox(keyFile).Protect("secret");
        ASSERT_EQ(rename(keyFile.c_str(), dir.file("saved.key").c_str()), 0);
        c.make(keyFile);

        SecretBox reader(keyFile);
        EXPECT_EQ(reader.Unprotect(sealed), std::nullopt);
        EXPECT_NE(reader.KeyReadError(), "");
        SecretBox writer(keyFile);
        EXPECT_EQ(writer.Protect("other"), "") << "no new key in place of one that exists";
        EXPECT_NE(writer.KeyReadError(), "");

        // What stands at the key's place is still there, and the real key opens the old text.
        struct stat st { };
        EXPECT_EQ(lstat(keyFile.c_str(), &st), 0);
        EXPECT_FALSE(S_ISREG(st.st_mode));
        ASSERT_EQ(std::system(("rm -rf '" + keyFile + "'").c_str()), 0);
        ASSERT_EQ(rename(dir.file("saved.key").c_str(), keyFile.c_str()), 0);
        EXPECT_EQ(SecretBox(keyFile).Unprotect(sealed), "secret");
    }
}

TEST_F(SecretBoxTest, MissingOrSoundKeyReportsNoReadError)
{
    EXPECT_EQ(box.Unprotect("sbx1:AAAA"), std::nullopt);
    EXPECT_EQ(box.KeyReadError(), "") << "a missing key is no read error";
    const std::string sealed = box.Protect("secret");
    EXPECT_EQ(box.Unprotect(sealed), "secret");
    EXPECT_EQ(box.KeyReadError(), "");
}
