// Where the password lies in the process's memory, found by reading that memory itself: while
// the program holds it, only in the locked memory of the values that hold it; once the program
// lets it go, nowhere. Checked around real receives against a real server.
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <algorithm>
#include <charconv>
#include <cstdint>
#include <cstdio>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sodium.h>
#include <string>
#include <sys/mman.h>
#include <unistd.h>
#include <vector>

#include "resources/CommandIds.h"
#include "settings/AppSettings.h"
#include "settings/SecretString.h"
#include "settings/WipeSecret.h"
#include "tests/support/EditorTestSupport.h"
#include "tests/support/FtpServer.h"
#include "tests/support/ModalDialog.h"
#include "tests/support/ServerSettings.h"
#include "tests/support/TempDir.h"
#include "tests/support/WindowSession.h"
#include "transfer/RemoteFileDialog.h"
#include "transfer/TransferCommands.h"

namespace {
struct Range {
    std::uintptr_t from = 0;
    std::uintptr_t to = 0;
    bool Holds(std::uintptr_t at) const { return at >= from && at < to; }
};

// Memory of the scan's own, outside the heap: the scan must not allocate there, or it would
// overwrite the very freed blocks where copies may lie.
class ScanMemory {
public:
    explicit ScanMemory(std::size_t size)
        : m_size(size)
        , m_bytes(::mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0))
    {
        EXPECT_NE(m_bytes, MAP_FAILED);
    }
    ~ScanMemory()
    {
        sodium_memzero(m_bytes, m_size);
        ::munmap(m_bytes, m_size);
    }
    ScanMemory(const ScanMemory&) = delete;
    ScanMemory& operator=(const ScanMemory&) = delete;
    template <typename T> T* As() const { return static_cast<T*>(m_bytes); }
    std::size_t size() const { return m_size; }
    Range range() const
    {
        const auto from = reinterpret_cast<std::uintptr_t>(m_bytes);
        return { from, from + m_size };
    }

private:
    std::size_t m_size;
    void* m_bytes;
};

struct Mapping {
    Range range;
    bool readable = false;
    bool locked = false;
    bool special = false; // [vvar], [vsyscall]: not memory to read
    char name[40] = {}; // "[heap]", "[stack]", a file's name, or none
};

// The process's mappings as the kernel sees them now, with whether each is locked in memory;
// the number of them.
std::size_t ReadMappings(const ScanMemory& text, const ScanMemory& into)
{
    const int fd = ::open("/proc/self/smaps", O_RDONLY | O_CLOEXEC);
    EXPECT_GE(fd, 0);
    std::size_t length = 0;
    for (ssize_t got; (got = ::read(fd, text.As<char>() + length, text.size() - 1 - length)) > 0;)
        length += static_cast<std::size_t>(got);
    ::close(fd);
    EXPECT_LT(length, text.size() - 1) << "smaps did not fit";
    Mapping* mappings = into.As<Mapping>();
    const std::size_t capacity = into.size() / sizeof(Mapping);
    std::size_t count = 0;
    const std::string_view all(text.As<char>(), length);
    for (std::size_t start = 0; start < all.size();) {
        std::size_t end = all.find('\n', start);
        if (end == std::string_view::npos)
            end = all.size();
        const std::string_view line = all.substr(start, end - start);
        start = end + 1;
        if (line.starts_with("Locked:") && count > 0) {
            mappings[count - 1].locked = line.find_first_of("123456789") != std::string_view::npos;
            continue;
        }
        const std::size_t dash = line.find('-');
        const std::size_t space = line.find(' ');
        if (dash == std::string_view::npos || space == std::string_view::npos || dash > space
            || line.substr(0, dash).find_first_not_of("0123456789abcdef") != std::string_view::npos)
            continue;
        EXPECT_LT(count, capacity);
        if (count >= capacity)
            break;
        Mapping& mapping = mappings[count++];
        mapping = Mapping();
        std::from_chars(line.data(), line.data() + dash, mapping.range.from, 16);
        std::from_chars(line.data() + dash + 1, line.data() + space, mapping.range.to, 16);
        mapping.readable = line[space + 1] == 'r';
        mapping.special = line.ends_with("[vvar]") || line.ends_with("[vsyscall]");
        const std::size_t name = line.find_first_of("/[");
        if (name != std::string_view::npos)
            line.substr(name).copy(mapping.name, sizeof mapping.name - 1);
    }
    return count;
}

struct Copies {
    int held = 0; // inside the memory of the values that hold the password
    int stray = 0; // anywhere else
    std::string where; // each stray copy: its address and mapping, to tell a failure
};

// The copies of the password in readable memory, whole or in part, read through
// /proc/self/mem; `skip` is memory where the test itself keeps the password (the server
// fixture's copy). Freeing a block overwrites its first bytes with the allocator's own links,
// so a copy left in freed memory is found by its last 16 bytes, and a copy cut short by its
// first 16; both of one copy count once. The stack below this function's own frame is left
// out: what lies there is what the processor's registers held when they were saved for a lazy
// symbol binding or a signal, whatever the code did.
[[gnu::noinline]] Copies CopiesInMemory(
    std::string_view password, Range skip, const std::vector<Range>& held)
{
    volatile char frame = 0;
    const auto stackInUse = reinterpret_cast<std::uintptr_t>(&frame);
    constexpr std::size_t kWindow = 16;
    constexpr std::size_t kChunk = 1 << 20;
    const std::string_view head = password.substr(0, kWindow);
    const std::string_view tail = password.substr(password.size() - kWindow);
    const ScanMemory chunk(kChunk);
    const ScanMemory smaps(16 << 20);
    const ScanMemory mappingList(1 << 20);
    const ScanMemory startList(1 << 20);
    const std::size_t mappings = ReadMappings(smaps, mappingList);
    struct Start {
        std::uintptr_t at;
        const Mapping* mapping;
        bool operator<(const Start& other) const { return at < other.at; }
    };
    auto* starts = startList.As<Start>();
    const std::size_t startCapacity = startList.size() / sizeof *starts;
    std::size_t found = 0;
    const int memory = ::open("/proc/self/mem", O_RDONLY | O_CLOEXEC);
    EXPECT_GE(memory, 0);
    // Chunks overlap by the window's length less one, so no window falls between two.
    const std::size_t stride = kChunk - kWindow + 1;
    for (std::size_t m = 0; m < mappings; ++m) {
        const Mapping& mapping = mappingList.As<Mapping>()[m];
        // Tens of gigabytes at once are no memory of the program's but a sanitizer's shadow,
        // reserved and never filled with data.
        constexpr std::uintptr_t kHuge = std::uintptr_t(64) << 30;
        if (!mapping.readable || mapping.special || mapping.range.to - mapping.range.from > kHuge
            || mapping.range.Holds(chunk.range().from) || mapping.range.Holds(smaps.range().from)
            || mapping.range.Holds(mappingList.range().from)
            || mapping.range.Holds(startList.range().from))
            continue;
        for (std::uintptr_t at = mapping.range.from; at < mapping.range.to; at += stride) {
            const std::size_t want = std::min<std::uintptr_t>(kChunk, mapping.range.to - at);
            const ssize_t got = ::pread(memory, chunk.As<char>(), want, static_cast<off_t>(at));
            if (got <= 0)
                break;
            const bool more = at + stride < mapping.range.to;
            const std::string_view read(chunk.As<char>(), static_cast<std::size_t>(got));
            for (const std::string_view window : { head, tail }) {
                const std::size_t back = window == tail ? password.size() - kWindow : 0;
                for (std::size_t hit = read.find(window); hit != std::string_view::npos;
                     hit = read.find(window, hit + 1)) {
                    // A window that starts in the overlap is found again in the next chunk.
                    if ((more && hit >= stride) || skip.Holds(at + hit) || found >= startCapacity
                        || (mapping.range.Holds(stackInUse) && at + hit < stackInUse))
                        continue;
                    starts[found++] = { at + hit - back, &mapping };
                }
            }
            if (static_cast<std::size_t>(got) < want)
                break;
        }
    }
    ::close(memory);
    std::sort(starts, starts + found);
    Copies copies;
    for (std::size_t i = 0; i < found; ++i) {
        if (i > 0 && starts[i].at == starts[i - 1].at)
            continue;
        if (std::any_of(held.begin(), held.end(),
                [&](const Range& range) { return range.Holds(starts[i].at); })) {
            ++copies.held;
            continue;
        }
        ++copies.stray;
        char line[96];
        std::snprintf(line, sizeof line, "%#lx in %s; ", static_cast<unsigned long>(starts[i].at),
            starts[i].mapping->name[0] ? starts[i].mapping->name : "anonymous memory");
        copies.where += line;
    }
    return copies;
}

// Whether the memory at `address` is locked, by the kernel's own account.
bool IsLocked(const void* address)
{
    const ScanMemory smaps(16 << 20);
    const ScanMemory list(1 << 20);
    const std::size_t count = ReadMappings(smaps, list);
    const auto at = reinterpret_cast<std::uintptr_t>(address);
    for (std::size_t i = 0; i < count; ++i)
        if (list.As<Mapping>()[i].range.Holds(at))
            return list.As<Mapping>()[i].locked;
    return false;
}

// Whether locking memory takes effect here at all: the address sanitizer makes mlock do
// nothing, and then only where the copies lie can be checked.
bool LockingTakesEffect()
{
    const long page = ::sysconf(_SC_PAGESIZE);
    const std::size_t size = static_cast<std::size_t>(page);
    void* probe = ::mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    const bool locked = probe != MAP_FAILED && ::mlock(probe, size) == 0 && IsLocked(probe);
    if (probe != MAP_FAILED)
        ::munmap(probe, size);
    return locked;
}

Range MemoryOf(const SecretString& secret)
{
    const auto from = reinterpret_cast<std::uintptr_t>(secret.c_str());
    return { from, from + secret.size() };
}

// A password unlike anything else in memory, made straight into locked memory.
SecretString NewPassword()
{
    SecretString password = SecretString::OfSize(40);
    randombytes_buf(password.Data(), password.size());
    for (std::size_t i = 0; i < password.size(); ++i)
        password.Data()[i] = "ABCDEFGHJKLMNPQRSTUVWXYZabcdefghjkmnpqrstuvwxyz23456789"
            [static_cast<unsigned char>(password.Data()[i]) % 55];
    return password;
}

// The server with the password, keeping no copy of the test's own but the fixture's one.
std::unique_ptr<FtpServer> ServerFor(const SecretString& password)
{
    FtpServer::Options options;
    options.password.reserve(password.size());
    options.password.assign(password.View());
    auto server = std::make_unique<FtpServer>(options);
    WipeSecret(options.password);
    return server;
}

Range FixtureCopy(const FtpServer& server)
{
    const auto from = reinterpret_cast<std::uintptr_t>(server.password().data());
    return { from, from + server.password().capacity() };
}

class PasswordInMemory : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_GT(sodium_init(), -1);
        password = NewPassword();
        server = ServerFor(password);
        ASSERT_TRUE(server->started()) << server->error();
        WriteFileBytes(server->file("prog.c"), "int main;\r\n");
        AppSettings = SettingsReaching(*server, cache.path());
        AppSettings.Template = "#";
        window = std::make_unique<EditorWindow>(frame);
        window->doc.SetTitle("prog.c");
        TransferCommands::AttachTo(window->view, AppSettings, frame);
    }
    void TearDown() override
    {
        window.reset();
        AppSettings = AppSettingsRecord();
    }

    // The copies outside the values that hold the password: the test's own, the settings' and
    // the window's.
    Copies Find()
    {
        const std::vector<Range> held { MemoryOf(password), MemoryOf(AppSettings.Password),
            MemoryOf(SessionOf(window->view).remote.Password) };
        return CopiesInMemory(password.View(), FixtureCopy(*server), held);
    }

    SecretString password;
    std::unique_ptr<FtpServer> server;
    TempDir cache;
    MainWindow frame;
    MessageRecorder messages;
    std::unique_ptr<EditorWindow> window;
};
} // namespace

TEST_F(PasswordInMemory,
    AReceiveLeavesThePasswordOnlyInTheLockedValuesThatHoldItAndLettingGoLeavesItNowhere)
{
    struct Case {
        const char* name;
        bool prompt; // the password typed into the prompt, or the window's own (Auto Receive)
    } cases[] = {
        { "typed into the prompt", true },
        { "the window's own, no prompt", false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SessionOf(window->view).remote = { "prog.c", server->machine(), server->user(),
            c.prompt ? SecretString() : AppSettings.Password, "#" };
        if (c.prompt) {
            AppSettings.GlobalUserPass = 1;
            // Typed key by key, as the user would, from the locked copy.
            WhenModal<RemoteFileDialog>([this](RemoteFileDialog* dialog) {
                auto* field = dialog->findChild<QLineEdit*>("passwordEdit");
                field->clear();
                for (const char key : password.View())
                    QTest::keyClick(field, key);
                dialog->findChild<QPushButton*>("okButton")->click();
            });
        }
        const Copies before = Find();
        EXPECT_EQ(before.stray, 0) << before.where;
        ASSERT_TRUE(window->view.OnCommand(c.prompt ? Cmd::FtpReceive : Cmd::FtpAutoReceive));
        ASSERT_EQ(window->Text(), "int main;\r\n") << ::testing::PrintToString(messages.Texts());

        // Held by the settings and by the window, for the next command, and nowhere else.
        const Copies held = Find();
        EXPECT_EQ(held.stray, 0) << held.where;
        EXPECT_EQ(held.held, 3) << "the test's, the settings' and the window's";
        if (LockingTakesEffect()) {
            EXPECT_TRUE(IsLocked(AppSettings.Password.c_str()));
            EXPECT_TRUE(IsLocked(SessionOf(window->view).remote.Password.c_str()));
        }

        SessionOf(window->view).remote.Password.clear();
        AppSettings.Password.clear();
        const Copies gone = Find();
        EXPECT_EQ(gone.stray, 0) << gone.where;
        EXPECT_EQ(gone.held, 1) << "the test's own copy alone";
        AppSettings.Password = password;
    }
}
