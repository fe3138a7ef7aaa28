// The line scanners over any bytes: every language gives one known style per column (per byte
// in 8-bit mode, per UTF-8 character otherwise), the editor's byte styles cover the line
// exactly and, in 8-bit mode, equal the column styles; the state carried from line to line
// never breaks a later line.
#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "core/ColumnLanguage.h"
#include "tests/fuzz/FuzzCheck.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    for (Language language :
        { Language::Jcl, Language::Cobol, Language::Assembler, Language::Rexx }) {
        for (bool utf8 : { false, true }) {
            LineStyler styler(language, utf8);
            LexState state = 0;
            LexState styledState = 0;
            std::vector<LexStyle> columns;
            std::size_t at = 0;
            while (at <= text.size()) {
                const std::size_t end = std::min(text.find('\n', at), text.size());
                const std::string_view line = text.substr(at, end - at);
                state = ScanLine(language, line, state, utf8, columns);
                std::string bytes;
                styledState = styler.StyleLine(line, styledState, bytes);
                FUZZ_CHECK(bytes.size() == line.size());
                FUZZ_CHECK(state == styledState);
                FUZZ_CHECK(columns.size() <= line.size());
                if (!utf8)
                    FUZZ_CHECK(columns.size() == line.size());
                for (std::size_t i = 0; i < columns.size(); ++i) {
                    FUZZ_CHECK(static_cast<int>(columns[i]) < kLexStyleCount);
                    if (!utf8)
                        FUZZ_CHECK(static_cast<LexStyle>(bytes[i]) == columns[i]);
                }
                at = end + 1;
            }
        }
    }
    return 0;
}
