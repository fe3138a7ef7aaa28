// View > Language on a real editor window offscreen: the language chosen from the name, the
// first line or the user's earlier pick; the lexer's styles over the window's text style; and
// styling done only as far as the view shows.
#include <QApplication>
#include <gtest/gtest.h>

#include "core/ColumnLanguage.h"
#include "resources/CommandIds.h"
#include "settings/AppSettings.h"
#include "tests/support/EditorTestSupport.h"

namespace {
using Sci = QsciScintillaBase;

class LanguageViewTest : public ::testing::Test {
protected:
    LanguageViewTest() { AppSettings = AppSettingsRecord {}; }
    ~LanguageViewTest() override { AppSettings = AppSettingsRecord {}; }

    static LexStyle StyleAt(ByteEditor& control, long at)
    {
        control.SendScintilla(Sci::SCI_COLOURISE, 0UL, -1L);
        return static_cast<LexStyle>(
            control.SendScintilla(Sci::SCI_GETSTYLEAT, static_cast<unsigned long>(at)));
    }
    static long Fore(ByteEditor& control, int style)
    {
        return control.SendScintilla(Sci::SCI_STYLEGETFORE, static_cast<unsigned long>(style));
    }
    static long Back(ByteEditor& control, int style)
    {
        return control.SendScintilla(Sci::SCI_STYLEGETBACK, static_cast<unsigned long>(style));
    }
};

const std::string kJob = "//MYJOB  JOB (ACCT),'ME'\r\n//STEP1 EXEC PGM=IEFBR14\r\n"
                         "//SYSIN DD *\r\n DATA LINE\r\n/*\r\n";
} // namespace

TEST_F(LanguageViewTest, PlainTextHasNoLexerAndOneStyle)
{
    EditorWindow window;
    window.control().SetWindowText("Notes of a JOB\r\n//NOT JCL\r\n");
    window.view.TextLanguage().ChooseFor("/tmp/notes.txt");
    EXPECT_EQ(window.view.TextLanguage().Current(), Language::Plain);
    EXPECT_EQ(window.control().lexer(), nullptr);
    for (long at : { 0L, 2L, 9L, 20L })
        EXPECT_EQ(StyleAt(window.control(), at), LexStyle::Plain);
}

TEST_F(LanguageViewTest, ANameColoursTheColumnsOverTheTextStyle)
{
    EditorWindow window;
    ByteEditor& control = window.control();
    control.SetWindowText(kJob);
    window.view.TextLanguage().ChooseFor("'USER.CNTL(MYJOB)'");
    ASSERT_EQ(window.view.TextLanguage().Current(), Language::Jcl);
    EXPECT_EQ(StyleAt(control, 0), LexStyle::Label);
    EXPECT_EQ(StyleAt(control, 9), LexStyle::Operation);
    EXPECT_EQ(StyleAt(control, 20), LexStyle::String);
    // The in-stream data stays plain; the delimiter ends it.
    const long data = static_cast<long>(kJob.find(" DATA"));
    EXPECT_EQ(StyleAt(control, data), LexStyle::Plain);
    EXPECT_EQ(StyleAt(control, data + 12), LexStyle::Operation);

    // The scheme decides plain text and the background of every style; the others differ.
    const long text = control.SendScintilla(Sci::SCI_STYLEGETFORE, 32UL);
    const long background = Back(control, 32);
    EXPECT_EQ(Fore(control, 0), text);
    for (int style = 0; style < kLexStyleCount; ++style)
        EXPECT_EQ(Back(control, style), background) << style;
    EXPECT_NE(Fore(control, static_cast<int>(LexStyle::Label)), text);
    EXPECT_NE(Fore(control, static_cast<int>(LexStyle::Sequence)), text);

    // Another text style: the language's colours follow it.
    AppSettings.TextStyle = 1; // black on grey
    window.view.ApplyTextStyle(1, true);
    EXPECT_NE(Back(control, 0), background);
    EXPECT_EQ(Back(control, static_cast<int>(LexStyle::Label)), Back(control, 32));
    EXPECT_EQ(Fore(control, 0), control.SendScintilla(Sci::SCI_STYLEGETFORE, 32UL));
    EXPECT_NE(Fore(control, static_cast<int>(LexStyle::Label)), Fore(control, 0));
}

TEST_F(LanguageViewTest, TheFirstLineDecidesWhenTheNameDoesNot)
{
    EditorWindow window;
    window.control().SetWindowText("/* REXX */\r\nsay 'hi'\r\n");
    window.view.TextLanguage().ChooseFor("'USER.TOOLS(HELLO)'");
    EXPECT_EQ(window.view.TextLanguage().Current(), Language::Rexx);
    EXPECT_EQ(StyleAt(window.control(), 12), LexStyle::Keyword);
}

TEST_F(LanguageViewTest, APickIsRememberedForTheNameAndTurningOffStaysOff)
{
    {
        EditorWindow window;
        window.control().SetWindowText(kJob);
        window.view.TextLanguage().ChooseFor("'USER.JCL(MYJOB)'");
        ASSERT_TRUE(window.view.OnCommand(Cmd::LanguagePlain));
        EXPECT_EQ(window.control().lexer(), nullptr);
        EXPECT_EQ(StyleAt(window.control(), 0), LexStyle::Plain);
        CommandState state;
        ASSERT_TRUE(window.view.OnUpdateCommand(Cmd::LanguagePlain, state));
        EXPECT_TRUE(state.checked);
        ASSERT_TRUE(window.view.OnUpdateCommand(Cmd::LanguageJcl, state));
        EXPECT_FALSE(state.checked);
    }
    EXPECT_EQ(AppSettings.LanguageChoices.ChoiceFor("'USER.JCL(MYJOB)'"), "Plain Text");
    EditorWindow again;
    again.control().SetWindowText(kJob);
    again.view.TextLanguage().ChooseFor("'USER.JCL(MYJOB)'");
    EXPECT_EQ(again.view.TextLanguage().Current(), Language::Plain);

    // A language picked in an untitled window goes with the name it is sent under.
    EditorWindow untitled;
    untitled.control().SetWindowText("       IDENTIFICATION DIVISION.\r\n");
    ASSERT_TRUE(untitled.view.OnCommand(Cmd::LanguageCobol));
    untitled.view.TextLanguage().ChooseFor("'USER.SOURCE(PAY)'");
    EXPECT_EQ(untitled.view.TextLanguage().Current(), Language::Cobol);
    EXPECT_EQ(AppSettings.LanguageChoices.ChoiceFor("'USER.SOURCE(PAY)'"), "COBOL");
}

TEST_F(LanguageViewTest, ALargeTextIsStyledOnlyAsFarAsTheViewShows)
{
    EditorWindow window;
    ByteEditor& control = window.control();
    std::string text;
    std::string line = "//STEP1    EXEC PGM=IEFBR14,PARM='A,B'    COMMENT";
    line.resize(72, ' ');
    line += "00010000\r\n";
    while (text.size() < 5'000'000)
        text += line;
    control.LoadText(text);
    window.view.TextLanguage().ChooseFor("'USER.JCL(BIG)'");
    window.view.resize(800, 400);
    window.view.show();
    QApplication::processEvents();
    control.repaint();
    const long styled = control.SendScintilla(Sci::SCI_GETENDSTYLED);
    EXPECT_GT(styled, 0);
    EXPECT_LT(styled, 100'000);
    // Typing at the end styles from the first line not yet styled: what the view asks.
    control.SetSel(-1, -1);
    control.repaint();
    EXPECT_EQ(static_cast<LexStyle>(control.SendScintilla(
                  Sci::SCI_GETSTYLEAT, static_cast<unsigned long>(text.size() - 10))),
        LexStyle::Sequence);
}

TEST_F(LanguageViewTest, AUtf8WindowCountsTheSequenceColumnsInCharacters)
{
    // A comment card whose text holds three two-byte characters, then the sequence number in
    // columns 73-80: in a UTF-8 window the number starts at character 73, byte 76.
    std::string card = "//* GR\xC3\x9C\xC3\x9C\xC3\x9C";
    card += std::string(72 - 9, ' ') + "00000100\r\n";
    EditorWindow window;
    ByteEditor& control = window.control();
    control.SetWindowText(card);
    window.view.TextLanguage().ChooseFor("'USER.JCL(GREET)'");
    ASSERT_EQ(window.view.TextLanguage().Current(), Language::Jcl);
    const long number = static_cast<long>(card.find("00000100"));

    window.view.SetEncoding(TextEncoding::Utf8);
    EXPECT_EQ(StyleAt(control, number), LexStyle::Sequence);
    EXPECT_NE(StyleAt(control, number - 1), LexStyle::Sequence);

    // Back in Latin-1 each byte is a column: the sequence area starts three bytes earlier.
    window.view.SetEncoding(TextEncoding::Latin1);
    EXPECT_EQ(StyleAt(control, number - 3), LexStyle::Sequence);
}
