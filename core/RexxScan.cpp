// REXX: free form, so no columns matter. Comments "/* */" nest and run over lines (the state
// is their depth); strings in quotes or apostrophes, a doubled quote inside, end with the line.
#include <unordered_set>

#include "core/LexLine.h"

namespace {
bool IsKeyword(const std::string& word)
{
    static const std::unordered_set<std::string> keywords = { "ADDRESS", "ARG", "BY", "CALL", "DO",
        "DROP", "ELSE", "END", "EXIT", "EXPOSE", "FOR", "FOREVER", "IF", "INTERPRET", "ITERATE",
        "LEAVE", "NOP", "NUMERIC", "OFF", "ON", "OPTIONS", "OTHERWISE", "PARSE", "PROCEDURE",
        "PULL", "PUSH", "QUEUE", "RETURN", "SAY", "SELECT", "SIGNAL", "SOURCE", "THEN", "TO",
        "TRACE", "UNTIL", "UPPER", "VALUE", "VAR", "WHEN", "WHILE", "WITH" };
    return keywords.count(word) != 0;
}

// Paints the comment from `at` at `depth` and gives the column after it; depth ends at 0
// when the comment closed on this line.
std::size_t Comment(LexLine& line, std::size_t at, LexState& depth)
{
    const std::size_t from = at;
    while (at < line.Size() && depth > 0) {
        if (line.At(at) == '/' && line.At(at + 1) == '*') {
            ++depth;
            at += 2;
        } else if (line.At(at) == '*' && line.At(at + 1) == '/') {
            --depth;
            at += 2;
        } else {
            ++at;
        }
    }
    line.Paint(from, std::min(at, line.Size()), LexStyle::Comment);
    return at;
}

bool IsSymbolCharacter(char c)
{
    return IsLetter(c) || IsDigit(c) || std::string_view("_.!?@#$").find(c) != std::string::npos;
}

std::size_t Symbol(LexLine& line, std::size_t at)
{
    std::size_t end = at;
    while (end < line.Size() && IsSymbolCharacter(line.At(end)))
        ++end;
    if (IsDigit(line.At(at))) {
        line.Paint(at, end, LexStyle::Number);
        return end;
    }
    const std::size_t after = line.SkipBlanks(end, line.Size());
    if (line.At(after) == ':' && after < line.Size())
        line.Paint(at, after + 1, LexStyle::Label);
    else if (IsKeyword(line.Upper(at, end)))
        line.Paint(at, end, LexStyle::Keyword);
    return end;
}
} // namespace

LexState ScanRexxLine(LexLine& line, LexState previous)
{
    LexState depth = previous;
    std::size_t at = Comment(line, 0, depth);
    while (at < line.Size()) {
        const char c = line.At(at);
        if (c == '/' && line.At(at + 1) == '*') {
            const std::size_t open = at;
            depth = 1;
            at = Comment(line, at + 2, depth);
            line.Paint(open, at, LexStyle::Comment);
        } else if (c == '\'' || c == '"') {
            bool closed = false;
            const std::size_t end = line.QuotedEnd(at, line.Size(), closed);
            line.Paint(at, end, LexStyle::String);
            at = end;
        } else if (IsSymbolCharacter(c)) {
            at = Symbol(line, at);
        } else {
            ++at;
        }
    }
    return depth;
}
