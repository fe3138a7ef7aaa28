// What the user waits for in "Quillet - Browse" on a large folder, through the real window
// (offscreen) and pyftpdlib on 127.0.0.1 sending a Unix LIST of 100,000 or 1,000,000 entries:
//
//   ListingFetched        the listing's bytes alone, as the connection receives them (the floor)
//   ListingShownInBrowse  the same listing asked for from the browse, until its rows are drawn:
//                         this less ListingFetched is the time from the listing's arrival to
//                         rows shown
//   ListingParsed         the reading of the listing's text alone
//   FilterKeyTyped        one key typed into Filter ("5", which about half the names hold)
//                         until the rows are drawn again
//   FilterKeyErased       that key erased again (every row back) until the rows are drawn
//
//   build/bench/BrowseBench --benchmark_filter=...
#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

#include "core/RemoteListing.h"
#include "settings/AppSettings.h"
#include "transfer/FtpSession.h"
#include "transfer/RemoteBrowserDialog.h"
#include "transfer/TransferConnection.h"
#include "ui/StatusSink.h"

namespace {

std::string UnixListing(int entries)
{
    std::string text = "total " + std::to_string(entries) + "\r\n";
    for (int i = 0; i < entries; ++i)
        text += "-rw-r--r--   1 joe      users    " + std::to_string(1000 + i % 9000)
            + " Jan 15 10:30 file" + std::to_string(1000000 + i) + ".txt\r\n";
    return text;
}

// The test suite's server with --host-list: LIST of the folder "n<entries>" sends its
// ".host-list". It ends when this program does (its standard input closes).
class ListingServer {
public:
    ListingServer()
    {
        char pattern[] = "/tmp/quillet-browse-bench-XXXXXX";
        if (!::mkdtemp(pattern))
            return;
        m_folder = pattern;
        std::filesystem::create_directories(m_folder + "/home");
        Start();
    }
    ~ListingServer()
    {
        if (m_toServer >= 0)
            ::close(m_toServer);
        if (m_pid > 0)
            ::waitpid(m_pid, nullptr, 0);
        std::error_code ec;
        std::filesystem::remove_all(m_folder, ec);
    }
    ListingServer(const ListingServer&) = delete;
    ListingServer& operator=(const ListingServer&) = delete;

    bool Started() const { return m_port > 0; }
    std::string Machine() const { return "127.0.0.1:" + std::to_string(m_port); }
    std::string Folder() const { return m_folder; }

    // The place whose LIST sends `entries` lines.
    std::string PlaceOf(int entries)
    {
        const std::string place = "/n" + std::to_string(entries);
        const std::string folder = m_folder + "/home" + place;
        if (!std::filesystem::exists(folder)) {
            std::filesystem::create_directories(folder);
            std::ofstream(folder + "/.host-list", std::ios::binary) << UnixListing(entries);
        }
        return place;
    }

private:
    void Start()
    {
        int in[2], out[2];
        if (::pipe(in) != 0 || ::pipe(out) != 0)
            return;
        m_pid = ::fork();
        if (m_pid == 0) {
            ::dup2(in[0], 0);
            ::dup2(out[1], 1);
            ::close(in[1]);
            ::close(out[0]);
            const std::string root = m_folder + "/home", log = m_folder + "/commands.log",
                              raw = m_folder + "/raw.log";
            ::execl("/usr/bin/python3", "python3", QUILLET_FTP_SERVER_SCRIPT, "--root",
                root.c_str(), "--log", log.c_str(), "--raw-log", raw.c_str(), "--user=bench",
                "--password=bench-only", "--no-mlsd", "--host-list", static_cast<char*>(nullptr));
            ::_exit(127);
        }
        ::close(in[0]);
        ::close(out[1]);
        m_toServer = in[1];
        FILE* reply = ::fdopen(out[0], "r");
        if (reply && std::fscanf(reply, "PORT %d", &m_port) != 1)
            m_port = 0;
    }

    std::string m_folder;
    pid_t m_pid = -1;
    int m_toServer = -1;
    int m_port = 0;
};

ListingServer& Server()
{
    static ListingServer server;
    return server;
}

RemoteFileSpec Login()
{
    RemoteFileSpec remote;
    remote.Machine = Server().Machine();
    remote.User = "bench";
    remote.Password = "bench-only";
    AppSettings.Machine = remote.Machine;
    AppSettings.User = remote.User;
    AppSettings.Password = remote.Password;
    AppSettings.FilePath = Server().Folder();
    return remote;
}

// A browse shown with the listing of `entries` in its rows, or null (the state says why).
std::unique_ptr<RemoteBrowserDialog> BrowseShowing(benchmark::State& state, int entries)
{
    if (!Server().Started()) {
        state.SkipWithError("the FTP server did not start");
        return nullptr;
    }
    auto browse = std::make_unique<RemoteBrowserDialog>(Login(), AppSettings, NoStatusSink());
    browse->show();
    if (!browse->ListPlace(Server().PlaceOf(entries))) {
        state.SkipWithError("the listing failed");
        return nullptr;
    }
    browse->repaint();
    return browse;
}

void ListingFetched(benchmark::State& state)
{
    if (!Server().Started()) {
        state.SkipWithError("the FTP server did not start");
        return;
    }
    const std::string place = Server().PlaceOf(static_cast<int>(state.range(0)));
    FtpSession session(NoStatusSink());
    FtpConnectResult connect = session.GetFtpConnection(Server().Machine(), "bench", "bench-only");
    if (!connect.connection) {
        state.SkipWithError("no connection");
        return;
    }
    for (auto _ : state) {
        std::string text, where;
        if (connect.connection->ListPlace(place, TransferConnection::ListCommand::List, text, where)
            != FtpResult::Ok)
            state.SkipWithError("the listing failed");
        benchmark::DoNotOptimize(text);
    }
}

void ListingShownInBrowse(benchmark::State& state)
{
    std::unique_ptr<RemoteBrowserDialog> browse
        = BrowseShowing(state, static_cast<int>(state.range(0)));
    if (!browse)
        return;
    const std::string place = browse->Place();
    for (auto _ : state) {
        if (!browse->ListPlace(place))
            state.SkipWithError("the listing failed");
        browse->repaint();
    }
}

void ListingParsed(benchmark::State& state)
{
    const std::string text = UnixListing(static_cast<int>(state.range(0)));
    for (auto _ : state)
        benchmark::DoNotOptimize(ParseListListing(text));
}

void Key(QLineEdit* field, int key, const QString& text)
{
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, text);
    QApplication::sendEvent(field, &press);
    QApplication::sendEvent(field, &release);
}

void TypeThenErase(benchmark::State& state, bool timeTyping)
{
    std::unique_ptr<RemoteBrowserDialog> browse
        = BrowseShowing(state, static_cast<int>(state.range(0)));
    if (!browse)
        return;
    QLineEdit* filter = browse->FilterField();
    filter->setFocus();
    for (auto _ : state) {
        if (!timeTyping)
            state.PauseTiming();
        Key(filter, Qt::Key_5, QStringLiteral("5"));
        browse->repaint();
        if (timeTyping)
            state.PauseTiming();
        else
            state.ResumeTiming();
        Key(filter, Qt::Key_Backspace, {});
        browse->repaint();
        if (timeTyping)
            state.ResumeTiming();
    }
}

void FilterKeyTyped(benchmark::State& state)
{
    TypeThenErase(state, true);
}

void FilterKeyErased(benchmark::State& state)
{
    TypeThenErase(state, false);
}

void Sizes(benchmark::internal::Benchmark* bench, int iterations)
{
    bench->Arg(100000)->Arg(1000000)->Iterations(iterations)->Unit(benchmark::kMillisecond);
    bench->UseRealTime();
}

BENCHMARK(ListingFetched)->Apply([](auto* b) { Sizes(b, 5); });
BENCHMARK(ListingShownInBrowse)->Apply([](auto* b) { Sizes(b, 5); });
BENCHMARK(ListingParsed)->Apply([](auto* b) { Sizes(b, 5); });
BENCHMARK(FilterKeyTyped)->Apply([](auto* b) { Sizes(b, 10); });
BENCHMARK(FilterKeyErased)->Apply([](auto* b) { Sizes(b, 10); });

} // namespace
