// JCL: "//name operation operands comments", "//*" comments, "/*" delimiters and JES
// statements, a continuation after an operand ending in a comma (or a quoted value running
// into column 71), and in-stream data after DD * or DD DATA, left plain until its delimiter.
#include <unordered_set>

#include "core/LexLine.h"

namespace {
// The state: the mode in bits 0-7, the in-stream data a continued DD statement opens in bits
// 8-15, its two delimiter characters in bits 16-31 (0 for the default "/*").
enum Mode : LexState { Statement = 0, ContinuedOperands, ContinuedString, InStream };
enum InStreamKind : LexState { NoData = 0, StarData, DataData };

struct JclState {
    LexState mode = Statement;
    LexState kind = NoData;
    char delimiter[2] = { 0, 0 };

    static JclState From(LexState state)
    {
        JclState s;
        s.mode = state & 0xFF;
        s.kind = (state >> 8) & 0xFF;
        s.delimiter[0] = static_cast<char>((state >> 16) & 0xFF);
        s.delimiter[1] = static_cast<char>((state >> 24) & 0xFF);
        return s;
    }
    LexState Packed() const
    {
        return mode | (kind << 8) | (LexState(static_cast<unsigned char>(delimiter[0])) << 16)
            | (LexState(static_cast<unsigned char>(delimiter[1])) << 24);
    }
};

constexpr std::size_t kOperandLimit = LexLine::kContinuationColumn; // columns 1-71

bool StartsWith(const LexLine& line, char first, char second)
{
    return line.At(0) == first && line.At(1) == second;
}

bool IsOperation(const std::string& word)
{
    static const std::unordered_set<std::string> operations
        = { "JOB", "EXEC", "DD", "PROC", "PEND", "SET", "IF", "THEN", "ELSE", "ENDIF", "INCLUDE",
              "JCLLIB", "OUTPUT", "CNTL", "ENDCNTL", "XMIT", "COMMAND", "EXPORT", "SCHEDULE" };
    return operations.count(word) != 0;
}

// Whether this line ends the in-stream data (a "//" line ends DD * data without being part of
// it); a line of data is left plain.
bool EndsData(const LexLine& line, const JclState& state, bool& delimiterLine)
{
    delimiterLine = false;
    if (state.delimiter[0] != 0) {
        delimiterLine = StartsWith(line, state.delimiter[0], state.delimiter[1]);
        return delimiterLine;
    }
    delimiterLine = StartsWith(line, '/', '*');
    return delimiterLine || (state.kind == StarData && StartsWith(line, '/', '/'));
}

void PaintDelimiterLine(LexLine& line, std::size_t length, LexStyle rest)
{
    line.Paint(0, length, LexStyle::Operation);
    line.Paint(length, kOperandLimit, rest);
    line.PaintCardEdges();
}

// What the operand field said of the lines after it.
struct OperandsEnd {
    std::size_t end = 0;
    bool comma = false; // the last operand ends in a comma: the statement goes on
    bool openString = false; // a quoted value runs into column 71
};

class OperandScan {
public:
    OperandScan(LexLine& line, const std::string& operation, JclState& next)
        : m_line(line)
        , m_operation(operation)
        , m_next(next)
    { }

    OperandsEnd Scan(std::size_t from, bool inString);

private:
    std::size_t Word(std::size_t at, bool fieldStart);
    std::size_t Value(std::size_t at, const std::string& keyword);
    std::size_t Quoted(std::size_t at, bool& open);

    LexLine& m_line;
    const std::string& m_operation;
    JclState& m_next;
    bool m_open = false;
};

OperandsEnd OperandScan::Scan(std::size_t from, bool inString)
{
    // IF's relational expression holds blanks; its field runs to the end of the statement.
    const bool blanksInside = m_operation == "IF";
    std::size_t at = from;
    char last = ' ';
    if (inString) {
        bool closed = false;
        const std::size_t end = m_line.QuotedEndFrom(at, '\'', kOperandLimit, closed);
        m_line.Paint(at, end, LexStyle::String);
        m_open = !closed;
        at = end;
    }
    while (at < std::min(kOperandLimit, m_line.Size()) && !m_open) {
        const char c = m_line.At(at);
        if (c == ' ' && !blanksInside)
            break;
        if (c != ' ')
            last = c;
        if (c == '\'') {
            at = Quoted(at, m_open);
        } else if (c == '*' && at == from && m_operation == "DD") {
            m_line.Paint(at, at + 1, LexStyle::Keyword);
            m_next.kind = StarData;
            ++at;
        } else if (IsLetter(c) || IsDigit(c) || c == '@' || c == '#' || c == '$' || c == '&') {
            at = Word(at, at == from);
        } else {
            ++at;
        }
    }
    return { at, last == ',' && !m_open, m_open };
}

std::size_t OperandScan::Quoted(std::size_t at, bool& open)
{
    bool closed = false;
    const std::size_t end = m_line.QuotedEnd(at, kOperandLimit, closed);
    m_line.Paint(at, end, LexStyle::String);
    open = !closed;
    return end;
}

std::size_t OperandScan::Word(std::size_t at, bool fieldStart)
{
    const std::size_t end = m_line.WordEnd(at, kOperandLimit, "&.");
    const std::string word = m_line.Upper(at, end);
    if (m_line.At(end) == '=') {
        m_line.Paint(at, end + 1, LexStyle::Keyword);
        return Value(end + 1, word);
    }
    if (fieldStart && m_operation == "DD" && word == "DATA") {
        m_line.Paint(at, end, LexStyle::Keyword);
        m_next.kind = DataData;
    } else {
        m_line.Paint(at, end, IsAllDigits(word) ? LexStyle::Number : LexStyle::Operand);
    }
    return end;
}

std::size_t OperandScan::Value(std::size_t at, const std::string& keyword)
{
    if (keyword == "DLM") {
        std::size_t from = at;
        if (m_line.At(at) == '\'')
            ++from;
        m_next.delimiter[0] = m_line.At(from);
        m_next.delimiter[1] = m_line.At(from + 1);
        if (from == at) {
            m_line.Paint(at, at + 2, LexStyle::String);
            return at + 2;
        }
        return Quoted(at, m_open);
    }
    if (keyword != "DSN" && keyword != "DSNAME")
        return at;
    // The data set name, with its member or generation in parentheses and "&&" of a
    // temporary one, up to the comma or blank that ends the value.
    int depth = 0;
    std::size_t end = at;
    while (end < kOperandLimit && end < m_line.Size()) {
        const char c = m_line.At(end);
        if (c == ' ' || ((c == ',' || c == ')') && depth == 0))
            break;
        depth += c == '(' ? 1 : c == ')' ? -1 : 0;
        ++end;
    }
    m_line.Paint(at, end, LexStyle::DataSetName);
    return end;
}

// A "//" statement: name, operation, operands (or their continuation), comments.
JclState ScanStatement(LexLine& line, const JclState& state)
{
    JclState next;
    std::size_t at = 2;
    std::string operation;
    line.Paint(0, 2, LexStyle::Label);
    const bool continued = state.mode == ContinuedOperands || state.mode == ContinuedString;
    if (continued) {
        next.kind = state.kind;
        next.delimiter[0] = state.delimiter[0];
        next.delimiter[1] = state.delimiter[1];
    } else {
        const std::size_t nameEnd = line.WordEnd(at, kOperandLimit, ".");
        line.Paint(at, nameEnd, LexStyle::Label);
        at = line.SkipBlanks(nameEnd, kOperandLimit);
        const std::size_t opEnd = line.WordEnd(at, kOperandLimit);
        operation = line.Upper(at, opEnd);
        line.Paint(at, opEnd, IsOperation(operation) ? LexStyle::Operation : LexStyle::Operand);
        at = opEnd;
    }
    at = line.SkipBlanks(at, kOperandLimit);
    OperandScan operands(line, operation, next);
    const OperandsEnd end = operands.Scan(at, state.mode == ContinuedString);
    line.Paint(end.end, kOperandLimit, LexStyle::Comment);
    line.PaintCardEdges();
    if (end.openString)
        next.mode = ContinuedString;
    else if (end.comma)
        next.mode = ContinuedOperands;
    else
        next.mode = next.kind != NoData ? InStream : Statement;
    return next;
}
} // namespace

LexState ScanJclLine(LexLine& line, LexState previous)
{
    const JclState state = JclState::From(previous);
    if (state.mode == InStream) {
        bool delimiterLine = false;
        if (!EndsData(line, state, delimiterLine))
            return previous;
        if (delimiterLine) {
            PaintDelimiterLine(line, 2, LexStyle::Comment);
            return Statement;
        }
    }
    if (StartsWith(line, '/', '/') && line.At(2) == '*') {
        line.Paint(0, kOperandLimit, LexStyle::Comment);
        line.PaintCardEdges();
        // A comment between the lines of a continued statement leaves it continued.
        return state.mode == InStream ? LexState(Statement) : previous;
    }
    if (StartsWith(line, '/', '*')) {
        // The end of in-stream data, or a JES statement such as /*JOBPARM.
        const std::size_t word = line.WordEnd(2, kOperandLimit);
        PaintDelimiterLine(line, word, word > 2 ? LexStyle::Operand : LexStyle::Comment);
        return Statement;
    }
    if (!StartsWith(line, '/', '/'))
        return Statement;
    const JclState base = state.mode == InStream ? JclState() : state;
    return ScanStatement(line, base).Packed();
}
