// A folder of 200,000 files through the real "Quillet - Browse" and the real server: every
// entry becomes a row, and the filter shows exactly the names that hold its text, whatever
// their case, and all of them again once it is cleared.
#include <QLineEdit>
#include <QTest>
#include <QTreeView>
#include <algorithm>
#include <cctype>
#include <fcntl.h>
#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <unistd.h>

#include "settings/AppSettings.h"
#include "tests/support/BrowseRows.h"
#include "tests/support/FtpServer.h"
#include "tests/support/MessageRecorder.h"
#include "tests/support/ServerSettings.h"
#include "tests/support/TempDir.h"
#include "transfer/RemoteBrowserDialog.h"
#include "ui/MainWindow.h"

namespace {

constexpr int kEntries = 200000;

// One name in three in lower case, the others in upper case, so a filter must ignore case.
std::string NameOf(int i)
{
    // Gives "log-0.txt", "DATA-1.txt", "DATA-2.txt", "log-3.txt" and so on; the number keeps every
    // name different.
    return (i % 3 == 0 ? "log-" : "DATA-") + std::to_string(i) + ".txt";
}

bool HoldsIgnoringCase(std::string name, std::string part)
{
    auto lower = [](std::string& s) {
        // The character goes through unsigned char because tolower is undefined for negative
        // values other than EOF.
        std::transform(s.begin(), s.end(), s.begin(),
            [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    };
    lower(name);
    lower(part);
    return name.find(part) != std::string::npos;
}

// Works out the expected count from the naming rule alone, independently of the dialog. For "a" it
// is 133333: the 66667 "log-" names hold no such letter, the "DATA-" names all do.
int NamesHolding(const std::string& part)
{
    int count = 0;
    for (int i = 0; i < kEntries; ++i)
        count += HoldsIgnoringCase(NameOf(i), part) ? 1 : 0;
    return count;
}

// Every row shown holds the text.
bool AllShownHold(const RemoteBrowserDialog& browse, const std::string& part)
{
    // Goes through the model the view shows, so filtered rows are not visited. With no rows at all
    // it returns true, which is why the test compares the count first.
    const QAbstractItemModel* model = browse.Rows()->model();
    for (int row = 0; row < model->rowCount(); ++row)
        if (!HoldsIgnoringCase(RowText(model->index(row, 0), 0).toStdString(), part))
            return false;
    return true;
}

class FtpBrowseLargeListing : public ::testing::Test {
protected:
    FtpBrowseLargeListing()
    {
        AppSettings = SettingsReaching(server, cache.path());
        AppSettings.GlobalUserPass = 1;
        remote.Machine = server.machine();
        remote.User = server.user();
        remote.Password = server.password();
    }

    void SetUp() override
    {
        ASSERT_TRUE(server.started()) << server.error();
        const std::string folder = server.file("many");
        std::filesystem::create_directories(folder);
        for (int i = 0; i < kEntries; ++i) {
            const std::string path = folder + "/" + NameOf(i);
            // O_EXCL makes a repeated name fail instead of quietly leaving fewer files than
            // kEntries. The files stay empty, and each is closed at once so that descriptors do
            // not run out.
            const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
            ASSERT_GE(fd, 0) << path;
            ::close(fd);
        }
    }

    FtpServer server;
    TempDir cache;
    MainWindow frame;
    MessageRecorder messages;
    RemoteFileSpec remote;
};

} // namespace

TEST_F(FtpBrowseLargeListing, EveryEntryIsARowAndTheFilterShowsExactlyTheNamesHoldingItsText)
{
    RemoteBrowserDialog browse(remote, AppSettings, frame, &frame);
    browse.show();
    ASSERT_TRUE(browse.ListPlace("many"));
    ASSERT_EQ(ShownRows(browse), kEntries);
    // The last name made, "DATA-199999.txt", shows that the end of the sequence arrived too.
    EXPECT_TRUE(RowNamed(browse, NameOf(kEntries - 1)).isValid());

    QTest::keyClick(browse.FilterField(), Qt::Key_A);
    EXPECT_EQ(ShownRows(browse), NamesHolding("a"));
    // The keys add to the "a" already typed, giving "a-1". That keeps "DATA-1.txt" and
    // "DATA-10.txt" but drops "DATA-2.txt" and every "log-" name.
    QTest::keyClicks(browse.FilterField(), "-1");
    EXPECT_EQ(ShownRows(browse), NamesHolding("a-1"));
    EXPECT_TRUE(AllShownHold(browse, "a-1"));
    EXPECT_TRUE(RowNamed(browse, "DATA-1.txt").isValid());
    EXPECT_FALSE(RowNamed(browse, "log-3.txt").isValid());

    // Ctrl+A selects the whole text, so a single Backspace empties the field as a user would, and
    // all rows must return.
    QTest::keyClick(browse.FilterField(), Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(browse.FilterField(), Qt::Key_Backspace);
    EXPECT_TRUE(browse.FilterField()->text().isEmpty());
    EXPECT_EQ(ShownRows(browse), kEntries);
    EXPECT_TRUE(RowNamed(browse, "log-3.txt").isValid());
    EXPECT_TRUE(messages.Texts().empty());
}
