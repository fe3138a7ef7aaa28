#pragma once

#include <string>
#include <vector>

class SettingsStore;

// The recent-file list of the File menus: 4 entries, newest first, kept in its own settings
// group beside "Settings".
class RecentFileList {
public:
    static constexpr int Size = 4;

    // Puts the path at the front (an equal entry moves up; the oldest falls off).
    void Add(const std::string& path);
    // Forgets the path (a file that could no longer be opened).
    void Remove(const std::string& path);
    const std::vector<std::string>& Entries() const { return m_entries; }

    // Read from and written to the settings store, in its own section beside "Settings".
    void Load(SettingsStore& store);
    void Save(SettingsStore& store) const;

    static constexpr const char* Section = "Recent File List";

private:
    std::vector<std::string> m_entries;
};

// The process's list.
RecentFileList& RecentFiles();
