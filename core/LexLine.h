#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "core/ColumnLanguage.h"

// One line being styled: one byte per column (a character beyond ASCII stands as a byte of
// 0x80 or more, which matches no name) and the style of each column, Plain to begin with.
class LexLine {
public:
    LexLine(std::string_view columns, std::vector<LexStyle>& styles)
        : m_text(columns)
        , m_styles(styles)
    {
        styles.assign(columns.size(), LexStyle::Plain);
    }

    std::size_t Size() const { return m_text.size(); }
    // The byte of a column; a blank past the end, as a card is blank there.
    char At(std::size_t column) const { return column < m_text.size() ? m_text[column] : ' '; }
    bool IsBlank(std::size_t column) const { return At(column) == ' '; }
    std::string_view Text() const { return m_text; }
    // Styles columns [from, to), clipped to the line.
    void Paint(std::size_t from, std::size_t to, LexStyle style);
    // The first column at or after `from` (and before `limit`) that is not blank.
    std::size_t SkipBlanks(std::size_t from, std::size_t limit) const;
    // The end of a run of name characters (letters, digits, @ # $ and the extra ones) from
    // `from`, at most `limit`.
    std::size_t WordEnd(std::size_t from, std::size_t limit, std::string_view extra = {}) const;
    // Columns [from, to) in upper case.
    std::string Upper(std::size_t from, std::size_t to) const;
    // The end of the quoted text opening at `from` (past the closing quote; a doubled quote
    // stays inside), at most `limit`; `closed` tells whether the quote closed before it.
    std::size_t QuotedEnd(std::size_t from, std::size_t limit, bool& closed) const;
    // The same for quoted text already open before `from` (continued from the line before).
    std::size_t QuotedEndFrom(std::size_t from, char quote, std::size_t limit, bool& closed) const;
    // The fixed-column frame: columns 73-80 (and on) as Sequence, a non-blank column 72 as
    // Continuation; tells whether column 72 holds a mark.
    bool PaintCardEdges();

    static constexpr std::size_t kContinuationColumn = 71; // column 72, counted from 0
    static constexpr std::size_t kSequenceColumn = 72; // column 73, counted from 0

private:
    std::string_view m_text;
    std::vector<LexStyle>& m_styles;
};

[[nodiscard]] bool IsLetter(char c);
[[nodiscard]] bool IsDigit(char c);
[[nodiscard]] bool IsAllDigits(std::string_view text);

// One language's line scanner over a LexLine; each gives the state for the next line.
LexState ScanJclLine(LexLine& line, LexState previous);
LexState ScanCobolLine(LexLine& line, LexState previous);
LexState ScanAssemblerLine(LexLine& line, LexState previous);
LexState ScanRexxLine(LexLine& line, LexState previous);
