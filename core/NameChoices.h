#pragma once

#include <cstddef>
#include <deque>
#include <optional>
#include <string>

// What the user chose for each of the names they chose it for (a remote file's language),
// newest first, kept to at most `cap` names: choosing for a name again moves it to the front,
// and the oldest name goes when one more would pass the cap.
class NameChoices {
public:
    struct Entry {
        std::string name;
        std::string value;
        bool operator==(const Entry&) const = default;
    };

    NameChoices() = default;
    explicit NameChoices(std::size_t cap)
        : m_cap(cap)
    { }

    void Choose(const std::string& name, const std::string& value);
    [[nodiscard]] std::optional<std::string> ChoiceFor(const std::string& name) const;
    // Forgets the name's choice, as if never made.
    void Forget(const std::string& name);

    const std::deque<Entry>& Entries() const { return m_entries; }
    // Adds an entry read back from the store behind those there (oldest last), ignoring a name
    // already held and any beyond the cap.
    void AddOlder(const std::string& name, const std::string& value);

    static constexpr std::size_t kDefaultCap = 200;

    bool operator==(const NameChoices&) const = default;

private:
    std::size_t m_cap = kDefaultCap;
    std::deque<Entry> m_entries;
};
