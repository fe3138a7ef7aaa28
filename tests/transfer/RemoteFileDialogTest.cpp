/*
 * Drives the remote file prompt as a user would and checks what it leaves behind. Each test fills
 * the global AppSettings and a RemoteFileSpec, hands WhenModal a function that works the controls,
 * then calls PromptForRemoteFile, which returns once that function has closed the dialog. The
 * results are read from the spec, which belongs to one window, and from AppSettings, which holds
 * the shared login and the histories. The handler must be set up before the prompt is called, and
 * it must close the dialog, or the call would not return.
 */
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTextEdit>
#include <functional>
#include <gtest/gtest.h>

#include "settings/AppSettings.h"
#include "tests/support/EditorTestSupport.h"
#include "tests/support/ModalDialog.h"
#include "transfer/PromptForRemoteFile.h"
#include "transfer/RemoteFileHelpDialog.h"
#include "ui/StatusSink.h"

namespace {
// Looks through all descendants by object name and type. A missing control is recorded as a
// failure that names it, and null is returned.
template <class T> T* Control(QWidget* dialog, const char* name)
{
    T* control = dialog->findChild<T*>(QString::fromLatin1(name));
    if (!control)
        ADD_FAILURE() << "no control " << name;
    return control;
}

QComboBox* Box(QWidget* dialog, const char* name)
{
    return Control<QComboBox>(dialog, name);
}
QLineEdit* Edit(QWidget* dialog, const char* name)
{
    return Control<QLineEdit>(dialog, name);
}
// The click runs its slots before it returns, so a test can check their effect on the next line.
void Click(QWidget* dialog, const char* name)
{
    Control<QPushButton>(dialog, name)->click();
}

// One byte for each character, so that expected values can be written as byte strings. The length
// is passed along, which keeps a zero byte from ending the text.
std::string Bytes(const QString& text)
{
    const QByteArray bytes = text.toLatin1();
    return std::string(bytes.constData(), static_cast<std::size_t>(bytes.size()));
}

QString Latin1(const std::string& bytes)
{
    return QString::fromLatin1(bytes.data(), static_cast<qsizetype>(bytes.size()));
}

// Replaces whatever the field shows by typing, as the user would.
void Type(QLineEdit* edit, const std::string& text)
{
    // Deleting first matters for an empty text: with no key typed to replace the selection, the
    // old value would stay.
    edit->selectAll();
    QTest::keyClick(edit, Qt::Key_Delete);
    // Key names exist for ASCII only: other Latin-1 characters arrive as the text of a key.
    for (const QChar ch : Latin1(text)) {
        // For example "pa ss" goes through as plain keys, while the byte A7 after it is sent as
        // the text of an unknown key.
        if (ch.unicode() < 0x80)
            QTest::keyClick(edit, static_cast<char>(ch.unicode()));
        else
            QTest::sendKeyEvent(QTest::Click, edit, Qt::Key_unknown, QString(ch), Qt::NoModifier);
    }
}

// Types into the line edit inside the box, so the text is entered by hand and no list entry is
// picked.
void TypeInBox(QWidget* dialog, const char* name, const std::string& text)
{
    Type(Box(dialog, name)->lineEdit(), text);
}

std::string Shown(QComboBox* box)
{
    return Bytes(box->currentText());
}

// Gives the entries in the order the box shows them, which differs from the order of the history.
std::vector<std::string> Items(QComboBox* box)
{
    std::vector<std::string> items;
    for (int i = 0; i < box->count(); ++i)
        items.push_back(Bytes(box->itemText(i)));
    return items;
}

const HistoryList seededMachines = { "localhost", "ftp.example.com" };
const HistoryList seededTemplates
    = { "'hlq.project.include(#)'", "'hlq.project.source(#)'", "#.h", "#.c" };

// The settings are global, so SetUp has to put back every value a test may have changed. Tests
// that loop over cases call it again themselves for the same reason.
class RemoteFileDialogTest : public ::testing::Test {
protected:
    // What an empty settings store gives at start-up.
    void SetUp() override
    {
        // Starts from a default record, which also leaves the user, the password and the file name
        // history empty; several tests count on that.
        AppSettings = AppSettingsRecord {};
        AppSettings.Machine = "localhost";
        AppSettings.Template = "#";
        AppSettings.MachineHistory = seededMachines;
        AppSettings.TemplateHistory = seededTemplates;
        // With this on, the prompt replaces the window's own machine, user and password by the
        // shared ones before it opens, and OK writes the accepted values back.
        AppSettings.GlobalUserPass = 1;
    }

    // A window's values as its view takes them at creation.
    static RemoteFileSpec NewWindowSpec()
    {
        // Filled by position: file name, machine, user, password, template. The specs written out
        // in the tests below follow the same order.
        return RemoteFileSpec { "", AppSettings.Machine, AppSettings.User, AppSettings.Password,
            AppSettings.Template };
    }
};
} // namespace

TEST_F(RemoteFileDialogTest, FirstPromptOffersTheSeedsAndRecordsTheLoneHashTemplate)
{
    RemoteFileSpec remote = NewWindowSpec();
    // The hex escape ends at the second M, which is no hex digit. The byte C9 checks that Latin-1
    // text passes through the dialog unchanged.
    remote.FileName = "'USER.SRCE(M\xC9MBER)'";
    WhenModal([](QWidget* dialog) {
        EXPECT_EQ(dialog->objectName(), "remoteFileSpecDialog");
        EXPECT_EQ(dialog->windowTitle(), "Remote File Specification");
        EXPECT_EQ(Shown(Box(dialog, "machineBox")), "localhost");
        EXPECT_EQ(Items(Box(dialog, "machineBox")),
            (std::vector<std::string> { "ftp.example.com", "localhost" }));
        EXPECT_EQ(Shown(Box(dialog, "fileNameBox")), "'USER.SRCE(M\xC9MBER)'");
        EXPECT_EQ(Shown(Box(dialog, "templateBox")), "#");
        // Sorted ignoring case, "#" added to the box's list only.
        EXPECT_EQ(Items(Box(dialog, "templateBox")),
            (std::vector<std::string> {
                "#", "#.c", "#.h", "'hlq.project.include(#)'", "'hlq.project.source(#)'" }));
        // Showing "#" in the box must not touch the stored history; it is recorded only by OK, as
        // checked after the prompt.
        EXPECT_EQ(AppSettings.TemplateHistory, seededTemplates);
        EXPECT_EQ(Edit(dialog, "passwordEdit")->echoMode(), QLineEdit::Password);
        EXPECT_EQ(Control<QTextEdit>(dialog, "directionLabel")->toPlainText(), "RECEIVE\nFILE");
        EXPECT_EQ(dialog->focusWidget(), Box(dialog, "machineBox"));
        Click(dialog, "okButton");
    });
    ASSERT_EQ(PromptForRemoteFile(remote, TransferDirection::Receive, AppSettings, NoStatusSink()),
        RemoteFileAnswer::Accepted);

    EXPECT_EQ(remote.FileName, "'USER.SRCE(M\xC9MBER)'");
    EXPECT_EQ(remote.Machine, "localhost");
    EXPECT_EQ(remote.Template, "#");
    // OK puts the new template in front of the four seeds, making five entries.
    EXPECT_EQ(AppSettings.TemplateHistory.front(), "#");
    EXPECT_EQ(AppSettings.TemplateHistory.size(), seededTemplates.size() + 1);
    // The accepted localhost is already an entry, so the list neither grows nor changes its order.
    EXPECT_EQ(AppSettings.MachineHistory, seededMachines);
    EXPECT_EQ(AppSettings.FileNameHistory, HistoryList { "'USER.SRCE(M\xC9MBER)'" });
}

TEST_F(RemoteFileDialogTest, ControlsFollowTheTabOrderAndTheLabelTakesNoFocus)
{
    RemoteFileSpec remote = NewWindowSpec();
    WhenModal([](QWidget* dialog) {
        const QStringList expected = { "machineBox", "userIdEdit", "passwordEdit", "fileNameBox",
            "templateBox", "okButton", "helpButton", "cancelButton" };
        QStringList order;
        // The focus chain is a ring through every widget of the window, inner ones such as line
        // edits included. The walk keeps only the expected names, each at its first appearance,
        // and ends on coming back to the machine box.
        QWidget* widget = Box(dialog, "machineBox");
        do {
            if (expected.contains(widget->objectName()) && !order.contains(widget->objectName()))
                order << widget->objectName();
            widget = widget->nextInFocusChain();
        } while (widget != Box(dialog, "machineBox"));
        EXPECT_EQ(order, expected);
        EXPECT_EQ(Control<QTextEdit>(dialog, "directionLabel")->focusPolicy(), Qt::NoFocus);
        // A push button in a QDialog is auto-default unless told otherwise, and Enter would then
        // press it. The test on Enter below depends on this being off.
        for (QPushButton* button : dialog->findChildren<QPushButton*>()) {
            SCOPED_TRACE(Bytes(button->text()));
            EXPECT_FALSE(button->autoDefault());
            EXPECT_FALSE(button->isDefault());
        }
        Click(dialog, "cancelButton");
    });
    EXPECT_EQ(PromptForRemoteFile(remote, TransferDirection::Send, AppSettings, NoStatusSink()),
        RemoteFileAnswer::Cancelled);
}

TEST_F(RemoteFileDialogTest, DirectionLabelNamesTheTransfer)
{
    struct Case {
        TransferDirection direction;
        QString label;
    } cases[] = { { TransferDirection::Receive, "RECEIVE\nFILE" },
        { TransferDirection::Send, "SEND\nFILE" } };
    for (const Case& c : cases) {
        SCOPED_TRACE(Bytes(c.label));
        RemoteFileSpec remote = NewWindowSpec();
        // Filled by the handler while the prompt is waiting and compared afterwards; the reference
        // stays valid because the prompt returns before this variable goes out of scope.
        QString shown;
        WhenModal([&shown](QWidget* dialog) {
            shown = Control<QTextEdit>(dialog, "directionLabel")->toPlainText();
            Click(dialog, "cancelButton");
        });
        EXPECT_EQ(PromptForRemoteFile(remote, c.direction, AppSettings, NoStatusSink()),
            RemoteFileAnswer::Cancelled);
        EXPECT_EQ(shown, c.label);
    }
}

// New means that no entry is equal byte for byte. LOCALHOST therefore goes in front of localhost
// and both stay, and "local" is recorded as typed, not completed to localhost. An empty name is
// recorded too.
TEST_F(RemoteFileDialogTest, TypedMachineEntersTheHistoryOnlyWhenNew)
{
    struct Case {
        const char* why;
        std::string typed;
        HistoryList history;
    } cases[] = {
        { "equal to an entry", "ftp.example.com", seededMachines },
        { "differing only in case", "LOCALHOST", { "LOCALHOST", "localhost", "ftp.example.com" } },
        { "new, with an 8-bit byte", "h\xF6st.example.net",
            { "h\xF6st.example.net", "localhost", "ftp.example.com" } },
        { "a prefix of an entry", "local", { "local", "localhost", "ftp.example.com" } },
        { "empty", "", { "", "localhost", "ftp.example.com" } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        // The case before may have added a machine, so the histories and the shared values are set
        // back first.
        SetUp();
        RemoteFileSpec remote = NewWindowSpec();
        WhenModal([&c](QWidget* dialog) {
            TypeInBox(dialog, "machineBox", c.typed);
            Click(dialog, "okButton");
        });
        ASSERT_EQ(
            PromptForRemoteFile(remote, TransferDirection::Receive, AppSettings, NoStatusSink()),
            RemoteFileAnswer::Accepted);
        EXPECT_EQ(remote.Machine, c.typed);
        // The shared machine follows the accepted one because the shared login is on.
        EXPECT_EQ(AppSettings.Machine, c.typed);
        EXPECT_EQ(AppSettings.MachineHistory, c.history);
    }
}

TEST_F(RemoteFileDialogTest, EntryDifferingOnlyInCaseIsSelectedAndItsTextTaken)
{
    AppSettings.Machine = "mvs.example.com";
    // The history holds the name in capitals and the setting in small letters, so opening the
    // dialog has to match them without regard to case.
    AppSettings.MachineHistory.push_front("MVS.EXAMPLE.COM");
    // Copied after the entry was added, to show later that OK leaves the list as it was.
    const HistoryList machines = AppSettings.MachineHistory;
    RemoteFileSpec remote = NewWindowSpec();
    WhenModal([](QWidget* dialog) {
        QComboBox* box = Box(dialog, "machineBox");
        EXPECT_EQ(Shown(box), "MVS.EXAMPLE.COM");
        // The two seeds and the entry added above; a fourth item would mean that the small-letter
        // spelling had been added beside it.
        EXPECT_EQ(box->count(), 3);
        Click(dialog, "okButton");
    });
    ASSERT_EQ(PromptForRemoteFile(remote, TransferDirection::Receive, AppSettings, NoStatusSink()),
        RemoteFileAnswer::Accepted);
    // The spelling of the entry wins over the one in the settings. This holds for the value the
    // dialog opens with; a machine typed by hand keeps its own spelling, as the test before shows.
    EXPECT_EQ(remote.Machine, "MVS.EXAMPLE.COM");
    EXPECT_EQ(AppSettings.MachineHistory, machines);
}

TEST_F(RemoteFileDialogTest, TemplateExpandsTheNameAndBothNamesEnterTheHistory)
{
    AppSettings.FileNameHistory = { "older" };
    RemoteFileSpec remote = NewWindowSpec();
    // Already in the history, so it must not be entered a second time.
    remote.FileName = "older";
    WhenModal([](QWidget* dialog) {
        TypeInBox(dialog, "fileNameBox", "MYFILE");
        TypeInBox(dialog, "templateBox", "'FullQual.OtherPDS(#)'");
        Type(Edit(dialog, "userIdEdit"), "ibmuser");
        Type(Edit(dialog, "passwordEdit"), "pa ss\xA7");
        Click(dialog, "okButton");
    });
    ASSERT_EQ(PromptForRemoteFile(remote, TransferDirection::Send, AppSettings, NoStatusSink()),
        RemoteFileAnswer::Accepted);

    // The # in the template is replaced by the typed name: MYFILE in 'FullQual.OtherPDS(#)' gives
    // 'FullQual.OtherPDS(MYFILE)'.
    EXPECT_EQ(remote.FileName, "'FullQual.OtherPDS(MYFILE)'");
    EXPECT_EQ(remote.Template, "'FullQual.OtherPDS(#)'");
    EXPECT_EQ(remote.User, "ibmuser");
    EXPECT_EQ(remote.Password, "pa ss\xA7");
    // The expanded name stands in front of the typed one, and the older entry moves to third
    // place.
    EXPECT_EQ(AppSettings.FileNameHistory,
        (HistoryList { "'FullQual.OtherPDS(MYFILE)'", "MYFILE", "older" }));
    EXPECT_EQ(AppSettings.TemplateHistory.front(), "'FullQual.OtherPDS(#)'");
    // One user ID and password for all windows: the accepted values are the shared ones now.
    EXPECT_EQ(AppSettings.Machine, "localhost");
    EXPECT_EQ(AppSettings.User, "ibmuser");
    EXPECT_EQ(AppSettings.Password, "pa ss\xA7");
    EXPECT_EQ(AppSettings.Template, "'FullQual.OtherPDS(#)'");
    // The password is a login secret, never a history entry.
    for (const HistoryList* history :
        { &AppSettings.MachineHistory, &AppSettings.FileNameHistory, &AppSettings.TemplateHistory })
        for (const std::string& entry : *history)
            EXPECT_EQ(entry.find("pa ss"), std::string::npos);
}

TEST_F(RemoteFileDialogTest, CancelKeepsOnlyTheSharedLoginTakenBeforeTheDialog)
{
    struct Case {
        const char* how;
        // The three ways out must all count as Cancelled and leave the same state.
        std::function<void(QWidget*)> close;
    } cases[] = {
        { "Cancel button", [](QWidget* dialog) { Click(dialog, "cancelButton"); } },
        { "Escape key",
            [](QWidget* dialog) { QTest::keyClick(Box(dialog, "fileNameBox"), Qt::Key_Escape); } },
        { "window closed", [](QWidget* dialog) { dialog->close(); } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.how);
        SetUp();
        // Shared values that differ from the window's own below, so that each result shows where
        // it came from.
        AppSettings.Machine = "shared.example.com";
        AppSettings.User = "alice";
        AppSettings.Password = "s3cret";
        RemoteFileSpec remote { "USER.SRCE(A)", "own.example.com", "bob", "pw", "#.c" };
        std::string shownUser;
        WhenModal([&c, &shownUser](QWidget* dialog) {
            shownUser = Bytes(Edit(dialog, "userIdEdit")->text());
            TypeInBox(dialog, "machineBox", "typed.example.com");
            TypeInBox(dialog, "fileNameBox", "TYPED");
            // Typed only to be dropped: carol may appear neither in the window's values nor in the
            // shared ones.
            Type(Edit(dialog, "userIdEdit"), "carol");
            c.close(dialog);
        });
        EXPECT_EQ(
            PromptForRemoteFile(remote, TransferDirection::Receive, AppSettings, NoStatusSink()),
            RemoteFileAnswer::Cancelled);

        // The dialog already opens with alice, not the window's bob: the shared login is taken
        // over before anything is shown.
        EXPECT_EQ(shownUser, "alice");
        // Cancel does not bring back own.example.com, bob and pw. What was taken over before the
        // dialog opened stays, and only what was typed is lost.
        EXPECT_EQ(remote.Machine, "shared.example.com");
        EXPECT_EQ(remote.User, "alice");
        EXPECT_EQ(remote.Password, "s3cret");
        EXPECT_EQ(remote.FileName, "USER.SRCE(A)");
        // The template is not part of the takeover: the window keeps its "#.c" although the shared
        // one is "#".
        EXPECT_EQ(remote.Template, "#.c");
        EXPECT_EQ(AppSettings.Machine, "shared.example.com");
        EXPECT_EQ(AppSettings.User, "alice");
        EXPECT_EQ(AppSettings.Template, "#");
        EXPECT_EQ(AppSettings.MachineHistory, seededMachines);
        EXPECT_TRUE(AppSettings.FileNameHistory.empty());
        EXPECT_EQ(AppSettings.TemplateHistory, seededTemplates);
    }
}

TEST_F(RemoteFileDialogTest, OkWithoutSharedLoginKeepsTheSharedValuesButGrowsHistories)
{
    // With sharing off, the dialog opens with the window's own values, and the accepted ones go
    // back to that window alone.
    AppSettings.GlobalUserPass = 0;
    AppSettings.User = "alice";
    AppSettings.Password = "s3cret";
    RemoteFileSpec remote { "prog", "own.example.com", "bob", "pw", "#" };
    WhenModal([](QWidget* dialog) {
        EXPECT_EQ(Shown(Box(dialog, "machineBox")), "own.example.com");
        EXPECT_EQ(Edit(dialog, "userIdEdit")->text(), "bob");
        EXPECT_EQ(Edit(dialog, "passwordEdit")->text(), "pw");
        QComboBox* templates = Box(dialog, "templateBox");
        // Picks the entry from the list instead of typing it, the other way a template can be
        // chosen.
        templates->setCurrentIndex(templates->findText("#.c"));
        Type(Edit(dialog, "passwordEdit"), "new pw");
        Click(dialog, "okButton");
    });
    ASSERT_EQ(PromptForRemoteFile(remote, TransferDirection::Send, AppSettings, NoStatusSink()),
        RemoteFileAnswer::Accepted);

    EXPECT_EQ(remote.Machine, "own.example.com");
    EXPECT_EQ(remote.User, "bob");
    EXPECT_EQ(remote.Password, "new pw");
    // The window's name prog, expanded by the chosen "#.c".
    EXPECT_EQ(remote.FileName, "prog.c");
    EXPECT_EQ(remote.Template, "#.c");
    // The accepted machine and password differ from the shared ones, so any writing back would
    // show here.
    EXPECT_EQ(AppSettings.Machine, "localhost");
    EXPECT_EQ(AppSettings.User, "alice");
    EXPECT_EQ(AppSettings.Password, "s3cret");
    EXPECT_EQ(AppSettings.Template, "#");
    // The histories serve all windows and grow even when the login is not shared; the window's
    // machine is new to the list and goes to the front.
    EXPECT_EQ(AppSettings.MachineHistory,
        (HistoryList { "own.example.com", "localhost", "ftp.example.com" }));
    // Both names are entered, the expanded one first, as with the shared login.
    EXPECT_EQ(AppSettings.FileNameHistory, (HistoryList { "prog.c", "prog" }));
    // An entry picked from the list is not moved to the front; "#.c" stays last.
    EXPECT_EQ(AppSettings.TemplateHistory, seededTemplates);
}

TEST_F(RemoteFileDialogTest, EnterInAnyControlLeavesTheDialogOpenAndTheTextAsTyped)
{
    RemoteFileSpec remote = NewWindowSpec();
    WhenModal([](QWidget* dialog) {
        // Differs from the entry localhost only in case. If Enter made the box look the text up in
        // its list, it could be replaced by the entry's spelling.
        TypeInBox(dialog, "machineBox", "LOCALHOST");
        TypeInBox(dialog, "fileNameBox", "ftp.example.com");
        // Counts every end of the dialog, so a close would be noticed whatever its result.
        QSignalSpy finished(static_cast<QDialog*>(dialog), &QDialog::finished);
        // The machine box appears twice, as its line edit and as the box itself, since a key may
        // arrive at either. The dialog comes last, for a key that no control takes.
        const std::vector<QWidget*> controls = { Box(dialog, "machineBox")->lineEdit(),
            Box(dialog, "machineBox"), Edit(dialog, "userIdEdit"), Edit(dialog, "passwordEdit"),
            Box(dialog, "fileNameBox")->lineEdit(), Box(dialog, "templateBox")->lineEdit(),
            Control<QWidget>(dialog, "okButton"), Control<QWidget>(dialog, "helpButton"),
            Control<QWidget>(dialog, "cancelButton"), dialog };
        for (QWidget* control : controls) {
            SCOPED_TRACE(Bytes(control->objectName()));
            // Return and the Enter of the keypad are different keys to Qt, so each is tried.
            QTest::keyClick(control, Qt::Key_Return);
            QTest::keyClick(control, Qt::Key_Enter, Qt::KeypadModifier);
            EXPECT_TRUE(dialog->isVisible());
            EXPECT_EQ(QApplication::activeModalWidget(), dialog);
        }
        EXPECT_EQ(finished.count(), 0);
        EXPECT_EQ(Shown(Box(dialog, "machineBox")), "LOCALHOST");
        Click(dialog, "okButton");
    });
    ASSERT_EQ(PromptForRemoteFile(remote, TransferDirection::Receive, AppSettings, NoStatusSink()),
        RemoteFileAnswer::Accepted);
    // After all those keys OK still takes the text as it was typed.
    EXPECT_EQ(remote.Machine, "LOCALHOST");
    EXPECT_EQ(remote.FileName, "ftp.example.com");
}

TEST_F(RemoteFileDialogTest, HelpButtonShowsTheHelpTextAndChangesNothing)
{
    const std::vector<std::string> lines = {
        "Machine:",
        "  DNS Name (ftp.example.com) or IP address (192.0.2.10) of",
        "  Remote Machine.",
        "",
        "User ID and Password:",
        "  Your Login Name and Password for the Remote machine.",
        "",
        "File Name:",
        "  Enter name (and optional Path) of File on Remote Machine.",
        "  (The Template Box may be used to modify the Path.)",
        "",
        "Template:",
        "  Expand the File Name Using Template.",
        "",
        "  eg:  /FullPath/#   or  'FullQual.OtherPDS(#)' ",
        "       The # will be replaced by the text from the",
        "       File Name Edit Box.",
        "",
        "Notes:",
        "  If a Full Path is specified in the File Name Box the",
        "  Template Box should be left Blank or as a single #.",
        "",
        "  For MVS machines 'normal' conventions apply.",
        "  ie. Defaults to your HQual unless enclosed in 'quotes'",
        "",
        "    eg:    MYQUAL.MYPDS(MYFILE)",
        "    or:  ' FULLQUAL.OTHERPDS(FILE) '",
    };
    // Guards the expected text itself against a line lost or joined when the list is edited.
    ASSERT_EQ(lines.size(), 27u);
    std::string withLineEnds;
    // Every line gets a CR LF, the last one too, so the text ends with a line end.
    for (const std::string& line : lines)
        withLineEnds += line + "\r\n";
    EXPECT_EQ(RemoteFileHelpDialog::HelpText(), withLineEnds);

    RemoteFileSpec remote = NewWindowSpec();
    std::vector<std::string> shown;
    bool helpClosed = false;
    WhenModal([&](QWidget* dialog) {
        // Prepared before the help button is clicked, because the help opens during that click.
        // The outer dialog is still open at that point and is passed along.
        WhenModal(
            [&](QWidget* help) {
                EXPECT_EQ(help->objectName(), "remoteFileHelpDialog");
                EXPECT_TRUE(help->windowFlags().testFlag(Qt::FramelessWindowHint));
                auto* edit = Control<QPlainTextEdit>(help, "helpTextEdit");
                EXPECT_TRUE(edit->isReadOnly());
                // The edit control gives its text back with plain LF. The 27 lines, each with a
                // line end, split into 28 pieces, the last one empty.
                for (const QString& line : edit->toPlainText().split('\n'))
                    shown.push_back(Bytes(line));
                auto* dismiss = help->findChild<QPushButton*>();
                EXPECT_EQ(dismiss->text(), "Dismiss");
                // Unlike the buttons of the prompt, Dismiss is a default button, so Enter may
                // close the help.
                EXPECT_TRUE(dismiss->isDefault());
                dismiss->click();
            },
            dialog);
        Click(dialog, "helpButton");
        helpClosed = true;
        // Closing the help must leave the prompt open; it ends only through the Cancel that
        // follows.
        EXPECT_TRUE(dialog->isVisible());
        Click(dialog, "cancelButton");
    });
    EXPECT_EQ(PromptForRemoteFile(remote, TransferDirection::Receive, AppSettings, NoStatusSink()),
        RemoteFileAnswer::Cancelled);

    EXPECT_TRUE(helpClosed);
    std::vector<std::string> expected = lines;
    expected.push_back(""); // after the last line end
    EXPECT_EQ(shown, expected);
    EXPECT_EQ(AppSettings.MachineHistory, seededMachines);
    EXPECT_EQ(AppSettings.TemplateHistory, seededTemplates);
}

TEST_F(RemoteFileDialogTest, ACharacterBeyondLatin1IsRefusedNamingItsFieldAndTheDialogStays)
{
    struct Case {
        // The object name finds the control, while the message calls the field by the name the
        // user reads. Positions count from 1: in 'USER.SRCE(M with the euro sign after it, the
        // quote is character 1, M is 12 and the euro sign 13.
        const char* name;
        bool box;
        QString typed;
        std::string message;
    } cases[] = {
        { "machineBox", true, QStringLiteral("h\u20ACst"),
            "Machine holds the character U+20AC at character 2, which is beyond Latin-1 and "
            "cannot be sent to the FTP server." },
        { "userIdEdit", false, QStringLiteral("jo\u0101"),
            "User ID holds the character U+0101 at character 3, which is beyond Latin-1 and "
            "cannot be sent to the FTP server." },
        // The password's message gives away nothing of it.
        { "passwordEdit", false, QStringLiteral("pa\u20ACs"),
            "Password holds a character beyond Latin-1, which cannot be sent to the FTP "
            "server." },
        { "fileNameBox", true, QStringLiteral("'USER.SRCE(M\u20AC)'"),
            "File Name holds the character U+20AC at character 13, which is beyond Latin-1 and "
            "cannot be sent to the FTP server." },
        // Counted in characters, not in the halves of a surrogate pair.
        { "templateBox", true, QString::fromUcs4(U"#\U0001F600.c"),
            "Template holds the character U+1F600 at character 2, which is beyond Latin-1 and "
            "cannot be sent to the FTP server." },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        // Sharing is switched off so that the dialog shows joe and secret; with it on, the empty
        // shared login would take their place.
        AppSettings.GlobalUserPass = 0;
        // A new recorder for each case, so that the count of one message at the end covers this
        // case alone.
        MessageRecorder messages;
        RemoteFileSpec remote = NewWindowSpec();
        remote.User = "joe";
        remote.Password = "secret";
        remote.FileName = "prog.c";
        WhenModal([&c, &messages](QWidget* dialog) {
            QLineEdit* field = c.box ? Box(dialog, c.name)->lineEdit() : Edit(dialog, c.name);
            // The valid value the dialog opened with, put back later as the user's mend.
            const QString before = field->text();
            field->selectAll();
            QTest::keyClick(field, Qt::Key_Delete);
            // One key whose text is the whole value, as an input method delivers it.
            QTest::sendKeyEvent(QTest::Click, field, Qt::Key_unknown, c.typed, Qt::NoModifier);
            // Makes sure that the character really reached the field; otherwise a missing refusal
            // could not be told from a key that got lost.
            EXPECT_EQ(field->text(), c.typed);
            QSignalSpy finished(static_cast<QDialog*>(dialog), &QDialog::finished);

            Click(dialog, "okButton");
            EXPECT_EQ(messages.Texts(), std::vector<std::string> { c.message });
            // The refusal must keep the dialog running, not close it and open another.
            EXPECT_EQ(finished.count(), 0);
            EXPECT_TRUE(dialog->isVisible());
            // The field named has the focus, ready for the mend.
            EXPECT_TRUE(
                dialog->focusWidget() == field || dialog->focusWidget() == field->parentWidget());
            // Nothing recorded while the dialog waits for the mend.
            EXPECT_EQ(AppSettings.MachineHistory, seededMachines);
            EXPECT_EQ(AppSettings.TemplateHistory, seededTemplates);
            EXPECT_TRUE(AppSettings.FileNameHistory.empty());

            // What the user mends is then taken as usual.
            field->setText(before);
            // The same button now succeeds without a second message, so the refusal leaves nothing
            // behind that would block a corrected value.
            Click(dialog, "okButton");
        });
        ASSERT_EQ(
            PromptForRemoteFile(remote, TransferDirection::Receive, AppSettings, NoStatusSink()),
            RemoteFileAnswer::Accepted);
        EXPECT_EQ(messages.requests.size(), 1u);
        // All values are the ones from before the bad input, whichever field was tried.
        EXPECT_EQ(remote.Machine, "localhost");
        EXPECT_EQ(remote.User, "joe");
        EXPECT_EQ(remote.Password, "secret");
        EXPECT_EQ(remote.FileName, "prog.c");
        // Only the accepted name is entered. With the template "#" the typed and the expanded name
        // are the same, so there is one entry, not two.
        EXPECT_EQ(AppSettings.FileNameHistory, HistoryList { "prog.c" });
    }
}
