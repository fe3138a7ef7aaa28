// Many receive, edit and send cycles of a large text in one process against a real FTP
// server: every cycle must bring back exactly what was sent, and the process must not grow,
// neither in resident memory nor in open descriptors, however long it runs.
#include <QComboBox>
#include <QPushButton>
#include <QTest>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <malloc.h>

#include "editor/ByteEditor.h"
#include "resources/CommandIds.h"
#include "settings/AppSettings.h"
#include "tests/support/EditorTestSupport.h"
#include "tests/support/FtpServer.h"
#include "tests/support/RemoteFilePrompt.h"
#include "tests/support/ServerSettings.h"
#include "tests/support/TempDir.h"
#include "transfer/RemoteFileDialog.h"
#include "transfer/TransferCommands.h"
#include "ui/MainWindow.h"

namespace {
#if defined(__SANITIZE_ADDRESS__)
// The sanitizer keeps freed memory in quarantine and runs many times slower: the cycles still
// prove every transfer and the descriptors, while memory is measured by the plain build.
constexpr int kCycles = 20;
constexpr bool kMeasureMemory = false;
#else
constexpr int kCycles = 200;
constexpr bool kMeasureMemory = true;
#endif
// Cycles run before the first measure: caches, fonts and the allocator settle in them.
constexpr int kWarmUpCycles = 10;
// Resident memory moves up and down by the allocator's steps as megabyte buffers come and go,
// so the highest resident size of the later half of the run is held against the highest of
// the earlier half: a leak raises the one above the other, the allocator's swing raises both.
// The bytes handed out by the heap show a steady loss of a few kilobytes per cycle long before
// it reaches the resident size.
constexpr int kLaterHalfFrom = kWarmUpCycles + (kCycles - kWarmUpCycles) / 2;
constexpr long kAllowedResidentGrowthKiB = 2 * 1024;
constexpr long kAllowedHeapGrowthKiB = 1024;

long ResidentKiB()
{
    std::ifstream status("/proc/self/status");
    std::string field;
    long value = -1;
    while (status >> field) {
        if (field == "VmRSS:") {
            status >> value;
            break;
        }
        status.ignore(1 << 10, '\n');
    }
    return value;
}

long HeapInUseKiB()
{
    const struct mallinfo2 heap = ::mallinfo2();
    return static_cast<long>((heap.uordblks + heap.hblkhd) / 1024);
}

long OpenDescriptors()
{
    long count = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator("/proc/self/fd"))
        ++count;
    return count;
}

// What pyftpdlib keeps on disk of a text sent in ASCII type: its line ends as LF.
std::string StoredAscii(const std::string& text)
{
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i)
        if (!(text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n'))
            out += text[i];
    return out;
}

// The cycle's edit: the first 12 bytes of the text become "cycle 000123".
std::string CycleMark(int cycle)
{
    const std::string number = std::to_string(cycle);
    return "cycle " + std::string(6 - number.size(), '0') + number;
}
} // namespace

TEST(TransferSoak, ManyCyclesOfAMegabyteTextComeBackExactAndTheProcessDoesNotGrow)
{
    FtpServer server;
    ASSERT_TRUE(server.started()) << server.error();
    TempDir cache;
    AppSettings = SettingsReaching(server, cache.path());
    AppSettings.Template = "#";
    AppSettings.ConvertTab = 1;
    AppSettings.WarnLen80 = 0;
    AppSettings.SafeSend = 0;
    MainWindow frame;
    MessageRecorder messages;
    EditorWindow window { frame };
    TransferCommands::AttachTo(window.view, AppSettings, frame);

    // 10,485 lines of 100 bytes each ending in CR LF: just over a megabyte, above the size at
    // which every pass reports its progress.
    std::string text = LinesOfText(1048500, 'q');
    const std::string name = "SOAK.TEXT";
    WriteFileBytes(server.file(name), StoredAscii(text));
    AcceptPrompt(name);
    ASSERT_TRUE(window.view.OnCommand(Cmd::FtpReceive));
    ASSERT_EQ(frame.StatusText(), "Received OK.");
    ASSERT_EQ(window.Text(), text);

    long heapAfterWarmUp = 0;
    long descriptorsAfterWarmUp = 0;
    long earlierResidentPeak = 0;
    long laterResidentPeak = 0;
    long heapPeak = 0;
    for (int cycle = 1; cycle <= kCycles; ++cycle) {
        SCOPED_TRACE("cycle " + std::to_string(cycle));
        const std::string mark = CycleMark(cycle);
        text.replace(0, mark.size(), mark);
        window.control().SetSel(0, static_cast<long>(mark.size()));
        QTest::keyClicks(&window.control(), QString::fromLatin1(mark.c_str()));
        ASSERT_TRUE(window.doc.IsModified());

        ASSERT_TRUE(window.view.OnCommand(Cmd::FtpAutoSend));
        ASSERT_EQ(frame.StatusText(), "Sent and Compared OK.");
        ASSERT_EQ(ReadFileBytes(server.file(name)), StoredAscii(text));

        ASSERT_TRUE(window.view.OnCommand(Cmd::FtpAutoReceive));
        ASSERT_EQ(frame.StatusText(), "Received OK.");
        ASSERT_EQ(window.control().GetTextLength(), static_cast<long>(text.size()));
        ASSERT_EQ(window.Text(), text);
        ASSERT_FALSE(window.doc.IsModified());
        ASSERT_TRUE(messages.requests.empty()) << messages.requests.front().text;

        if (cycle == kWarmUpCycles) {
            heapAfterWarmUp = HeapInUseKiB();
            descriptorsAfterWarmUp = OpenDescriptors();
        } else if (cycle > kWarmUpCycles) {
            long& residentPeak = cycle <= kLaterHalfFrom ? earlierResidentPeak : laterResidentPeak;
            residentPeak = std::max(residentPeak, ResidentKiB());
            heapPeak = std::max(heapPeak, HeapInUseKiB());
            ASSERT_EQ(OpenDescriptors(), descriptorsAfterWarmUp);
        }
    }
    if (kMeasureMemory) {
        ASSERT_GT(earlierResidentPeak, 0);
        EXPECT_LT(heapPeak - heapAfterWarmUp, kAllowedHeapGrowthKiB)
            << "heap in use " << heapAfterWarmUp << " KiB after " << kWarmUpCycles
            << " cycles, up to " << heapPeak << " KiB later";
        EXPECT_LT(laterResidentPeak - earlierResidentPeak, kAllowedResidentGrowthKiB)
            << "resident up to " << earlierResidentPeak << " KiB until cycle " << kLaterHalfFrom
            << ", up to " << laterResidentPeak << " KiB later";
    }
}
