// Start-up and exit when what stands in the place of the key that protects the stored password
// cannot be used as that key.
#include <cstdio>
#include <cstdlib>
#include <gtest/gtest.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "app/Application.h"
#include "settings/AppSettings.h"
#include "settings/SecretBox.h"
#include "settings/SettingsStore.h"
#include "tests/support/FifoRescue.h"
#include "tests/support/TempDir.h"
#include "tests/support/UnusableKeys.h"
#include "ui/MessageBox.h"

namespace {
std::string StoredPasswordText()
{
    SettingsStore store;
    return store.GetProfileString("Settings", "n_map", "<none>");
}

mode_t ModeOf(const std::string& path)
{
    // Zero-initialised, so a failed stat yields mode 0 instead of an indeterminate value.
    struct stat st { };
    EXPECT_EQ(::stat(path.c_str(), &st), 0) << path;
    // Drops the file type and keeps the permission, set-id and sticky bits: 0100644 becomes 0644.
    return st.st_mode & 07777;
}

} // namespace

TEST(PasswordKeyStart, AKeyThatCannotBeUsedIsToldOnceAndTheStoredPasswordSurvivesTheRun)
{
    const std::string keyFile = SettingsStore::PasswordKeyFile();
    const std::string aside = keyFile + ".aside";
    for (const UnusableKey& c : kUnusableKeys) {
        SCOPED_TRACE(c.why);
        // Sealed while the real key is still in its place; each round puts that key back at its
        // end, so the next one can seal again.
        const std::string sealed = SecretBox(keyFile).Protect("s3cret");
        ASSERT_FALSE(sealed.empty());
        {
            SettingsStore store;
            store.WriteProfileString("Settings", "n_map", sealed);
            store.Sync();
        }
        ASSERT_EQ(std::rename(keyFile.c_str(), aside.c_str()), 0);
        // A known mode, so the check after the run can tell whether start-up or exit altered the
        // file.
        ASSERT_EQ(chmod(aside.c_str(), 0644), 0);
        c.make(keyFile, aside);

        std::vector<std::string> messages;
        // Captures the local `messages` by reference, so the answerer is removed before the round
        // ends.
        SetMessageBoxAnswerer([&](const MessageBoxRequest& request) {
            messages.push_back(request.text);
            return Answer::Ok;
        });
        AppSettings = AppSettingsRecord();
        bool hung = false;
        {
            // Declared before `app`, so it outlives the application and still covers its
            // destruction.
            FifoRescue rescue(keyFile);
            Application app;
            ASSERT_TRUE(app.InitInstance({}));
            // Read straight after InitInstance, so the result speaks for start-up and not for the
            // exit.
            hung = rescue.Released();
            EXPECT_EQ(AppSettings.Password, "");
            // A password typed during the run cannot be sealed without the key: the stored one
            // stays rather than being lost.
            AppSettings.Password = "Typed-Pw5";
            app.ExitInstance(0);
        }
        SetMessageBoxAnswerer({});
        EXPECT_FALSE(hung) << "start-up waited on the FIFO";

        ASSERT_EQ(messages.size(), 1u);
        EXPECT_EQ(messages[0],
            "The key that protects the stored password could not be read (" + c.reason + "):\n"
                + keyFile
                + "\nThe stored password is kept as it is, but this run starts with an empty "
                  "password.");
        EXPECT_EQ(StoredPasswordText(), sealed);
        EXPECT_EQ(ModeOf(aside), 0644u) << "no other file has its mode changed";

        // What c.make put there need not be a plain file, hence a recursive remove before the real
        // key is moved back.
        ASSERT_EQ(std::system(("rm -rf '" + keyFile + "'").c_str()), 0);
        ASSERT_EQ(std::rename(aside.c_str(), keyFile.c_str()), 0);
        // Proves that the surviving text is still of use: with its own key back, it opens to the
        // original password.
        EXPECT_EQ(SecretBox(keyFile).Unprotect(StoredPasswordText()), "s3cret");
    }
}
