/*
 * Checks how the text style settings reach an editor window and how the dialogs write them back.
 * Tests fill the global AppSettings, open a window or call ApplyTextStyle, and read the result
 * from the control's default style through Shown. Style 0 is built from the font and colours in
 * AppSettings, 1 to 6 are presets, and other numbers restyle nothing. AppSettings outlives each
 * test, so a test sets the fields it depends on. Dialog commands block until the dialog closes, so
 * the dialog's answer is arranged with WhenModal beforehand.
 */
#include <QApplication>
#include <QButtonGroup>
#include <QColorDialog>
#include <QDialogButtonBox>
#include <QFontDatabase>
#include <QFontDialog>
#include <QFontInfo>
#include <QFontMetrics>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <cstring>
#include <gtest/gtest.h>
#include <string>

#include "core/TextStyle.h"
#include "resources/CommandIds.h"
#include "tests/support/CommandPrinting.h"
#include "tests/support/EditorTestSupport.h"
#include "ui/TextStyleCommands.h"
#include "ui/TextStyleDialog.h"

namespace {
// The look the control shows, as its default style holds it.
struct ShownLook {
    std::string face;
    // Scintilla's fractional size is points times 100, so ten points read as 1000.
    long hundredthsOfPoint = 0;
    long text = 0;
    long background = 0;
    bool bold = false;
    bool italic = false;
    // Lets a test compare a whole look at once, for instance before and after a command.
    bool operator==(const ShownLook&) const = default;
};

ShownLook Shown(ByteEditor& control)
{
    const auto style = static_cast<unsigned long>(QsciScintillaBase::STYLE_DEFAULT);
    // Scintilla copies the face name without being told the buffer's size, so the array must have
    // room for the longest name in use and its terminating zero.
    char face[64] = {};
    control.SendScintilla(QsciScintillaBase::SCI_STYLEGETFONT, style, face);
    return { face, control.SendScintilla(QsciScintillaBase::SCI_STYLEGETSIZEFRACTIONAL, style),
        control.SendScintilla(QsciScintillaBase::SCI_STYLEGETFORE, style),
        control.SendScintilla(QsciScintillaBase::SCI_STYLEGETBACK, style),
        control.SendScintilla(QsciScintillaBase::SCI_STYLEGETBOLD, style) != 0,
        control.SendScintilla(QsciScintillaBase::SCI_STYLEGETITALIC, style) != 0 };
}

// Red sits in the lowest byte, as in Scintilla's colours: Rgb(1, 2, 3) is 0x030201. Results can
// therefore be compared directly with what the control returns.
constexpr long Rgb(long red, long green, long blue)
{
    return red | (green << 8) | (blue << 16);
}

// Starts from an empty record so nothing from an earlier test's font survives. A negative height
// is the character height in pixels at 96 dpi, so -12 stands for nine points.
void SetFontRecord(const char* face, int height, int weight, int italic)
{
    AppSettings.Font = FontRecord {};
    AppSettings.Font.faceName = face;
    AppSettings.Font.height = height;
    AppSettings.Font.weight = weight;
    AppSettings.Font.italic = static_cast<std::uint8_t>(italic);
}

// A proportional face gives "i" a smaller advance than "W", so equal advances are taken as a sign
// of fixed pitch.
bool MeasuresFixedPitch(const QFont& font)
{
    const QFontMetrics metrics(font);
    return metrics.horizontalAdvance(QLatin1Char('i'))
        == metrics.horizontalAdvance(QLatin1Char('W'));
}

// The classic faces are mapped once, as the application does at start-up.
class FaceSubstitutions : public ::testing::Environment {
public:
    // gtest runs this once before the first test, so windows opened by the tests find the mapping
    // in place.
    void SetUp() override { TextStyleCommands::InstallFaceSubstitutions(); }
};
// Initialising this variable registers the environment before main runs, and nothing reads it
// afterwards. gtest takes ownership of the object and deletes it, so there is no delete here.
[[maybe_unused]] const ::testing::Environment* const faceSubstitutions
    = ::testing::AddGlobalTestEnvironment(new FaceSubstitutions);
} // namespace

TEST(TextStyle, ApplyingTheCustomStyleWithEqualColoursShowsAndKeepsTheInverse)
{
    AppSettings.TextStyle = 0;
    SetFontRecord("Fixedsys", -12, 400, 0);
    // Equal text and background would be unreadable, so the background is replaced by the inverse
    // of the text colour: 0 gives white. The replacement is written back to the settings, not just
    // shown.
    AppSettings.fgColour = 0;
    AppSettings.bgColour = 0;
    EditorWindow window;
    EXPECT_EQ(Shown(window.control()).text, 0);
    EXPECT_EQ(Shown(window.control()).background, Rgb(255, 255, 255));
    EXPECT_EQ(AppSettings.bgColour, static_cast<BgrColour>(Rgb(255, 255, 255)));

    AppSettings.bgColour = AppSettings.fgColour = Rgb(1, 2, 3);
    window.view.ApplyTextStyle(3, true);
    EXPECT_EQ(AppSettings.bgColour, static_cast<BgrColour>(Rgb(1, 2, 3)))
        << "a preset leaves the custom colours alone";
    // Going back to style 0 brings the rule into play again: each channel is taken from 255, so 1,
    // 2, 3 become 254, 253, 252.
    window.view.ApplyTextStyle(0, true);
    EXPECT_EQ(Shown(window.control()).background, Rgb(254, 253, 252));
    EXPECT_EQ(AppSettings.bgColour, static_cast<BgrColour>(Rgb(254, 253, 252)));
}

TEST(TextStyle, NewWindowInStyleThreeIsGreenOnBlackFixedsysTenPoint)
{
    AppSettings.TextStyle = 3;
    EditorWindow window;
    EXPECT_EQ(
        Shown(window.control()), (ShownLook { "Fixedsys", 1000, Rgb(0, 235, 0), 0, false, false }));
    // "Fixedsys" is a name kept in the settings; an installed fixed-pitch face shows it.
    const QFontInfo shownFace { QFont(QStringLiteral("Fixedsys")) };
    // QFontInfo reports the family Qt really picked, which must be one that is installed, not just
    // the requested name echoed back.
    EXPECT_TRUE(QFontDatabase::families().contains(shownFace.family()))
        << shownFace.family().toStdString();
    EXPECT_TRUE(MeasuresFixedPitch(QFont(shownFace.family())));
    EXPECT_TRUE(MeasuresFixedPitch(QFont(QStringLiteral("Courier"))));
    EXPECT_EQ(window.view.m_rectMargin, QMargins(720, 720, 720, 720));
    EXPECT_EQ(window.control().GetLimitText(), 5120000);
}

TEST(TextStyle, InstallingTheFaceSubstitutionsAgainAddsNothing)
{
    const QStringList fixedsys = QFont::substitutes(QStringLiteral("Fixedsys"));
    const QStringList courier = QFont::substitutes(QStringLiteral("Courier"));
    // Two empty lists would also compare equal below, so the mapping must be shown to exist first.
    // A second installation that appended its faces again would make the lists longer.
    EXPECT_FALSE(fixedsys.isEmpty());
    EXPECT_FALSE(courier.isEmpty());
    TextStyleCommands::InstallFaceSubstitutions();
    EXPECT_EQ(QFont::substitutes(QStringLiteral("Fixedsys")), fixedsys);
    EXPECT_EQ(QFont::substitutes(QStringLiteral("Courier")), courier);
}

// A window opened with style 9 must look like a bare control. After that 7 and -1, the first
// numbers above and below the valid 0 to 6, must leave the cyan preset as it was.
TEST(TextStyle, AStyleOutsideTheTableLeavesTheControlsOwnLook)
{
    AppSettings.TextStyle = 9;
    EditorWindow window;
    ByteEditor plain;
    EXPECT_EQ(Shown(window.control()), Shown(plain));
    AppSettings.TextStyle = 5;
    window.view.ApplyTextStyle(5, true);
    const ShownLook cyan = Shown(window.control());
    window.view.ApplyTextStyle(7, true);
    window.view.ApplyTextStyle(-1, true);
    EXPECT_EQ(Shown(window.control()), cyan);
}

TEST(TextStyle, RestylingKeepsSelectionAndCaret)
{
    AppSettings.TextStyle = 1;
    EditorWindow window;
    window.control().SetWindowText("some text\r\nand more\r\n");
    // The anchor at 12 lies after the caret at 3. A restyle that put back only the start and end
    // of the selection would swap them, and the two checks below would catch it.
    window.control().SetSel(12, 3);
    window.view.ApplyTextStyle(4, true);
    EXPECT_EQ(window.control().SendScintilla(QsciScintillaBase::SCI_GETANCHOR), 12);
    EXPECT_EQ(window.control().SendScintilla(QsciScintillaBase::SCI_GETCURRENTPOS), 3);
    // The pale green proves that the restyle took place, so the kept selection is no accident of
    // nothing having happened.
    EXPECT_EQ(Shown(window.control()).text, Rgb(152, 251, 152));
}

// Both windows open in preset 4. The font command switches the shared setting to style 0, but only
// the window that got the command is restyled; the other keeps its look until it is styled again.
TEST(TextStyle, FontInOneWindowMakesOnlyThatWindowCustom)
{
    AppSettings.TextStyle = 4;
    SetFontRecord("Fixedsys", -12, 400, 0);
    AppSettings.fgColour = Rgb(255, 255, 0);
    AppSettings.bgColour = Rgb(0, 0, 128);
    EditorWindow commanding;
    EditorWindow other;
    const ShownLook paleGreen = Shown(other.control());
    WhenModal<QFontDialog>([](QFontDialog* dialog) {
        QFont font(QStringLiteral("DejaVu Sans Mono"));
        font.setPointSize(12);
        font.setBold(true);
        dialog->setCurrentFont(font);
        dialog->accept();
    });
    EXPECT_TRUE(commanding.view.OnCommand(Cmd::Font));
    EXPECT_EQ(AppSettings.TextStyle, 0);
    EXPECT_EQ(AppSettings.Font.faceName, "DejaVu Sans Mono");
    // 12 points times 96 / 72 is 16 pixels, stored as a negative height.
    EXPECT_EQ(AppSettings.Font.height, -16) << "12 points at 96 dpi";
    EXPECT_EQ(AppSettings.Font.weight, 700);
    // The custom style shows 60 hundredths of a point per pixel of height, so a height of 16 reads
    // as 960. The colours come from AppSettings, because style 0 is now in force.
    EXPECT_EQ(Shown(commanding.control()),
        (ShownLook {
            "DejaVu Sans Mono", 12 * 16 * 5, Rgb(255, 255, 0), Rgb(0, 0, 128), true, false }));
    EXPECT_EQ(Shown(other.control()), paleGreen);
}

TEST(TextStyle, ColourCommandsStoreTheColourAndRestyleTheWindow)
{
    struct Case {
        Cmd command;
        // A pointer to member lets one loop check whichever of the two colours the command is
        // meant to change.
        BgrColour AppSettingsRecord::*colour;
    } cases[] = {
        { Cmd::ForegroundColour, &AppSettingsRecord::fgColour },
        { Cmd::BackgroundColour, &AppSettingsRecord::bgColour },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.command);
        AppSettings.TextStyle = 2;
        SetFontRecord("Courier", -12, 400, 0);
        // The colours differ from each other and from the chosen one, so the rule for equal
        // colours does not step in and change the background.
        AppSettings.fgColour = Rgb(10, 10, 10);
        AppSettings.bgColour = Rgb(200, 200, 200);
        EditorWindow window;
        WhenModal<QColorDialog>([](QColorDialog* dialog) {
            dialog->setCurrentColor(QColor(1, 2, 3));
            dialog->accept();
        });
        EXPECT_TRUE(window.view.OnCommand(c.command));
        EXPECT_EQ(AppSettings.*c.colour, static_cast<BgrColour>(Rgb(1, 2, 3)));
        EXPECT_EQ(AppSettings.TextStyle, 0);
        const ShownLook shown = Shown(window.control());
        EXPECT_EQ(shown.text, static_cast<long>(AppSettings.fgColour));
        EXPECT_EQ(shown.background, static_cast<long>(AppSettings.bgColour));
        // The size comes from the stored height of -12: 12 times 60 is 720. A colour command thus
        // turns the whole custom look on, font included.
        EXPECT_EQ(shown.hundredthsOfPoint, 720);
    }
}

TEST(TextStyle, CancelInAnyDialogChangesNothing)
{
    const Cmd commands[]
        = { Cmd::SelectTextStyle, Cmd::Font, Cmd::ForegroundColour, Cmd::BackgroundColour };
    for (Cmd command : commands) {
        SCOPED_TRACE(command);
        AppSettings.TextStyle = 6;
        SetFontRecord("Fixedsys", -12, 400, 0);
        AppSettings.fgColour = 1;
        AppSettings.bgColour = 2;
        EditorWindow window;
        const ShownLook before = Shown(window.control());
        // Waiting for a plain QDialog fits all four commands, whichever dialog class they open.
        WhenModal<QDialog>([](QDialog* dialog) { dialog->reject(); });
        // The command counts as handled even when the user cancels, so the result says nothing
        // about a change; the settings and the look are compared for that.
        EXPECT_TRUE(window.view.OnCommand(command));
        EXPECT_EQ(AppSettings.TextStyle, 6);
        EXPECT_EQ(AppSettings.Font.height, -12);
        EXPECT_EQ(AppSettings.fgColour, 1u);
        EXPECT_EQ(AppSettings.bgColour, 2u);
        EXPECT_EQ(Shown(window.control()), before);
    }
}

TEST(TextStyle, SelectTextStyleOpensOnTheCurrentStyleAndRestylesOnOk)
{
    AppSettings.TextStyle = 2;
    EditorWindow window;
    std::string checked;
    // The button found checked must be noted before the click moves the mark. The lambda runs
    // inside OnCommand, while the captured local is still alive.
    WhenModal<TextStyleDialog>([&checked](TextStyleDialog* dialog) {
        auto* group = dialog->findChild<QButtonGroup*>();
        checked
            = group->checkedButton() ? group->checkedButton()->objectName().toStdString() : "none";
        dialog->findChild<QRadioButton*>(QStringLiteral("cyanOnBlackRadio"))->click();
        dialog->findChild<QPushButton*>(QStringLiteral("okButton"))->click();
    });
    EXPECT_TRUE(window.view.OnCommand(Cmd::SelectTextStyle));
    // Style 2 is the button with id 2 in the group, and clicking the one with id 5 makes the
    // stored style 5.
    EXPECT_EQ(checked, "blackOnGreyFixedRadio");
    EXPECT_EQ(AppSettings.TextStyle, 5);
    EXPECT_EQ(Shown(window.control()).text, Rgb(0, 255, 255));
}

TEST(TextStyle, TheArrowKeysChooseAStyleAndEnterTakesIt)
{
    struct Case {
        int current;
        Qt::Key key;
        int chosen;
    } cases[] = {
        { 3, Qt::Key_Down, 4 },
        { 3, Qt::Key_Up, 2 },
        { 0, Qt::Key_Down, 1 },
        { 6, Qt::Key_Up, 5 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.current);
        TextStyleDialog dialog;
        // The style is set before the dialog is shown so that it opens with that button chosen and
        // the arrow key starts from there.
        dialog.m_nStyle = c.current;
        dialog.show();
        dialog.activateWindow();
        // Key events go to the focus widget, which exists only once the window is active. It is
        // looked up again for Return, since the arrow key may have moved the focus to another
        // button.
        ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
        ASSERT_NE(QApplication::focusWidget(), nullptr);
        QTest::keyClick(QApplication::focusWidget(), c.key);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        EXPECT_EQ(dialog.result(), QDialog::Accepted);
        EXPECT_EQ(dialog.m_nStyle, c.chosen);
    }
}

TEST(TextStyle, AStyleOutsideTheTableOpensWithNoneSelectedAndOkStoresMinusOne)
{
    AppSettings.TextStyle = 42;
    EditorWindow window;
    const ShownLook before = Shown(window.control());
    // Starts as true so that the test fails if the lambda never runs.
    bool anyChecked = true;
    WhenModal<TextStyleDialog>([&anyChecked](TextStyleDialog* dialog) {
        anyChecked = dialog->findChild<QButtonGroup*>()->checkedButton() != nullptr;
        dialog->findChild<QPushButton*>(QStringLiteral("okButton"))->click();
    });
    EXPECT_TRUE(window.view.OnCommand(Cmd::SelectTextStyle));
    EXPECT_FALSE(anyChecked);
    // With no button chosen, OK replaces the unknown 42 by -1, which is also outside the table, so
    // the window keeps its look.
    EXPECT_EQ(AppSettings.TextStyle, -1);
    EXPECT_EQ(Shown(window.control()), before) << "style -1 restyles nothing";
}

// Calling the operation directly, with no window behind it, stores the colour and leaves style 3.
// Setting the style to 0 belongs to the window's handling of the command, as the colour command
// test shows.
TEST(TextStyle, TheFramesOperationsStoreTheChoiceButKeepTheStyleNumber)
{
    AppSettings.TextStyle = 3;
    AppSettings.fgColour = 0;
    WhenModal<QColorDialog>([](QColorDialog* dialog) {
        dialog->setCurrentColor(QColor(9, 8, 7));
        dialog->accept();
    });
    EXPECT_TRUE(TextStyleCommands::OnForegroundColour(nullptr));
    EXPECT_EQ(AppSettings.fgColour, static_cast<BgrColour>(Rgb(9, 8, 7)));
    EXPECT_EQ(AppSettings.TextStyle, 3);
}

TEST(TextStyle, EachOperationTellsWhetherTheUserPressedOk)
{
    const struct {
        const char* name;
        bool (*operation)(QWidget*);
    } operations[] = {
        { "Select Text Style", &TextStyleCommands::OnSelectTextStyle },
        { "Font", &TextStyleCommands::OnFont },
        { "Foreground Colour", &TextStyleCommands::OnForegroundColour },
        { "Background Colour", &TextStyleCommands::OnBackgroundColour },
    };
    for (const auto& op : operations) {
        for (const bool ok : { true, false }) {
            SCOPED_TRACE(std::string(op.name) + (ok ? " OK" : " Cancel"));
            // Each of the eight rounds starts from default settings, so what an accepted dialog
            // stored cannot reach the next one.
            AppSettings = AppSettingsRecord {};
            WhenModal<QDialog>([ok](QDialog* dialog) { ok ? dialog->accept() : dialog->reject(); });
            EXPECT_EQ(op.operation(nullptr), ok);
        }
    }
}

TEST(TextStyle, StyleDialogHasItsCaptionLabelsAndOneGroupOfSevenButtons)
{
    TextStyleDialog dialog;
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Set Text Style"));
    EXPECT_EQ(dialog.objectName(), QStringLiteral("textStyleDialog"));
    // Until a caller sets it, the dialog holds -1, the value for no style chosen.
    EXPECT_EQ(dialog.m_nStyle, -1);
    QStringList labels;
    // Labels without text, such as one that only holds a picture, are left out of the comparison.
    for (QLabel* label : dialog.findChildren<QLabel*>())
        if (!label->text().isEmpty())
            labels << label->text();
    EXPECT_EQ(labels, (QStringList { "User Defined Style:", "Predefined Styles (default size):" }));
    struct Case {
        const char* name;
        const char* text;
    } cases[] = {
        { "customRadio", "Custom." },
        { "blackOnGreyCourierRadio", "Black on Grey Courier (ala. VC++)." },
        { "blackOnGreyFixedRadio", "Black on Grey Fixed (Notepad)." },
        { "greenOnBlackRadio", "Green on Black Fixed (MVS)." },
        { "paleGreenOnBlackRadio", "Pale Green on Black Fixed." },
        { "cyanOnBlackRadio", "Cyan on Black Fixed." },
        { "pinkOnBlackRadio", "Pink on Black Fixed." },
    };
    auto* group = dialog.findChild<QButtonGroup*>();
    ASSERT_NE(group, nullptr);
    EXPECT_TRUE(group->exclusive());
    ASSERT_EQ(group->buttons().size(), 7);
    for (int position = 0; position < 7; ++position) {
        SCOPED_TRACE(position);
        // The group looks a button up by its id, not by its place in the list. The ids have to
        // equal the style numbers, because the id of the checked button is what links a choice to
        // its style.
        QAbstractButton* button = group->button(position);
        ASSERT_NE(button, nullptr);
        EXPECT_EQ(button->objectName().toStdString(), cases[position].name);
        EXPECT_EQ(button->text().toStdString(), cases[position].text);
        EXPECT_FALSE(button->accessibleName().isEmpty());
    }
    EXPECT_NE(dialog.findChild<QPushButton*>(QStringLiteral("okButton")), nullptr);
    EXPECT_NE(dialog.findChild<QPushButton*>(QStringLiteral("cancelButton")), nullptr);
    EXPECT_FALSE(dialog.windowIcon().isNull());
}

// Points are the pixel height times 72 / 96, so 12, 16 and 13 give 9, 12 and 9.75. The last needs
// a fractional size: cut down to 9 points, it would come back as -12 instead of -13. The way back
// must restore face, height, weight and italic exactly.
TEST(TextStyle, FontRecordMapsToQtFontsAndBack)
{
    struct Case {
        const char* face;
        int height;
        int weight;
        int italic;
        double points;
        int qtWeight;
    } cases[] = {
        { "Fixedsys", -12, 400, 0, 9.0, QFont::Normal },
        { "Courier", -16, 700, 1, 12.0, QFont::Bold },
        { "DejaVu Sans Mono", -13, 400, 0, 9.75, QFont::Normal },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.face);
        FontRecord record;
        record.faceName = c.face;
        record.height = c.height;
        record.weight = c.weight;
        record.italic = static_cast<std::uint8_t>(c.italic);
        const QFont font = TextStyleCommands::FontFromRecord(record);
        EXPECT_EQ(font.family().toStdString(), c.face);
        EXPECT_DOUBLE_EQ(font.pointSizeF(), c.points);
        EXPECT_EQ(font.weight(), c.qtWeight);
        EXPECT_EQ(font.italic(), c.italic != 0);
        const FontRecord back = TextStyleCommands::RecordFromFont(font);
        EXPECT_EQ(back.faceName, c.face);
        EXPECT_EQ(back.height, c.height);
        EXPECT_EQ(back.weight, c.weight);
        EXPECT_EQ(back.italic, c.italic);
        EXPECT_FALSE(back.underline);
        EXPECT_FALSE(back.strikeOut);
    }
}
