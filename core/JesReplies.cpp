/*
 * Reads the text a z/OS FTP server sends about JES jobs into typed values. The listing parsers cut
 * the text into lines, skip headings and blanks, and pass each remaining line to a matcher that
 * splits it into tokens and accepts it only when every part fits; a refused line goes to the
 * unread list. The reply readers instead search for a fixed phrase and check what follows it. The
 * name and id tests serve both as public checks and as building blocks of the matchers. Nothing is
 * kept between calls, and results own their strings, though the helpers work on views into the
 * caller's text.
 */
#include "core/JesReplies.h"

#include <cctype>
#include <charconv>

namespace {

// Explicit ranges keep the test independent of the locale and refuse lower case.
bool IsUpperOrDigit(char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
}

bool IsNameChar(char c)
{
    return IsUpperOrDigit(c) || c == '@' || c == '#' || c == '$';
}

char Upper(char c)
{
    // std::toupper is undefined for negative values other than EOF, which a plain char above 0x7F
    // may be, hence the cast to unsigned char.
    return static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
}

bool EqualNoCase(std::string_view a, std::string_view b)
{
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (Upper(a[i]) != Upper(b[i]))
            return false;
    return true;
}

std::size_t FindNoCase(std::string_view text, std::string_view what)
{
    if (what.size() > text.size())
        return std::string_view::npos;
    for (std::size_t at = 0; at + what.size() <= text.size(); ++at)
        if (EqualNoCase(text.substr(at, what.size()), what))
            return at;
    return std::string_view::npos;
}

// The views point into `text`, which must outlive them. Blank lines are kept, and a final LF adds
// no empty line.
std::vector<std::string_view> Lines(std::string_view text)
{
    std::vector<std::string_view> lines;
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        lines.push_back(line);
        if (end == std::string_view::npos)
            break;
        text.remove_prefix(end + 1);
    }
    return lines;
}

struct Token {
    // The column is the token's zero-based offset in the line, kept so callers can cut the line
    // there or compare it with a heading's position.
    std::string_view text;
    std::size_t column;
};

std::vector<Token> Tokens(std::string_view line)
{
    std::vector<Token> tokens;
    std::size_t at = 0;
    while (at < line.size()) {
        while (at < line.size() && line[at] == ' ')
            ++at;
        const std::size_t start = at;
        while (at < line.size() && line[at] != ' ')
            ++at;
        // Trailing blanks leave start equal to at, so no empty token is made. Only the blank
        // separates; a tab stays inside its token.
        if (at > start)
            tokens.push_back({ line.substr(start, at - start), start });
    }
    return tokens;
}

std::string_view Trimmed(std::string_view text)
{
    while (!text.empty() && text.front() == ' ')
        text.remove_prefix(1);
    while (!text.empty() && text.back() == ' ')
        text.remove_suffix(1);
    return text;
}

template <typename Number> std::optional<Number> NumberOf(std::string_view digits)
{
    Number value {};
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    // The whole text must be the number: "12a" stops early, an overflow sets the error, and "-1"
    // is refused by the sign test. Leading zeros are fine, so "001" gives 1.
    if (digits.empty() || error != std::errc() || end != digits.data() + digits.size() || value < 0)
        return std::nullopt;
    return value;
}

std::optional<JesStatus> StatusOf(std::string_view word)
{
    if (word == "INPUT")
        return JesStatus::Input;
    if (word == "ACTIVE")
        return JesStatus::Active;
    if (word == "OUTPUT")
        return JesStatus::Output;
    return std::nullopt;
}

// "3 spool files" (level 2) or "3 Spool Files" (level 1) at the end of a job line: the count,
// and the text before it.
std::optional<int> SpoolCountAtEnd(std::string_view& rest)
{
    const std::vector<Token> tokens = Tokens(rest);
    const std::size_t n = tokens.size();
    // Matching from the right leaves the words before the count free: " RC=0000 3 spool files"
    // gives 3 and cuts rest to "RC=0000". When there is no count, rest is left untouched, so the
    // caller still sees all of it.
    if (n < 3 || !EqualNoCase(tokens[n - 2].text, "spool")
        || !(EqualNoCase(tokens[n - 1].text, "files") || EqualNoCase(tokens[n - 1].text, "file")))
        return std::nullopt;
    const std::optional<int> count = NumberOf<int>(tokens[n - 3].text);
    if (count)
        rest = Trimmed(rest.substr(0, tokens[n - 3].column));
    return count;
}

// What a level 2 line says of the job's end: "RC=0000", "ABEND=S0C4", "(JCL error)" as
// "JCL error", "CC 0004"; "-DUP-" and "RC unknown" as they stand.
std::string ReturnCodeOf(std::string_view rest)
{
    rest = Trimmed(rest);
    // The size test comes first because front() and back() on an empty view are undefined.
    if (rest.size() >= 2 && rest.front() == '(' && rest.back() == ')')
        rest = Trimmed(rest.substr(1, rest.size() - 2));
    return std::string(rest);
}

// A job line of either level, or none. Level 2: NAME ID OWNER STATUS CLASS [end] [n spool
// files]; level 1: NAME ID STATUS [n Spool Files].
std::optional<JesJob> JobOfLine(std::string_view line)
{
    const std::vector<Token> tokens = Tokens(line);
    // Three tokens are the least either layout needs, and this test also makes the first three
    // accesses below valid.
    if (tokens.size() < 3 || !IsJesJobName(tokens[0].text) || !IsJesJobId(tokens[1].text))
        return std::nullopt;
    JesJob job { std::string(tokens[0].text), std::string(tokens[1].text), {}, {}, {}, {}, {} };
    std::size_t restAt = 0;
    // The third token tells the levels apart: a status word there means level 1, otherwise it must
    // be an owner followed by a status and a class.
    if (const std::optional<JesStatus> status = StatusOf(tokens[2].text)) {
        job.status = *status;
        restAt = tokens[2].column + tokens[2].text.size();
    } else if (tokens.size() >= 5 && IsJesNameFilter(tokens[2].text) && StatusOf(tokens[3].text)) {
        // The filter test used for the owner lets it begin with a digit, which the job name test
        // would refuse.
        job.owner = std::string(tokens[2].text);
        job.status = *StatusOf(tokens[3].text);
        job.jobClass = std::string(tokens[4].text);
        restAt = tokens[4].column + tokens[4].text.size();
    } else {
        return std::nullopt;
    }
    std::string_view rest = line.substr(restAt);
    // This has to run before the leftover test, since it takes the count off rest. For "USER1A
    // JOB00012 OUTPUT 3 Spool Files" it gives 3 and leaves rest empty, so the line passes as level
    // 1.
    job.spoolFiles = SpoolCountAtEnd(rest);
    // Level 1 says nothing of how a job ended: anything more there fits no layout.
    if (job.owner.empty() && !Trimmed(rest).empty())
        return std::nullopt;
    job.returnCode = ReturnCodeOf(rest);
    return job;
}

bool IsJobHeading(std::string_view line)
{
    const std::vector<Token> tokens = Tokens(line);
    return tokens.size() >= 2 && tokens[0].text == "JOBNAME" && tokens[1].text == "JOBID";
}

bool IsSpoolSummary(std::string_view line)
{
    std::string_view rest = line;
    // Something before the count, as at the end of a job line, makes this false, so such a line
    // still reaches the job matcher.
    return SpoolCountAtEnd(rest) && Trimmed(rest).empty();
}

bool IsRule(std::string_view line)
{
    line = Trimmed(line);
    // Blanks are trimmed only at the ends; a line of dashes with a gap inside is not a rule.
    return !line.empty() && line.find_first_not_of('-') == std::string_view::npos;
}

// The columns of the spool heading: where PROCSTEP begins (a name before it is the step's).
struct SpoolColumns {
    std::size_t procStep = std::string_view::npos;
};

std::optional<SpoolColumns> SpoolHeading(std::string_view line)
{
    const std::size_t id = line.find("ID");
    const std::size_t step = line.find("STEPNAME");
    const std::size_t procStep = line.find("PROCSTEP");
    // All four titles must be there, in this case, but only the position of PROCSTEP is used
    // later.
    if (id == std::string_view::npos || step == std::string_view::npos
        || procStep == std::string_view::npos || line.find("DDNAME") == std::string_view::npos)
        return std::nullopt;
    return SpoolColumns { procStep };
}

// "001 JES2              K JESMSGLG      1200": number, step, procedure step (either may be
// blank), class, DD name, bytes.
std::optional<SpoolFile> SpoolFileOfLine(std::string_view line, const SpoolColumns& columns)
{
    const std::vector<Token> tokens = Tokens(line);
    const std::size_t n = tokens.size();
    // Number, class, DD name and bytes are required and the two step names optional, which gives
    // four to six tokens.
    if (n < 4 || n > 6)
        return std::nullopt;
    const std::optional<int> number = NumberOf<int>(tokens[0].text);
    const std::optional<std::int64_t> bytes = NumberOf<std::int64_t>(tokens[n - 1].text);
    // Class, DD name and bytes are counted from the right, because blank step names shift the
    // positions from the left.
    const std::string_view spoolClass = tokens[n - 3].text;
    if (!number || !bytes || spoolClass.size() != 1 || !IsUpperOrDigit(spoolClass[0])
        || !IsJesJobName(tokens[n - 2].text))
        return std::nullopt;
    SpoolFile file { *number, {}, {}, std::string(spoolClass), std::string(tokens[n - 2].text),
        *bytes };
    // The loop covers only the tokens between the number and the class: none when n is 4, one when
    // n is 5, two when n is 6.
    for (std::size_t i = 1; i + 3 < n; ++i) {
        if (!IsJesJobName(tokens[i].text))
            return std::nullopt;
        // With one step name present, only its column tells which it is. A name may start one
        // column left of the heading: with PROCSTEP at 13, a token at 12 or later is the procedure
        // step and one at 4 the step.
        std::string& field = tokens[i].column + 1 >= columns.procStep ? file.procStep : file.step;
        // Two names on the same side of the boundary fit no layout, so the line is refused rather
        // than the first name overwritten.
        if (!field.empty())
            return std::nullopt;
        field = std::string(tokens[i].text);
    }
    return file;
}

} // namespace

bool IsJesJobId(std::string_view id)
{
    // The length is tested before id[0] is read; the same order protects the job name test below.
    if (id.empty() || id.size() > 8 || !(id[0] >= 'A' && id[0] <= 'Z'))
        return false;
    for (char c : id)
        if (!IsUpperOrDigit(c))
            return false;
    return true;
}

bool IsJesJobName(std::string_view name)
{
    if (name.empty() || name.size() > 8 || (name[0] >= '0' && name[0] <= '9'))
        return false;
    for (char c : name)
        if (!IsNameChar(c))
            return false;
    return true;
}

bool IsJesNameFilter(std::string_view filter)
{
    if (filter.empty() || filter.size() > 8)
        return false;
    for (char c : filter)
        if (!IsNameChar(c) && c != '*' && c != '?')
            return false;
    return true;
}

std::optional<std::string> JobIdOfSubmitReplies(const std::vector<std::string>& replies)
{
    static constexpr std::string_view marker = "known to JES as ";
    for (const std::string& reply : replies) {
        const std::size_t at = FindNoCase(reply, marker);
        // A reply without the phrase, or with no valid id after it, is passed over, so a later
        // reply can still supply the id.
        if (at == std::string::npos)
            continue;
        std::string_view rest = std::string_view(reply).substr(at + marker.size());
        std::size_t end = 0;
        while (end < rest.size() && IsUpperOrDigit(rest[end]))
            ++end;
        // A job id runs to a blank, a full stop or the end: "JOB1234567" is no job id cut short.
        const bool ends = end == rest.size() || rest[end] == ' ' || rest[end] == '.';
        // "JOB01234." gives "JOB01234", while "JOB01234-X" stops at the hyphen and is refused.
        if (ends && IsJesJobId(rest.substr(0, end)))
            return std::string(rest.substr(0, end));
    }
    return std::nullopt;
}

std::optional<int> JesInterfaceLevelOf(const std::vector<std::string>& replies)
{
    static constexpr std::string_view marker = "JESINTERFACELEVEL is ";
    for (const std::string& reply : replies) {
        const std::size_t at = FindNoCase(reply, marker);
        if (at == std::string::npos)
            continue;
        const std::vector<Token> tokens
            = Tokens(std::string_view(reply).substr(at + marker.size()));
        // If the word after the phrase is not a number, the search goes on with the next reply.
        if (!tokens.empty())
            if (const std::optional<int> level = NumberOf<int>(tokens[0].text))
                return level;
    }
    return std::nullopt;
}

bool RepliesSayNoJobs(const std::vector<std::string>& replies)
{
    // Only the last reply counts, and the empty test must come first because back() needs an
    // element. The code must open the reply; the wording may be in either case and anywhere in it.
    return !replies.empty() && replies.back().starts_with("550")
        && FindNoCase(replies.back(), "No jobs found") != std::string::npos;
}

const char* JesStatusName(JesStatus status)
{
    switch (status) {
    case JesStatus::Input:
        return "INPUT";
    case JesStatus::Active:
        return "ACTIVE";
    case JesStatus::Output:
        return "OUTPUT";
    }
    // Reached only by a value outside the enumerators, which a cast could produce.
    return "";
}

JobListing ParseJobListing(std::string_view text)
{
    JobListing listing;
    for (std::string_view line : Lines(text)) {
        if (Trimmed(line).empty() || IsJobHeading(line))
            continue;
        if (std::optional<JesJob> job = JobOfLine(line))
            listing.jobs.push_back(std::move(*job));
        else
            listing.unread.emplace_back(line);
    }
    return listing;
}

SpoolListing ParseSpoolListing(std::string_view text)
{
    SpoolListing listing;
    // Being unset is the parser's state: until the heading is found, lines are tried as the
    // heading or the job line; from then on, only as spool files.
    std::optional<SpoolColumns> columns;
    for (std::string_view line : Lines(text)) {
        if (Trimmed(line).empty() || IsJobHeading(line) || IsRule(line) || IsSpoolSummary(line))
            continue;
        if (!columns) {
            if ((columns = SpoolHeading(line)))
                continue;
            std::optional<JesJob> job = JobOfLine(line);
            // The first job line wins; a second one goes to unread instead of replacing it.
            if (job && !listing.job)
                listing.job = std::move(job);
            else
                listing.unread.emplace_back(line);
            continue;
        }
        if (std::optional<SpoolFile> file = SpoolFileOfLine(line, *columns))
            listing.files.push_back(std::move(*file));
        else
            listing.unread.emplace_back(line);
    }
    return listing;
}

bool VisibleAtLevelOne(std::string_view jobName, std::string_view user)
{
    // For user "USER1", "USER1A" is visible but "USER1" and "USER1AB" are not. The length test
    // runs first, and the extra character may be anything.
    return jobName.size() == user.size() + 1 && EqualNoCase(jobName.substr(0, user.size()), user);
}
