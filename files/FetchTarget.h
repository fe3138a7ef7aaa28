#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <sys/types.h>
#include <utility>

#include "files/ByteSink.h"
#include "files/IncomingMatch.h"
#include "files/UniqueFd.h"

// The local file a fetch writes. It is opened only when the first bytes come (or at Finish,
// for an empty file), so a refused fetch leaves the file as it was; it is written over in
// place and cut to the fetched length at the end. A fetch that fails removes the file it wrote.
class FetchTarget : public ByteSink {
public:
    // Flushed: the file is on the disk before Finish says it is done (a receive moves it over
    // the cache file). Written: a copy fetched only to be compared need not wait for the disk.
    enum class Durability { Flushed, Written };

    FetchTarget(std::string path, Durability durability);
    ~FetchTarget() override = default;
    FetchTarget(const FetchTarget&) = delete;
    FetchTarget& operator=(const FetchTarget&) = delete;

    // The bytes are also compared, as they come, with `expected` (which must outlive this).
    void CompareWith(std::string_view expected) { m_arriving.emplace(expected); }
    // The bytes are also kept in memory as they come, for a caller that shows them: it need
    // not read the file back.
    void KeepBytes() { m_keep = true; }
    // The bytes kept (given up to the caller).
    std::string TakeBytes() { return std::move(m_kept); }

    [[nodiscard]] bool Take(std::string_view bytes) override;
    [[nodiscard]] bool Restart() override;

    // The fetch ended well: the file is cut to what came, flushed when it must be, and closed.
    // False when any of that failed (LocalError says why).
    [[nodiscard]] bool Finish();
    // The fetch failed: what it wrote is all the file holds, as if it had been emptied first,
    // and the file goes, so no partial copy is left to be taken for the host's.
    void Abandon();

    // The errno of the local file's failure (0: the local side held).
    int LocalError() const { return m_error; }
    // With CompareWith: every byte that came matched and all of `expected` came.
    bool Same() const { return m_arriving && m_arriving->Complete(); }

private:
    bool Open();
    void StartWriteBack(std::size_t bytes);
    // Cuts a file written over in place to what this fetch wrote; 0 or an errno.
    [[nodiscard]] static int CutToWritten(int fd);
    void RemoveWritten();

    std::string m_path;
    Durability m_durability;
    UniqueFd m_fd;
    int m_error = 0;
    // The file this fetch wrote into (device and inode), to remove it when the fetch fails.
    std::optional<std::pair<dev_t, ino_t>> m_written;
    // The bytes written so far, and how many of them were handed to the disk.
    std::int64_t m_writtenBytes = 0;
    std::int64_t m_writtenBack = 0;
    std::optional<IncomingMatch> m_arriving;
    bool m_keep = false;
    std::string m_kept;
};
