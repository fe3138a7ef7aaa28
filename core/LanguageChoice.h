#pragma once

#include <string_view>

#include "core/ColumnLanguage.h"

// The language a name points to: a data set's last qualifier, or the library's of a member
// ('USER.JCL(JOB1)' is JCL), or a file's extension (job.jcl), whatever the letter case:
// JCL, CNTL, PROCLIB are JCL; COBOL, CBL, COB are COBOL; ASM, MACLIB, HLASM, MAC are
// assembler; EXEC, REXX, REX, CLIST are REXX. Plain for any other name.
[[nodiscard]] Language LanguageOfName(std::string_view name);

// The language the text shows at its start: a first line that begins "//" and holds " JOB "
// is JCL; a first line opening a comment that names REXX ("/* REXX */") is REXX.
[[nodiscard]] Language LanguageOfText(std::string_view text);

// The name's language when it has one, else the text's.
[[nodiscard]] Language ChooseLanguage(std::string_view name, std::string_view text);
