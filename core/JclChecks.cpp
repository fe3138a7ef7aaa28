/*
 * Checks JCL text line by line without changing it: one check finds the job's name, the other the
 * lines that run too far right. Both hand a lambda to the same line walker, which numbers lines
 * from 1 and strips their endings.
 */
#include "core/JclChecks.h"

namespace {

template <typename Visit> void ForEachLine(std::string_view text, Visit visit)
{
    int number = 0;
    while (!text.empty()) {
        // A final LF opens no further line, while an empty line in the middle is visited and
        // counted.
        const std::size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        visit(++number, line);
        if (end == std::string_view::npos)
            break;
        text.remove_prefix(end + 1);
    }
}

bool IsBlank(std::string_view line)
{
    return line.find_first_not_of(" \t") == std::string_view::npos;
}

} // namespace

std::optional<std::string> JobCardName(std::string_view jcl)
{
    std::optional<std::string> name;
    bool seen = false;
    ForEachLine(jcl, [&](int, std::string_view line) {
        if (seen || IsBlank(line) || line.starts_with("//*"))
            return;
        // The walk can't be stopped early, so this flag makes the first significant line decide
        // alone.
        seen = true;
        if (!line.starts_with("//"))
            return;
        line.remove_prefix(2);
        // "//MYJOB JOB (ACCT)" gives nameEnd 5 and a rest of "JOB (ACCT)"; "// JOB" gives 0, so no
        // name.
        const std::size_t nameEnd = line.find(' ');
        if (nameEnd == 0 || nameEnd == std::string_view::npos)
            return;
        std::string_view rest = line.substr(nameEnd);
        rest.remove_prefix(rest.find_first_not_of(' ') == std::string_view::npos
                ? rest.size()
                : rest.find_first_not_of(' '));
        if (rest == "JOB" || rest.starts_with("JOB "))
            name = std::string(line.substr(0, nameEnd));
    });
    return name;
}

std::vector<LineRange> LinesWithTextPastColumn72(std::string_view text)
{
    std::vector<LineRange> lines;
    ForEachLine(text, [&](int number, std::string_view line) {
        if (line.size() <= 72 || IsBlank(line.substr(72)))
            return;
        if (!lines.empty() && lines.back().last + 1 == number)
            lines.back().last = number;
        else
            lines.push_back({ number, number });
    });
    return lines;
}
