#include "files/IncomingMatch.h"

void IncomingMatch::Take(std::string_view piece)
{
    if (!m_same)
        return;
    // A piece reaching past the end is a longer text: no prefix of it makes it the same.
    m_same = piece.size() <= m_expected.size() - m_taken
        && m_expected.compare(m_taken, piece.size(), piece) == 0;
    m_taken += piece.size();
}

void IncomingMatch::Restart()
{
    m_taken = 0;
    m_same = true;
}
