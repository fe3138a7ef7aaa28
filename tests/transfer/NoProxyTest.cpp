// The FTP session goes straight to the machine, whatever proxy the environment names: a proxy
// would receive the user ID and password, and an HTTP one would drop TYPE A and active mode.
#include <arpa/inet.h>
#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>
#include <mutex>
#include <netinet/in.h>
#include <optional>
#include <poll.h>
#include <string>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>
#include <utility>
#include <vector>

#include "tests/support/EditorTestSupport.h"
#include "tests/support/FtpServer.h"
#include "tests/support/TempDir.h"
#include "transfer/FtpSession.h"
#include "ui/StatusSink.h"

namespace {
// A TCP listener on 127.0.0.1 that plays a proxy which never answers: it takes each
// connection, keeps what arrives until the client falls silent, then hangs up, so a client
// that used it fails at once instead of waiting. It tells afterwards who connected and what
// they sent.
class SilentListener {
public:
    SilentListener()
    {
        m_fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in address {};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        m_listening = ::bind(m_fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0
            && ::listen(m_fd, 16) == 0;
        socklen_t length = sizeof address;
        ::getsockname(m_fd, reinterpret_cast<sockaddr*>(&address), &length);
        m_port = ntohs(address.sin_port);
        if (m_listening)
            m_thread = std::thread([this] { Serve(); });
    }
    ~SilentListener()
    {
        m_stop = true;
        if (m_thread.joinable())
            m_thread.join();
        ::close(m_fd);
    }
    SilentListener(const SilentListener&) = delete;
    SilentListener& operator=(const SilentListener&) = delete;

    bool listening() const { return m_listening; }
    int port() const { return m_port; }

    // What each connection that has ended so far sent; forgets them.
    std::vector<std::string> TakeConnections()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return std::exchange(m_connections, {});
    }

private:
    void Serve()
    {
        while (!m_stop) {
            pollfd waiting { m_fd, POLLIN, 0 };
            if (::poll(&waiting, 1, 20) != 1)
                continue;
            const int client = ::accept4(m_fd, nullptr, nullptr, SOCK_CLOEXEC);
            if (client < 0)
                continue;
            std::string bytes;
            char buffer[4096];
            pollfd reading { client, POLLIN, 0 };
            while (::poll(&reading, 1, 300) == 1) {
                const ssize_t got = ::read(client, buffer, sizeof buffer);
                if (got <= 0)
                    break;
                bytes.append(buffer, static_cast<std::size_t>(got));
            }
            ::close(client);
            std::lock_guard<std::mutex> lock(m_mutex);
            m_connections.push_back(bytes);
        }
    }

    int m_fd = -1;
    int m_port = 0;
    bool m_listening = false;
    std::atomic<bool> m_stop = false;
    std::thread m_thread;
    std::mutex m_mutex;
    std::vector<std::string> m_connections;
};

// Sets (or with none, removes) one environment variable for as long as it lives.
class EnvironmentVariable {
public:
    EnvironmentVariable(const char* name, const std::optional<std::string>& value)
        : m_name(name)
    {
        if (const char* old = std::getenv(name))
            m_old = old;
        if (value)
            ::setenv(name, value->c_str(), 1);
        else
            ::unsetenv(name);
    }
    ~EnvironmentVariable()
    {
        if (m_old)
            ::setenv(m_name.c_str(), m_old->c_str(), 1);
        else
            ::unsetenv(m_name.c_str());
    }
    EnvironmentVariable(const EnvironmentVariable&) = delete;
    EnvironmentVariable& operator=(const EnvironmentVariable&) = delete;

private:
    std::string m_name;
    std::optional<std::string> m_old;
};

// Every variable through which libcurl would pick a proxy or exempt a host from one.
const char* const kProxyVariables[] = { "ftp_proxy", "FTP_PROXY", "all_proxy", "ALL_PROXY",
    "http_proxy", "HTTP_PROXY", "https_proxy", "HTTPS_PROXY", "socks_proxy", "SOCKS_PROXY" };
const char* const kExemptions[] = { "no_proxy", "NO_PROXY" };
} // namespace

TEST(NoProxy, EveryProxyVariableIsIgnoredAndTheTransferGoesStraightToTheServer)
{
    MessageRecorder messages;
    FtpServer server;
    ASSERT_TRUE(server.started()) << server.error();
    SilentListener proxy;
    ASSERT_TRUE(proxy.listening());
    WriteFileBytes(server.file("prog.c"), "int x;\r\n");
    TempDir local;

    // No exemption may hide the fault: a machine on 127.0.0.1 would otherwise skip the proxy.
    std::vector<std::unique_ptr<EnvironmentVariable>> cleared;
    for (const char* name : kExemptions)
        cleared.push_back(std::make_unique<EnvironmentVariable>(name, std::nullopt));
    for (const char* name : kProxyVariables)
        cleared.push_back(std::make_unique<EnvironmentVariable>(name, std::nullopt));

    struct Case {
        const char* variable;
        const char* scheme;
    } cases[] = {
        { "ftp_proxy", "http" },
        { "FTP_PROXY", "http" },
        { "all_proxy", "http" },
        { "ALL_PROXY", "http" },
        { "all_proxy", "socks5" },
        { "ALL_PROXY", "socks5h" },
        { "http_proxy", "http" },
        { "HTTP_PROXY", "http" },
        { "https_proxy", "http" },
        { "HTTPS_PROXY", "http" },
        { "socks_proxy", "socks5" },
    };
    // Short time-outs: without the fix a proxy that never answers ends the transfer early.
    FtpTimeouts timeouts;
    timeouts.connectMs = 3000;
    timeouts.controlReceiveMs = 3000;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.variable) + "=" + c.scheme);
        messages.requests.clear();
        const std::string url
            = std::string(c.scheme) + "://127.0.0.1:" + std::to_string(proxy.port());
        EnvironmentVariable set(c.variable, url);

        FtpSession session(NoStatusSink(), timeouts);
        ASSERT_TRUE(session.SetupTimeouts());
        FtpConnectResult connect
            = session.GetFtpConnection(server.machine(), server.user(), server.password());
        EXPECT_EQ(connect.result, FtpResult::Ok) << ::testing::PrintToString(messages.Texts());
        const std::string target = local.file("Temp.qlt");
        std::filesystem::remove(target);
        if (connect.connection) {
            EXPECT_EQ(connect.connection->GetFile("prog.c", target), FtpResult::Ok);
            connect.connection->Close();
        }
        EXPECT_EQ(ReadFileBytes(target), "int x;\r\n");
        EXPECT_TRUE(messages.requests.empty()) << ::testing::PrintToString(messages.Texts());
        EXPECT_EQ(proxy.TakeConnections(), std::vector<std::string> {});
    }
    // Every transfer logged in at the server itself, in text type.
    EXPECT_EQ(server.arguments("USER").size(), std::size(cases));
    EXPECT_EQ(server.arguments("RETR").size(), std::size(cases));
}
