#pragma once

// Shared pieces of the fault tests: the open descriptors of the process, a snapshot of a folder's
// files, and a watch over every place a command can show a text.
#include <QApplication>
#include <QWidget>
#include <cctype>
#include <cstdlib>
#include <dirent.h>
#include <filesystem>
#include <gtest/gtest.h>
#include <map>
#include <string>
#include <unistd.h>
#include <vector>

#include "settings/AppSettings.h"
#include "tests/support/EditorTestSupport.h"
#include "tests/support/FtpServer.h"
#include "tests/support/TempDir.h"
#include "tests/support/TransferTestSupport.h"
#include "transfer/FtpSession.h"
#include "ui/StatusWindow.h"

// A test server logging in `user` with `password`, with the fault, stall and close switches of
// tests/support/ftp_server.py.
inline FtpServer::Options FaultyServer(std::string user, std::string password,
    std::string fault = {}, std::string stall = {}, std::string close = {})
{
    FtpServer::Options options;
    options.user = std::move(user);
    options.password = std::move(password);
    options.fault = std::move(fault);
    options.stall = std::move(stall);
    options.close = std::move(close);
    return options;
}

// A row's description as a test name: its letters and digits, each word capitalised.
inline std::string TestNameOf(const std::string& what)
{
    std::string name;
    bool wordStart = true;
    for (const char c : what) {
        if (!std::isalnum(static_cast<unsigned char>(c))) {
            wordStart = true;
            continue;
        }
        name += wordStart ? static_cast<char>(std::toupper(static_cast<unsigned char>(c))) : c;
        wordStart = false;
    }
    return name;
}

// A message part with "{port}" replaced by the server's port.
inline std::string WithPort(std::string part, int port)
{
    if (const std::size_t at = part.find("{port}"); at != std::string::npos)
        part.replace(at, 6, std::to_string(port));
    return part;
}

// Short enough for a quick test, long enough for a healthy step under the sanitizers.
inline FtpTimeouts ShortTimeouts()
{
    FtpTimeouts timeouts;
    timeouts.connectMs = 1500;
    timeouts.controlReceiveMs = 1500;
    timeouts.dataSendMs = 1500;
    timeouts.dataReceiveMs = 1500;
    return timeouts;
}

// The settings file the store writes (the test main points XDG_CONFIG_HOME at a folder of its own).
inline std::string SettingsFilePath()
{
    const char* config = std::getenv("XDG_CONFIG_HOME");
    return std::string(config ? config : "") + "/Harnwell/Quillet v1.7.conf";
}

// Saves the settings and checks that the file holds the password only in its protected form.
inline void ExpectStoredPasswordOnlyProtected(const std::string& password)
{
    SaveSettings();
    const std::string settingsFile = ReadFileBytes(SettingsFilePath());
    EXPECT_NE(settingsFile.find("n_map=\"sbx1:"), std::string::npos) << settingsFile;
    EXPECT_EQ(settingsFile.find(password), std::string::npos) << settingsFile;
}

// Every open descriptor of the process with what it refers to ("socket:[...]", a path).
inline std::map<int, std::string> OpenDescriptors()
{
    std::map<int, std::string> open;
    DIR* folder = ::opendir("/proc/self/fd");
    if (!folder)
        return open;
    const int own = ::dirfd(folder);
    while (const dirent* entry = ::readdir(folder)) {
        if (entry->d_name[0] == '.')
            continue;
        const int fd = std::stoi(entry->d_name);
        if (fd == own)
            continue;
        char target[4096];
        const std::string link = std::string("/proc/self/fd/") + entry->d_name;
        const ssize_t length = ::readlink(link.c_str(), target, sizeof target - 1);
        open[fd] = length > 0 ? std::string(target, static_cast<std::size_t>(length)) : "?";
    }
    ::closedir(folder);
    return open;
}

// The descriptors open now that were not open before.
inline std::vector<std::string> DescriptorsLeftOpen(const std::map<int, std::string>& before)
{
    std::vector<std::string> left;
    for (const auto& [fd, target] : OpenDescriptors()) {
        const auto was = before.find(fd);
        if (was == before.end() || was->second != target)
            left.push_back(std::to_string(fd) + " -> " + target);
    }
    return left;
}

// Every file of a folder (not descending) with its bytes.
inline std::map<std::string, std::string> FolderFiles(const std::string& folder)
{
    std::map<std::string, std::string> files;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
        if (entry.is_regular_file())
            files[entry.path().filename().string()] = ReadFileBytes(entry.path().string());
        else
            files[entry.path().filename().string()] = "<not a file>";
    }
    return files;
}

// The same folder without the shared temporary file, which every fetch may change.
inline std::map<std::string, std::string> FilesBesideTemp(const std::string& folder)
{
    std::map<std::string, std::string> files = FolderFiles(folder);
    files.erase("Temp.qlt");
    return files;
}

// Everything a command shows: message pane texts (as painted), Status window lines, message
// boxes (answered by a script) and standard error (where libcurl's trace would go).
struct CommandWatch {
    explicit CommandWatch(MainWindow& frame)
        : pane(frame)
    { }

    // Texts that hold `secret` anywhere, each named by where it was shown.
    std::vector<std::string> PlacesShowing(const std::string& secret, const std::string& stderrText)
    {
        std::vector<std::string> found;
        auto look = [&](const char* where, const std::vector<std::string>& texts) {
            for (const std::string& text : texts)
                if (text.find(secret) != std::string::npos)
                    found.push_back(std::string(where) + ": " + text);
        };
        look("pane", pane.texts);
        look("status line", status.lines);
        look("box", messages.Texts());
        look("pane (recorded)", recorded.texts);
        if (stderrText.find(secret) != std::string::npos)
            found.push_back("standard error: " + stderrText);
        return found;
    }

    // The boxes with an OK button: what a command told, its questions (the overwrite question
    // of a modified window, say) left out.
    std::vector<std::string> Shown() const
    {
        std::vector<std::string> texts;
        for (const MessageBoxRequest& request : messages.requests)
            if (request.buttons == MsgButtons::Ok)
                texts.push_back(request.text);
        return texts;
    }

    void Clear()
    {
        pane.texts.clear();
        status.lines.clear();
        messages.requests.clear();
        messages.answers.clear();
        recorded.texts.clear();
    }

    PaneTexts pane;
    StatusWindowLines status;
    MessageRecorder messages;
    StatusRecorder recorded;
};
