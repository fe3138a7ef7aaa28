// The line scanners of the column languages: the style of every column of real-looking
// statements, written as one letter per column, and the state each line hands to the next
// (continuations, in-stream data, comments over lines).
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "core/ColumnLanguage.h"

namespace {
// One letter per style, in the order of LexStyle.
constexpr char kLetters[] = ".#LOKPDSNqcIVBM";

std::string Letters(const std::vector<LexStyle>& styles)
{
    std::string letters;
    for (LexStyle style : styles)
        letters.push_back(kLetters[static_cast<int>(style)]);
    return letters;
}

// A card: the text padded to column 71, then column 72 and the sequence columns.
std::string Card(std::string text, char mark, const std::string& sequence)
{
    text.resize(71, ' ');
    return text + mark + sequence;
}

// The letters of such a card: the head padded with `fill`, then column 72's and columns 73-80's.
std::string CardStyles(std::string head, char fill, char mark, const std::string& sequence)
{
    head.resize(71, fill);
    return head + mark + sequence;
}

struct Line {
    std::string text;
    std::string styles;
};

// Scans the lines one after another, each from the state the one before left.
void ExpectLines(Language language, const std::vector<Line>& lines)
{
    LexState state = 0;
    std::vector<LexStyle> styles;
    for (const Line& line : lines) {
        SCOPED_TRACE(line.text);
        state = ScanLine(language, line.text, state, false, styles);
        EXPECT_EQ(Letters(styles), line.styles);
    }
}
} // namespace

TEST(JclLines, NameOperationOperandsAndComments)
{
    ExpectLines(Language::Jcl,
        {
            { "//MYJOB    JOB (ACCT),'J SMITH',CLASS=A",
                "LLLLLLL....OOO..PPPP..SSSSSSSSS.KKKKKKP" },
            { "//STEP1 EXEC PGM=IEFBR14 RUN IT", "LLLLLLL.OOOO.KKKKPPPPPPP#######" },
            { "//* A COMMENT LINE", "##################" },
            { "//OUT DD SYSOUT=*,SPACE=(TRK,(5,1))", "LLLLL.OO.KKKKKKK..KKKKKK.PPP..N.N.." },
            { "//", "LL" },
            { "/*JOBPARM S=ANY", "OOOOOOOOOPPPPPP" },
        });
}

TEST(JclLines, DataSetNamesContinuationAndSequenceNumbers)
{
    ExpectLines(Language::Jcl,
        {
            { Card("//IN  DD DSN=USER.JCL(MEM1),DISP=SHR,", ' ', "00010000"),
                CardStyles("LLLL..OO.KKKKDDDDDDDDDDDDDD.KKKKKPPP.", '#', '.', "qqqqqqqq") },
            // The statement goes on: the next line's field holds operands, not a name.
            { "//         UNIT=SYSDA", "LL.........KKKKKPPPPP" },
            { "//TMP DD DSN=&&TEMP,DISP=(NEW,PASS)", "LLLLL.OO.KKKKDDDDDD.KKKKK.PPP.PPPP." },
            // A value running into column 71 goes on in the next line's field.
            { Card("//S1 EXEC PGM=X,PARM='" + std::string(49, 'A'), 'X', ""),
                CardStyles("LLLL.OOOO.KKKKP.KKKKK" + std::string(50, 'S'), '#', 'c', "") },
            { "//             MORE'", "LL.............SSSSS" },
            { "//S2 EXEC PGM=Y", "LLLL.OOOO.KKKKP" },
        });
}

TEST(JclLines, InStreamDataStaysPlainUntilItsDelimiter)
{
    ExpectLines(Language::Jcl,
        {
            { "//SYSIN DD *", "LLLLLLL.OO.K" },
            { "  SORT FIELDS=(1,5,CH,A)", "........................" },
            { "//* NOT A COMMENT IN DATA? IT ENDS THE DATA", std::string(43, '#') },
            { "//IN2 DD DATA", "LLLLL.OO.KKKK" },
            { "//NOT A STATEMENT", "................." },
            { "/* END OF DATA", "OO############" },
            { "//IN3 DD *,DLM=$$", "LLLLL.OO.K.KKKKSS" },
            { "/*", ".." },
            { "$$", "OO" },
            { "//S3 EXEC PGM=Z", "LLLL.OOOO.KKKKP" },
        });
}

TEST(CobolLines, AreasIndicatorAndWords)
{
    ExpectLines(Language::Cobol,
        {
            { Card("000100 IDENTIFICATION DIVISION.", ' ', "PROG0001"),
                CardStyles("qqqqqq.VVVVVVVVVVVVVVVVVVVVVVV.", '.', '.', "qqqqqqqq") },
            { "000200 WORKING-STORAGE SECTION.", "qqqqqq.VVVVVVVVVVVVVVVVVVVVVVV." },
            { "000300 01  WS-REC PIC X(10) VALUE SPACES.",
                "qqqqqq.NN.........KKK...NN..KKKKK.KKKKKK." },
            { "000400 MAIN-PARA.", "qqqqqq.LLLLLLLLL." },
            { "000500     MOVE 'ABC' TO WS-NAME.", "qqqqqq.....BBBB.SSSSS.KK........." },
            { "000600*    MOVE IS A COMMENT HERE", "qqqqqqI##########################" },
            { "000700/    NEW PAGE", "qqqqqqI############" },
            { "000800-    'CONTINUED'.", "qqqqqqc....SSSSSSSSSSS." },
            { "000900D    DISPLAY \"X\".", "qqqqqqI....BBBBBBB.SSS." },
            { "001000     ADD 1 TO CNT *> ONE MORE", "qqqqqq.....BBB.N.KK.....###########" },
            { "       PROCEDURE DIVISION.", "qqqqqq.VVVVVVVVVVVVVVVVVV." },
        });
}

TEST(AssemblerLines, FieldsConstantsAndComments)
{
    ExpectLines(Language::Assembler,
        {
            { "HELLO    CSECT", "LLLLL....KKKKK" },
            { "         L     R1,=F'10'     LOAD IT", ".........O.....PP..SSSSS############" },
            { "* A COMMENT LINE", "################" },
            { ".* A MACRO COMMENT", "##################" },
            { "         MVC   0(L'FIELD,R2),=C'HI'", ".........OOO...N.P.PPPPP.PP...SSSSS" },
            { "&LABEL   SETA  &N+1", "MMMMMM...MMMM..MM.N" },
            { Card("SEQ      WTO   'HI'", ' ', "00000100"),
                CardStyles("LLL......MMM...SSSS", '#', '.', "qqqqqqqq") },
        });
}

TEST(AssemblerLines, ContinuationsGoOnInColumnSixteen)
{
    ExpectLines(Language::Assembler,
        {
            // Operands ending in a comma go on in the next line's operand field.
            { Card("         CALL  SUB,(A,B),", 'X', ""),
                CardStyles(".........MMMM..PPP..P.P..", '#', 'c', "") },
            { "               VL", "...............PP" },
            // A constant running into column 71 goes on after the next line's blanks.
            { Card("MSG      DC    C'" + std::string(54, 'T'), '*', "00000200"),
                CardStyles("LLL......KK...." + std::string(56, 'S'), '#', 'c', "qqqqqqqq") },
            { "               TEXT' REMARK", "...............SSSSS#######" },
            // A mark after remarks: the next line is remarks too.
            { Card("         BR    14     RETURN", 'X', ""),
                CardStyles(".........OO....NN#####", '#', 'c', "") },
            { "               MORE REMARKS", "###########################" },
            { "         END", ".........KKK" },
        });
}

TEST(RexxLines, KeywordsStringsLabelsAndNestedComments)
{
    ExpectLines(Language::Rexx,
        {
            { "/* REXX */", "##########" },
            { "say 'Hello' name", "KKK.SSSSSSS....." },
            { "loop: do i = 1 to 10", "LLLLL.KK.....N.KK.NN" },
            { "x = \"it\"\"s\" /* note", "....SSSSSSS.#######" },
            { "   still /* inner */ noted", "##########################" },
            { "end */ If x Then Exit", "######.KK...KKKK.KKKK" },
        });
}

TEST(ColumnLanguages, Utf8CountsACharacterAsOneColumn)
{
    // "é" is two bytes: counted as bytes, the mark would stand in column 71, not 72.
    const std::string text = "//* " + std::string(66, 'A') + "\xC3\xA9" + "X00000001";
    std::vector<LexStyle> styles;
    ScanLine(Language::Jcl, text, 0, true, styles);
    ASSERT_EQ(styles.size(), 80u);
    EXPECT_EQ(styles[71], LexStyle::Continuation);
    EXPECT_EQ(styles[72], LexStyle::Sequence);

    LineStyler styler(Language::Jcl, true);
    std::string bytes;
    styler.StyleLine(text, 0, bytes);
    ASSERT_EQ(bytes.size(), text.size());
    EXPECT_EQ(bytes[70], static_cast<char>(LexStyle::Comment)); // both bytes of the character
    EXPECT_EQ(bytes[71], static_cast<char>(LexStyle::Comment));
    EXPECT_EQ(bytes[72], static_cast<char>(LexStyle::Continuation));

    ScanLine(Language::Jcl, text, 0, false, styles);
    EXPECT_EQ(styles.size(), text.size());
    EXPECT_EQ(styles[71], LexStyle::Continuation); // as bytes, the second byte of "é" is 72
    EXPECT_EQ(styles[72], LexStyle::Sequence);
}

TEST(ColumnLanguages, PlainTextIsOneStyleAndEightBitBytesMatchNoWord)
{
    std::vector<LexStyle> styles;
    ScanLine(Language::Plain, "//S EXEC PGM=X", 0, false, styles);
    EXPECT_EQ(Letters(styles), "..............");
    ScanLine(Language::Rexx, "say\xBA \xFF", 0, false, styles);
    EXPECT_EQ(Letters(styles), "KKK...");
    ScanLine(Language::Jcl, std::string("//S\0 DD *", 9), 0, false, styles);
    EXPECT_EQ(styles.size(), 9u);
}
