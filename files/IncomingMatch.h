#pragma once

#include <cstddef>
#include <string_view>

// Follows bytes arriving in pieces against the text they should repeat, without keeping them:
// whether every byte so far matched, and whether the whole text came, no more and no fewer.
// The expected text must outlive the check.
class IncomingMatch {
public:
    explicit IncomingMatch(std::string_view expected)
        : m_expected(expected)
    { }

    void Take(std::string_view piece);
    // The bytes start again from the first (a transfer begun anew).
    void Restart();
    bool SameSoFar() const { return m_same; }
    bool Complete() const { return m_same && m_taken == m_expected.size(); }

private:
    std::string_view m_expected;
    std::size_t m_taken = 0;
    bool m_same = true;
};
