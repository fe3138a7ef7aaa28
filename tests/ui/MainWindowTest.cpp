/*
 * Drives a shown MainWindow through its menus, toolbar, status bar, caption and command route, and
 * checks what a user or a screen reader gets from it. Three RecordingTargets stand on the route:
 * `view` and `document` come in with each window that AddChild opens, `app` is set in SetUp. A
 * test sets what these targets handle or answer, then routes a command, presses a key or calls
 * UpdateCommandUI, and reads back the received ids, the states of the actions or the pane texts.
 * Effects that arrive through the event loop are waited for with ASSERT_EVENTUALLY.
 */
#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMenu>
#include <QMenuBar>
#include <QStatusBar>
#include <QStatusTipEvent>
#include <QTest>
#include <QToolBar>
#include <QToolButton>
#include <QWindow>
#include <functional>
#include <gtest/gtest.h>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "resources/CommandIds.h"
#include "tests/support/AccessibilityEvents.h"
#include "tests/support/CommandPrinting.h"
#include "tests/support/WaitFor.h"
#include "ui/DocumentWindow.h"
#include "ui/MainWindow.h"
#include "ui/RecentFileList.h"

namespace {
// A link of the route that records what reaches it, handles the ids it is given and answers
// state queries from a table.
class RecordingTarget : public CommandTarget {
public:
    // Ids for which OnCommand reports success; OnUpdateCommand falls back on them when `states`
    // has no entry.
    std::set<Cmd> handles;
    // Looked up before `handles`, so a test can grey a command that the target would otherwise
    // carry out.
    std::map<Cmd, CommandState> states;
    // Each id offered here, in order, whether handled or not; it stays empty when the route stops
    // earlier.
    std::vector<Cmd> received;

    bool OnCommand(Cmd id) override
    {
        // Recorded before the answer is worked out, so a refused id still shows that the route
        // came past this link.
        received.push_back(id);
        return handles.count(id) > 0;
    }
    // Answers for what it handles (enabled unless a state is given), as every link does.
    bool OnUpdateCommand(Cmd id, CommandState& state) override
    {
        // An entry counts as an answer even when it says disabled: true means "answered", not
        // "enabled". Returning false instead leaves the question to the next link.
        const auto found = states.find(id);
        if (found != states.end()) {
            state = found->second;
            return true;
        }
        if (handles.count(id) == 0)
            return false;
        state.enabled = true;
        return true;
    }
};

// Latin-1 gives one byte per character, so a text such as "Received OK.\xBA" compares byte for
// byte. Characters outside Latin-1 do not survive the conversion.
std::string Text(const QString& text)
{
    return text.toLatin1().toStdString();
}

// An item as the menu draws it: its text, then the key Qt shows beside it.
QString ShownText(const QAction& action)
{
    // shortcut() gives the primary key alone, so Undo shows Ctrl+Z and not its second key,
    // Alt+Backspace. PortableText keeps the key names independent of platform and language.
    const QKeySequence key = action.shortcut();
    if (key.isEmpty())
        return action.text();
    return action.text() + QLatin1Char('\t') + key.toString(QKeySequence::PortableText);
}

// The menu as lines: "> popup", "item id", "-" for a separator, two blanks per level; hidden
// items left out, greyed ones marked.
void DumpMenu(const QList<QAction*>& actions, int depth, std::vector<std::string>& out)
{
    const std::string indent(static_cast<std::size_t>(depth) * 2, ' ');
    for (QAction* action : actions) {
        // Tested before the kind of item, so a hidden separator leaves no "-" and a hidden popup
        // takes its whole contents with it.
        if (!action->isVisible())
            continue;
        if (action->isSeparator())
            out.push_back(indent + "-");
        else if (action->menu()) {
            out.push_back(indent + "> " + Text(action->text()));
            // The popup's items follow its title one level deeper: "&Define Text Style" stands at
            // depth 1 with two blanks, its "&Font..." at depth 2 with four.
            DumpMenu(action->menu()->actions(), depth + 1, out);
        } else
            out.push_back(indent + Text(ShownText(*action)) + " "
                + std::to_string(action->data().toInt()) + (action->isEnabled() ? "" : " (grey)"));
    }
}

// Reads the menus without emitting aboutToShow. The expected Window menu therefore has no entry
// for the open a.txt; tests that look for window or recent file entries emit the signal first.
std::vector<std::string> DumpMenuBar(MainWindow& frame)
{
    std::vector<std::string> out;
    DumpMenu(frame.menuBar()->actions(), 0, out);
    return out;
}

// What a screen reader hears as an object's name.
std::string AccessibleName(QObject* object)
{
    // Asks through Qt's accessibility layer rather than the widget's accessibleName(), which may
    // be empty while the interface still derives a name, as it does for a label from its text.
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(object);
    return accessible ? Text(accessible->text(QAccessible::Name)) : "<no interface>";
}

class MainWindowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // This list is shared beyond the fixture, so without the reset the files added by one test
        // would turn up in the File menus of another.
        RecentFiles() = RecentFileList();
        frame.show();
        // Geometry, visibility and windowHandle() are of use to the tests once the window is on
        // screen. A fatal failure in SetUp makes GoogleTest skip the test body.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&frame));
        frame.SetApplicationTarget(&app);
    }

    // A document window over a plain widget, with recording view and document links.
    DocumentWindow* AddChild(const std::string& title)
    {
        // All windows of a test share the same two targets, so `received` tells which link got a
        // command but not through which window it came.
        auto* child = new DocumentWindow(new QWidget, &view, &document);
        child->SetTitle(title);
        frame.AddChildFrame(child);
        child->show();
        // The new window is the active one on return; callers count on this when they route a
        // command or read the caption straight away.
        frame.mdiArea()->setActiveSubWindow(child);
        return child;
    }

    // The application carries out every command of the menus, as far as the route reaches it.
    void ApplicationHandlesEverything()
    {
        // Without this, items that no target answers for would be dumped with "(grey)". The search
        // goes down into nested menus; an action without an id gives 0, which just adds that value
        // to the set.
        for (const QAction* action : frame.findChildren<QAction*>())
            app.handles.insert(CommandOfNumber(action->data().toInt()));
    }

    // The status-bar panes from the left: message, position and the four indicators.
    QLabel* Pane(int index) const
    {
        // `index` must be 0 to 5, as nothing checks it against the table. The record format pane
        // is not in this list; the test that needs it looks it up by its own object name.
        static const char* const names[] = { "messagePane", "positionPane", "capsLockPane",
            "numLockPane", "scrollLockPane", "overwritePane" };
        return frame.findChild<QLabel*>(QString::fromLatin1(names[index]));
    }

    // Ask only for commands that have a button: widgetForAction gives null for an action that is
    // not on the toolbar, and callers use the result unchecked.
    QWidget* ToolButton(Cmd id) const
    {
        return frame.ToolBar()->widgetForAction(frame.CommandAction(id));
    }

    // Panes 2 to 5 as "[CAP][NUM][SCRL][OVR]", blanks where an indicator is off.
    std::string Indicators() const
    {
        // With caps and scroll lock on and the other two off, this gives "[CAP][][SCRL][]".
        std::string text;
        for (int pane = 2; pane <= 5; ++pane)
            text += "[" + Text(Pane(pane)->text()) + "]";
        return text;
    }

    // Shortcuts need the frame to be the active window. ASSERT_TRUE leaves this method only, so
    // callers wrap the call in ASSERT_NO_FATAL_FAILURE to stop the test as well.
    void MakeFrameActive()
    {
        QApplication::setActiveWindow(&frame);
        ASSERT_TRUE(QTest::qWaitForWindowActive(&frame));
    }

    // The targets are declared before `frame` because members are destroyed in reverse order: the
    // frame and its windows go first, while the targets they point to still exist.
    RecordingTarget view;
    RecordingTarget document;
    RecordingTarget app;
    MainWindow frame;
};
} // namespace

TEST_F(MainWindowTest, MenusListEveryItemWithItsIdSeparatorsAndSubmenu)
{
    ApplicationHandlesEverything();
    // The recent file placeholder is greyed although the application target handles its id, 57616.
    // There is no Edit or Window menu, and File lacks the items that need a document.
    const std::vector<std::string> noDocument = {
        "> &File",
        "  &New\tCtrl+N 57600",
        "  &Open...\tCtrl+O 57601",
        "  -",
        "  FTP &Browse...\tCtrl+B 32824",
        "  -",
        "  Recent File 57616 (grey)",
        "  -",
        "  E&xit\tCtrl+Q 57665",
        "> &View",
        "  &Toolbar 59392",
        "  &Status Bar 59393",
        "  Transfer &Log 32802",
        "> &Settings",
        "  &Options... 32781",
        "  &Transfer Settings... 32801",
        "  -",
        "  &Select Text Style... 32784",
        "  > &Define Text Style",
        "    &Font... 32786",
        "    Fo&reground Colour... 32787",
        "    &Background Colour... 32790",
        "> &Help",
        "  Help and Overview... 32792",
        "  -",
        "  &About Quillet... 57664",
    };
    // This local hides the fixture's `document` target for the rest of the test; AddChild still
    // passes the member.
    const std::vector<std::string> document = {
        "> &File",
        "  &New\tCtrl+N 57600",
        "  &Open...\tCtrl+O 57601",
        "  &Close\tCtrl+W 57602",
        "  &Save\tCtrl+S 57603",
        "  Save &As... 57604",
        "  -",
        "  FTP &Receive...\tF5 32771",
        "  FTP A&uto Receive\tShift+F5 32775",
        "  FTP S&end...\tF6 32772",
        "  FTP Auto Sen&d\tShift+F6 32776",
        "  FTP &Browse...\tCtrl+B 32824",
        "  Submit &Job\tF7 32840",
        "  -",
        "  &Print/Preview...\tCtrl+P 57607 (grey)", // no view here answers for it
        "  Print in Co&lour 32855",
        "  -",
        "  Recent File 57616 (grey)",
        "  -",
        "  E&xit\tCtrl+Q 57665",
        "> &Edit",
        "  &Undo\tCtrl+Z 57643",
        "  &Redo\tCtrl+Shift+Z 57644",
        "  -",
        "  Cu&t\tCtrl+X 57635",
        "  &Copy\tCtrl+C 57634",
        "  &Paste\tCtrl+V 57637",
        "  Select A&ll\tCtrl+A 57642",
        "  -",
        "  &Find...\tCtrl+F 57636",
        "  F&ind Next\tF3 57640",
        "  R&eplace\tCtrl+H 57641",
        "  -",
        "  &Go To Line\tCtrl+G 32798",
        "> &View",
        "  &Toolbar 59392",
        "  &Status Bar 59393",
        "  Transfer &Log 32802",
        "  -",
        "  &Column Guides... 32820",
        "  Show Line &Ends and Tabs 32821",
        "  > Lan&guage",
        "    &Plain Text 32850",
        "    &JCL 32851",
        "    &COBOL 32852",
        "    &Assembler 32853",
        "    &REXX 32854",
        "  > E&ncoding",
        "    &Latin-1 32830",
        "    &UTF-8 32831",
        "  -",
        "  Changes Since &Receive... 32822",
        "  Changes Since &Old Copy... 32823",
        "  -",
        "  &Jobs... 32841",
        "> &Window",
        "  &Cascade 57650",
        "  &Tile 57651",
        "  &Arrange Icons 57649",
        "> &Settings",
        "  &Options... 32781",
        "  &Transfer Settings... 32801",
        "  -",
        "  &Select Text Style... 32784",
        "  > &Define Text Style",
        "    &Font... 32786",
        "    Fo&reground Colour... 32787",
        "    &Background Colour... 32790",
        "  -",
        "  Detab &Now 32783",
        "> &Help",
        "  Help and Overview... 32792",
        "  -",
        "  &About Quillet... 57664",
    };
    // ShownMenu tells which of the two menus is up: 128 without a document window, 129 with one.
    // The dumps are taken in both states and once more after the window has gone.
    EXPECT_EQ(frame.ShownMenu(), 128);
    EXPECT_EQ(DumpMenuBar(frame), noDocument);
    DocumentWindow* child = AddChild("a.txt");
    EXPECT_EQ(frame.ShownMenu(), 129);
    EXPECT_EQ(DumpMenuBar(frame), document);
    child->close();
    // The window goes away through the event loop, so the change back is waited for. The dump must
    // then equal the first one, with nothing left from the larger menu.
    ASSERT_EVENTUALLY(frame.ShownMenu() == 128);
    EXPECT_EQ(DumpMenuBar(frame), noDocument);
}

TEST_F(MainWindowTest, ToolbarHoldsFourteenButtonsInOrderWithTheirGaps)
{
    // Nineteen entries in bar order: 14 buttons and 5 gaps, with "|" for a separator. The order is
    // that of the bar, not of the ids, as 57635 before 57634 shows.
    const std::vector<std::string> expected
        = { "57600 New", "57601 Open", "57603 Save", "|", "57635 Cut", "57634 Copy", "57637 Paste",
              "|", "57607 Print/Preview", "57664 About", "|", "32772 Send", "32776 Auto Send", "|",
              "32771 Receive", "32775 Auto Receive", "32824 Browse", "|", "32783 Remove Tabs" };
    std::vector<std::string> shown;
    for (QAction* action : frame.ToolBar()->actions()) {
        if (action->isSeparator()) {
            shown.push_back("|");
            continue;
        }
        shown.push_back(std::to_string(action->data().toInt()) + " " + Text(action->toolTip()));
        EXPECT_FALSE(action->icon().isNull()) << shown.back();
        QWidget* button = frame.ToolBar()->widgetForAction(action);
        // Fatal, because the next check goes through the pointer. A button that shows just an
        // image needs its accessible name to say what it does, and that name must match the
        // tooltip.
        ASSERT_NE(button, nullptr);
        EXPECT_EQ(Text(button->accessibleName()), Text(action->toolTip()));
    }
    EXPECT_EQ(shown, expected);
}

TEST_F(MainWindowTest, RecentFilesReplaceThePlaceholderInBothFileMenus)
{
    ApplicationHandlesEverything();
    // The file added last is listed first, so "R&D notes.qlt" becomes number 1 with id 57616 and
    // "old.txt" number 2 with 57617.
    RecentFiles().Add("/tmp/old.txt");
    RecentFiles().Add("/tmp/R&D notes.qlt");
    for (bool withDocument : { false, true }) {
        SCOPED_TRACE(withDocument ? "menu 129" : "menu 128");
        if (withDocument)
            AddChild("a.txt");
        QMenu* file = frame.menuBar()->actions().front()->menu();
        // The menu is not opened here, so the signal that comes before opening is emitted by hand
        // to bring the recent files into it.
        emit file->aboutToShow();
        std::vector<std::string> shown;
        DumpMenu(file->actions(), 0, shown);
        // Five lines from the end are enough: a separator, two files, a separator and Exit. As the
        // first of them has to be "-", a placeholder left above the files would fail the
        // comparison.
        const std::vector<std::string> tail(shown.end() - 5, shown.end());
        // The "&" of the path is doubled because Qt takes a single one as the mark of the
        // underlined key.
        const std::vector<std::string> expected = { "-", "&1 /tmp/R&&D notes.qlt 57616",
            "&2 /tmp/old.txt 57617", "-", "E&xit\tCtrl+Q 57665" };
        EXPECT_EQ(tail, expected);
    }
}

TEST_F(MainWindowTest, PrintPreviewIsDisabledWithoutADocumentWindow)
{
    QApplication::setActiveWindow(&frame);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&frame));
    // The application would carry the command out, yet that must not enable it while no document
    // window is open. The view's answer is prepared here too, but the view joins the route only
    // with the window added further down.
    app.handles = { Cmd::FilePrintPreview };
    view.handles = { Cmd::FilePrintPreview };
    view.states[Cmd::FilePrintPreview] = CommandState { true, false };

    frame.UpdateCommandUI();
    EXPECT_FALSE(frame.CommandAction(Cmd::FilePrintPreview)->isEnabled());
    EXPECT_FALSE(ToolButton(Cmd::FilePrintPreview)->isEnabled());
    // Neither the key nor a direct RouteCommand gets past the disabled state, so nothing reaches
    // the application.
    QTest::keyClick(&frame, Qt::Key_P, Qt::ControlModifier);
    EXPECT_FALSE(frame.RouteCommand(Cmd::FilePrintPreview));
    EXPECT_TRUE(app.received.empty());

    // With a document window, its view answers for the command itself.
    AddChild("a.txt");
    // No UpdateCommandUI comes in between: opening the window has to refresh the button by itself.
    EXPECT_TRUE(ToolButton(Cmd::FilePrintPreview)->isEnabled());
    // The key goes to the widget inside the document window. The view must get the command exactly
    // once and end the route there, although the application handles it as well.
    QTest::keyClick(frame.ActiveChild()->widget(), Qt::Key_P, Qt::ControlModifier);
    EXPECT_EQ(view.received, std::vector<Cmd> { Cmd::FilePrintPreview });
    EXPECT_TRUE(app.received.empty());
}

TEST_F(MainWindowTest, CommandsGoToViewThenDocumentThenWindowThenFrameThenApplication)
{
    struct Case {
        const char* name;
        bool withChild;
        bool viewHandles;
        bool documentHandles;
        std::vector<Cmd> view, document, app;
    };
    // A command the frame never handles itself, so the route passes it on.
    const Cmd id = Cmd::FileNew;
    // Each link records the id and passes it on until one handles it. In the second case the view
    // gets it and declines, the document takes it, and the application sees nothing. In the last
    // case view and document would both take it, but without a window they are not on the route.
    const Case cases[] = {
        { "view first", true, true, true, { id }, {}, {} },
        { "then its document", true, false, true, { id }, { id }, {} },
        { "then the application", true, false, false, { id }, { id }, { id } },
        { "no window: the application", false, true, true, {}, {}, { id } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Assigning new values empties the targets in place; their addresses stay the same, so the
        // pointers held by the frame remain valid.
        view = {};
        document = {};
        app = {};
        if (c.viewHandles)
            view.handles = { id };
        if (c.documentHandles)
            document.handles = { id };
        app.handles = { id };
        DocumentWindow* child = c.withChild ? AddChild("a.txt") : nullptr;
        EXPECT_TRUE(frame.RouteCommand(id));
        EXPECT_EQ(view.received, c.view);
        EXPECT_EQ(document.received, c.document);
        EXPECT_EQ(app.received, c.app);
        if (child) {
            child->close();
            // The next case may need a frame without a window, so this one has to be gone before
            // the loop goes on.
            ASSERT_EVENTUALLY(frame.ActiveChild() == nullptr);
        }
    }
}

TEST_F(MainWindowTest, ADisabledCommandIsNotCarriedOut)
{
    app.handles = { Cmd::EditUndo };
    AddChild("a.txt");
    // The view is asked before the application, and its "disabled" settles the matter.
    // RouteCommand checks the state first, so OnCommand is not called on the view or the
    // application, which does handle Undo.
    view.states[Cmd::EditUndo] = CommandState { false, false };
    EXPECT_FALSE(frame.RouteCommand(Cmd::EditUndo));
    EXPECT_TRUE(view.received.empty());
    EXPECT_TRUE(app.received.empty());
}

TEST_F(MainWindowTest, CloseCommandClosesTheActiveWindowUnlessItsDocumentRefuses)
{
    DocumentWindow* child = AddChild("a.txt");
    // A QPointer becomes null when its object is deleted, so the test can see the deletion without
    // touching a dangling pointer.
    QPointer<DocumentWindow> watch(child);
    int asked = 0;
    bool answer = false;
    // Both variables are captured by reference: the test counts the questions and changes the
    // answer later without setting a new query. False keeps the window open.
    child->SetCloseQuery([&] {
        ++asked;
        return answer;
    });
    // The command counts as carried out even though the document refuses; the refusal shows only
    // in the window still being there.
    EXPECT_TRUE(frame.RouteCommand(Cmd::FileClose));
    EXPECT_EQ(asked, 1);
    EXPECT_FALSE(watch.isNull());

    // Closing the main window asks too, and a refusal keeps Quillet open.
    frame.close();
    EXPECT_EQ(asked, 2);
    EXPECT_TRUE(frame.isVisible());
    EXPECT_FALSE(watch.isNull());

    answer = true;
    frame.close();
    // One more question, not two: agreeing to the exit must not make the window ask again while it
    // is being closed.
    EXPECT_EQ(asked, 3);
    ASSERT_EVENTUALLY(watch.isNull());
    EXPECT_FALSE(frame.isVisible());
}

TEST_F(MainWindowTest, CascadeKeepsTheWindowsLargeInsideTheAreaWithTheActiveOneInFront)
{
    frame.resize(900, 600);
    // The area gets its new size through layout events; a width above 800 of the frame's 900 shows
    // that they have arrived.
    ASSERT_EVENTUALLY(frame.mdiArea()->viewport()->width() > 800);
    DocumentWindow* first = AddChild("a.txt");
    DocumentWindow* second = AddChild("b.txt");
    DocumentWindow* third = AddChild("c.txt");
    // One window starts out maximized, so the cascade also has to bring it back to normal size;
    // isMaximized() is checked for each window below.
    second->showMaximized();
    frame.mdiArea()->setActiveSubWindow(first);
    EXPECT_TRUE(frame.RouteCommand(Cmd::WindowCascade));

    const QRect area = frame.mdiArea()->viewport()->rect();
    // Expected order from back to front. The active window comes last although it was opened
    // first, and the others keep the order in which they were opened.
    const DocumentWindow* order[] = { second, third, first };
    // Starting at -1 lets the rearmost window sit at the very top, y = 0; each later one must lie
    // strictly lower.
    int lastY = -1;
    for (const DocumentWindow* window : order) {
        SCOPED_TRACE(window->windowTitle().toStdString());
        const QRect shown = window->geometry();
        EXPECT_FALSE(window->isMaximized());
        EXPECT_TRUE(area.contains(shown));
        EXPECT_GE(shown.width(), area.width() / 2);
        EXPECT_GE(shown.height(), area.height() / 2);
        EXPECT_GT(shown.y(), lastY) << "each one below the one behind it";
        lastY = shown.y();
    }
    EXPECT_EQ(frame.mdiArea()->activeSubWindow(), first);
}

TEST_F(MainWindowTest, CaptionAddsTheActiveDocumentsTitle)
{
    // The caption as the window system shows it.
    const auto caption = [&] { return Text(frame.windowHandle()->title()); };
    EXPECT_EQ(caption(), "Quillet");
    DocumentWindow* child = AddChild("'PROD.SRCE(MEMBER1)'");
    EXPECT_EQ(caption(), "Quillet - 'PROD.SRCE(MEMBER1)'");
    // Qt treats "[*]" in a window title as the place for its modified mark and would normally
    // remove it, so a document name that contains it has to reach the caption unchanged.
    child->SetTitle("b[*].txt");
    EXPECT_EQ(caption(), "Quillet - b[*].txt");
    child->showMaximized();
    // Maximizing puts the title in brackets. The window state changes through events, hence the
    // waiting here and after showNormal.
    ASSERT_EVENTUALLY(caption() == std::string("Quillet - [b[*].txt]"));
    child->showNormal();
    ASSERT_EVENTUALLY(caption() == std::string("Quillet - b[*].txt"));
    child->close();
    ASSERT_EVENTUALLY(caption() == std::string("Quillet"));
}

TEST_F(MainWindowTest, WindowMenuListsTheOpenWindowsAndChecksTheActiveOne)
{
    DocumentWindow* first = AddChild("one.txt");
    DocumentWindow* second = AddChild("two & 'A(B[*])'.txt");
    QMenu* window = nullptr;
    for (QAction* top : frame.menuBar()->actions())
        if (top->text() == QStringLiteral("&Window"))
            window = top->menu();
    // Stops the test if no title matched, since the code below uses the pointer directly.
    ASSERT_NE(window, nullptr);
    emit window->aboutToShow();
    std::vector<std::string> lines;
    for (QAction* action : window->actions())
        lines.push_back(action->isSeparator()
                ? "-"
                : Text(action->text()) + (action->isChecked() ? " (checked)" : ""));
    // The open windows follow the three arranging commands and a separator, numbered in the order
    // of opening. "&" in a title is doubled so that it shows as itself, while "[*]" stays as it
    // is.
    const std::vector<std::string> expected = { "&Cascade", "&Tile", "&Arrange Icons", "-",
        "&1 one.txt", "&2 two && 'A(B[*])'.txt (checked)" };
    EXPECT_EQ(lines, expected);

    // Entry 4, counted from 0, is the first window, after three commands and a separator.
    window->actions()[4]->trigger();
    EXPECT_EQ(frame.ActiveChild(), first);
    emit window->aboutToShow();
    // Emitting the signal again must replace the window entries, not add to them: 3 commands, 1
    // separator and 2 windows make 6.
    EXPECT_EQ(window->actions().size(), 6);
    EXPECT_TRUE(window->actions()[4]->isChecked());
    EXPECT_FALSE(window->actions()[5]->isChecked());
    (void)second;
}

TEST_F(MainWindowTest, ViewMenuTogglesToolbarAndStatusBarWithACheckMark)
{
    struct Case {
        Cmd id;
        QWidget* bar;
    } cases[]
        = { { Cmd::ViewToolbar, frame.ToolBar() }, { Cmd::ViewStatusBar, frame.statusBar() } };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        QAction* action = frame.CommandAction(c.id);
        frame.UpdateCommandUI();
        EXPECT_TRUE(action->isChecked());
        // No target here lists these ids, so a true result means that the frame handles them
        // itself. The first call hides the bar and the second brings it back.
        EXPECT_TRUE(frame.RouteCommand(c.id));
        // The check mark is brought up to date by UpdateCommandUI, so it is called before each
        // look at the action.
        frame.UpdateCommandUI();
        EXPECT_FALSE(c.bar->isVisible());
        EXPECT_FALSE(action->isChecked());
        EXPECT_TRUE(frame.RouteCommand(c.id));
        frame.UpdateCommandUI();
        EXPECT_TRUE(c.bar->isVisible());
        EXPECT_TRUE(action->isChecked());
    }
}

TEST_F(MainWindowTest, PositionPaneIsExactlyAsWideAsTheLongestPositionText)
{
    // Measured in the status bar's own font, so the expected width holds for whatever font the
    // machine uses. The sample leaves room for five characters of line number and three of column.
    const int measured = QFontMetrics(frame.statusBar()->font())
                             .horizontalAdvance(QStringLiteral("Ln XXXXX,Col XXX"));
    // A narrow and a wide frame: the position pane must measure the same in both, so extra width
    // may not stretch it.
    for (int width : { 520, 1400 }) {
        SCOPED_TRACE(width);
        frame.resize(width, 400);
        ASSERT_EVENTUALLY(frame.statusBar()->width() == frame.width());
        // The bar has its new width by now, but its panes may still be waiting for their layout;
        // pending events are handled before they are measured.
        QApplication::processEvents();
        EXPECT_EQ(Pane(1)->width(), measured);
        // The message pane takes what the fixed panes leave.
        EXPECT_GT(Pane(0)->width(), frame.width() / 4);
        EXPECT_LT(Pane(0)->geometry().right(), Pane(1)->geometry().left());
    }
}

TEST_F(MainWindowTest, PanesShowTextsAtOnce)
{
    EXPECT_EQ(frame.StatusText(), "Ready");
    EXPECT_EQ(frame.PositionText(), "");
    // \xBA is a single Latin-1 byte above the ASCII range; it has to come back unchanged.
    frame.ShowStatusText("Received OK.\xBA");
    EXPECT_EQ(frame.StatusText(), "Received OK.\xBA");
    frame.ShowPositionText(12345, 80, 0);
    EXPECT_EQ(frame.PositionText(), "Ln 12345,Col 80");
    // A column of -1 switches to the form with a count of lines and a size in units of 1024 bytes:
    // 5120000 / 1024 = 5000, shown as "5000k".
    frame.ShowPositionText(3, -1, 5120000);
    EXPECT_EQ(frame.PositionText(), "Lns 3, 5000k");
}

TEST_F(MainWindowTest, ToolbarButtonShowsItsPromptAndTooltip)
{
    QWidget* receive = ToolButton(Cmd::FtpReceive);
    EXPECT_EQ(Text(receive->toolTip()), "Receive");
    // Resting the pointer on the button puts its prompt in the message pane. The blank at the end
    // of the expected text is part of the prompt.
    QTest::mouseMove(receive);
    ASSERT_EVENTUALLY(frame.StatusText() == std::string("Receive document from Remote Machine "));
    // The pointer has to leave the button for the prompt to go; any place off the toolbar would
    // do, and the message pane is one.
    QTest::mouseMove(Pane(0));
    ASSERT_EVENTUALLY(frame.StatusText() == std::string("Ready"));
}

TEST_F(MainWindowTest, HighlightedMenuItemShowsItsPromptUntilTheMenuCloses)
{
    AddChild("a.txt");
    QApplication::setActiveWindow(&frame);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&frame));
    // Set before the menu opens so that the end of the test can tell the two outcomes apart:
    // closing the menu gives "Ready", not this earlier text.
    frame.ShowStatusText("Sent and Compared OK.");
    QAction* fileTitle = frame.menuBar()->actions().front();
    frame.menuBar()->setActiveAction(fileTitle);
    QMenu* file = fileTitle->menu();
    // The popup must be on screen before an item is highlighted and keys are sent to it.
    ASSERT_EVENTUALLY(file->isVisible());
    // Nobody here carries out Send: a greyed item shows its prompt all the same.
    ASSERT_FALSE(frame.CommandAction(Cmd::FtpSend)->isEnabled());
    file->setActiveAction(frame.CommandAction(Cmd::FtpSend));
    EXPECT_EQ(file->activeAction(), frame.CommandAction(Cmd::FtpSend));
    ASSERT_EVENTUALLY(frame.StatusText() == std::string("Send active document to Remote Machine"));
    // The arrow keys rest on greyed items too, and Enter on one does nothing.
    QTest::keyClick(file, Qt::Key_Down);
    // Auto Send is the item below Send in the File menu, so one press of the Down key must land
    // there, although it is greyed as well.
    EXPECT_EQ(file->activeAction(), frame.CommandAction(Cmd::FtpAutoSend));
    ASSERT_EVENTUALLY(
        frame.StatusText() == std::string("Auto Send active document to Remote Machine"));
    QTest::keyClick(file, Qt::Key_Return);
    EXPECT_TRUE(app.received.empty());
    EXPECT_TRUE(view.received.empty());
    file->hide();
    ASSERT_EVENTUALLY(frame.StatusText() == std::string("Ready"));
}

TEST_F(MainWindowTest, IndicatorsFollowLockStateAndTheViewsOverwriteMode)
{
    KeyboardLocks locks;
    // The source returns the local by reference, so assigning to `locks` changes what the frame
    // finds at its next look; UpdateCommandUI makes it look.
    frame.SetKeyboardLockSource([&] { return locks; });
    const auto shown = [&] {
        std::string text;
        for (int pane = 2; pane <= 5; ++pane)
            text += "[" + Text(Pane(pane)->text()) + "]";
        return text;
    };
    frame.UpdateCommandUI();
    EXPECT_EQ(shown(), "[][][][]");
    // The flags stand in the order caps, num, scroll, so this lights the first and third pane.
    locks = { true, false, true };
    frame.UpdateCommandUI();
    EXPECT_EQ(shown(), "[CAP][][SCRL][]");
    locks = { false, true, false };
    AddChild("a.txt");
    // The overwrite pane follows the enabled flag of the view's answer for IndicatorOvr. Without a
    // document window there is no view to ask, and the pane stays blank.
    view.states[Cmd::IndicatorOvr] = CommandState { true, false };
    frame.UpdateCommandUI();
    EXPECT_EQ(shown(), "[][NUM][][OVR]");
    view.states[Cmd::IndicatorOvr] = CommandState { false, false };
    frame.UpdateCommandUI();
    EXPECT_EQ(shown(), "[][NUM][][]");
}

TEST_F(MainWindowTest, ActivationIsReportedToTheWindowsInTurn)
{
    std::vector<std::string> events;
    const auto recordAs = [&](const std::string& name) {
        // `name` is captured by value because the parameter is gone by the time the handler runs;
        // `events` belongs to the test and outlives the call.
        return [&events, name](bool on) { events.push_back(name + (on ? " on" : " off")); };
    };
    DocumentWindow* first = AddChild("one");
    first->SetActivationHandler(recordAs("one"));
    DocumentWindow* second = AddChild("two");
    second->SetActivationHandler(recordAs("two"));
    // Drops whatever was reported while the windows were being opened, so the next comparison sees
    // just the switch.
    events.clear();
    frame.mdiArea()->setActiveSubWindow(first);
    // The window that loses activation is told before the one that gains it.
    EXPECT_EQ(events, (std::vector<std::string> { "two off", "one on" }));
    events.clear();
    second->close();
    frame.mdiArea()->setActiveSubWindow(first);
    first->close();
    ASSERT_EVENTUALLY(frame.ActiveChild() == nullptr);
    // `first` was already active, so closing `second` and activating `first` again must report
    // nothing. What remains is the single "off" from its own closing.
    EXPECT_EQ(events, (std::vector<std::string> { "one off" }));
}

TEST_F(MainWindowTest, EveryBarMenuAndPaneSaysWhatItIsToAScreenReader)
{
    EXPECT_FALSE(frame.accessibleName().isEmpty());
    EXPECT_FALSE(frame.menuBar()->accessibleName().isEmpty());
    EXPECT_FALSE(frame.ToolBar()->accessibleName().isEmpty());
    EXPECT_FALSE(frame.statusBar()->accessibleName().isEmpty());
    // A pane's name is its text, which may be empty; what it is stays in its description.
    for (int pane = 0; pane <= 5; ++pane)
        EXPECT_FALSE(Pane(pane)->accessibleDescription().isEmpty()) << pane;
    for (bool withDocument : { false, true }) {
        if (withDocument)
            AddChild("a.txt");
        // Holds the menus still to be visited, starting with those of the bar. They are collected
        // anew in each pass because opening a document window changes the menu bar.
        std::vector<QMenu*> menus;
        for (QAction* top : frame.menuBar()->actions())
            menus.push_back(top->menu());
        // The loop goes by index because submenus are appended to the vector while it is being
        // walked, which would invalidate iterators. They are reached later in the same loop, so
        // nesting of any depth is covered.
        for (std::size_t i = 0; i < menus.size(); ++i) {
            EXPECT_FALSE(menus[i]->accessibleName().isEmpty()) << Text(menus[i]->title());
            for (QAction* item : menus[i]->actions())
                if (item->menu())
                    menus.push_back(item->menu());
        }
    }
}

TEST_F(MainWindowTest, AcceleratorKeysCarryOutTheirCommands)
{
    // Some commands have two keys, such as Ctrl+X and Shift+Delete for Cut, and each key has a row
    // of its own.
    struct Case {
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        Cmd id;
    } cases[] = {
        { Qt::Key_N, Qt::ControlModifier, Cmd::FileNew },
        { Qt::Key_O, Qt::ControlModifier, Cmd::FileOpen },
        { Qt::Key_S, Qt::ControlModifier, Cmd::FileSave },
        { Qt::Key_P, Qt::ControlModifier, Cmd::FilePrintPreview },
        { Qt::Key_Z, Qt::ControlModifier, Cmd::EditUndo },
        { Qt::Key_Backspace, Qt::AltModifier, Cmd::EditUndo },
        { Qt::Key_X, Qt::ControlModifier, Cmd::EditCut },
        { Qt::Key_Delete, Qt::ShiftModifier, Cmd::EditCut },
        { Qt::Key_C, Qt::ControlModifier, Cmd::EditCopy },
        { Qt::Key_Insert, Qt::ControlModifier, Cmd::EditCopy },
        { Qt::Key_V, Qt::ControlModifier, Cmd::EditPaste },
        { Qt::Key_Insert, Qt::ShiftModifier, Cmd::EditPaste },
        { Qt::Key_A, Qt::ControlModifier, Cmd::EditSelectAll },
        { Qt::Key_F, Qt::ControlModifier, Cmd::EditFind },
        { Qt::Key_F3, Qt::NoModifier, Cmd::EditRepeat },
        { Qt::Key_H, Qt::ControlModifier, Cmd::EditReplace },
        { Qt::Key_G, Qt::ControlModifier, Cmd::GoToLine },
        { Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier, Cmd::EditRedo },
        { Qt::Key_Y, Qt::ControlModifier, Cmd::EditRedo },
        { Qt::Key_W, Qt::ControlModifier, Cmd::FileClose },
        { Qt::Key_F4, Qt::ControlModifier, Cmd::FileClose },
        { Qt::Key_Q, Qt::ControlModifier, Cmd::AppExit },
        { Qt::Key_F5, Qt::NoModifier, Cmd::FtpReceive },
        { Qt::Key_F5, Qt::ShiftModifier, Cmd::FtpAutoReceive },
        { Qt::Key_F6, Qt::NoModifier, Cmd::FtpSend },
        { Qt::Key_F6, Qt::ShiftModifier, Cmd::FtpAutoSend },
        { Qt::Key_B, Qt::ControlModifier, Cmd::FtpBrowse },
    };
    QApplication::setActiveWindow(&frame);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&frame));
    QWidget* focus = AddChild("a.txt")->widget();
    // A plain QWidget has the focus policy NoFocus by default. The keys are sent to the document's
    // widget because that is where the focus is while someone edits.
    focus->setFocusPolicy(Qt::StrongFocus);
    focus->setFocus();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        view = {};
        // No UpdateCommandUI follows this change, so the key has to work from what the route
        // answers now, not from states left by the previous row. Comparing the whole list also
        // shows that the key set off nothing else, and not twice.
        view.handles = { c.id };
        QTest::keyClick(focus, c.key, c.modifiers);
        EXPECT_EQ(view.received, std::vector<Cmd> { c.id });
    }
}

TEST_F(MainWindowTest, AWindowAnsweredBeforeACancelledExitIsAskedAgainWhenItCloses)
{
    std::vector<std::string> asked;
    DocumentWindow* first = AddChild("one");
    first->SetCloseQuery([&] {
        asked.push_back("one");
        return true;
    });
    DocumentWindow* second = AddChild("two");
    second->SetCloseQuery([&] {
        asked.push_back("two");
        return false;
    });
    QPointer<DocumentWindow> watch(first);
    frame.close();
    // Both are asked in the order of opening. "one" agrees, but as "two" refuses, the exit is
    // dropped and "one" must stay open too.
    EXPECT_EQ(asked, (std::vector<std::string> { "one", "two" }));
    EXPECT_FALSE(watch.isNull());
    // The earlier consent must not be remembered: closing the window on its own asks a third time.
    first->close();
    EXPECT_EQ(asked, (std::vector<std::string> { "one", "two", "one" }));
    ASSERT_EVENTUALLY(watch.isNull());
}

TEST_F(MainWindowTest, CommandsNobodyCarriesOutAreGreyed)
{
    // Each target handles different ids, so the table shows which link enables a command. Those of
    // the frame itself, such as Font, are listed in none of the three.
    app.handles = { Cmd::FileNew, Cmd::FileOpen, Cmd::AppAbout, Cmd::AppExit };
    view.handles = { Cmd::EditCut, Cmd::FtpReceive };
    document.handles = { Cmd::FileSave };
    struct Case {
        Cmd id;
        bool withoutWindow;
        bool withWindow;
    } cases[] = {
        { Cmd::FileNew, true, true }, { Cmd::AppAbout, true, true },
        { Cmd::SelectTextStyle, true, true }, // the frame's own
        { Cmd::Font, true, true }, { Cmd::ViewToolbar, true, true },
        { Cmd::FileSave, false, true }, // the window's document
        { Cmd::FileClose, false, true }, // the window itself
        { Cmd::EditCut, false, true }, // the window's view
        { Cmd::FtpReceive, false, true }, { Cmd::WindowCascade, false, true },
        { Cmd::Options, true, true }, // the frame's own, from either
        { Cmd::HelpWindow, false, false }, { Cmd::EditCopy, false, false },
        { Cmd::FtpSend, false, false }, { Cmd::DetabNow, false, false },
        { Cmd::FilePrintPreview, false,
            false }, // the frame disables it when the view does not answer
    };
    // The second pass adds a window to the same frame, so commands such as FileSave must change
    // from greyed to enabled.
    for (bool withWindow : { false, true }) {
        if (withWindow)
            AddChild("a.txt");
        frame.UpdateCommandUI();
        for (const Case& c : cases) {
            SCOPED_TRACE(
                std::to_string(CommandNumber(c.id)) + (withWindow ? " with a window" : " without"));
            EXPECT_EQ(frame.CommandAction(c.id)->isEnabled(),
                withWindow ? c.withWindow : c.withoutWindow);
        }
    }
    // Routing a greyed command reports false and does not offer it to the view.
    EXPECT_FALSE(frame.RouteCommand(Cmd::FtpSend));
    EXPECT_TRUE(view.received.empty());
}

TEST_F(MainWindowTest, EachPaneIsReadAsItsTextAndSaysWhatItIs)
{
    const std::vector<std::string> descriptions
        = { "Message", "Position", "Caps Lock", "Num Lock", "Scroll Lock", "Overwrite" };
    for (int pane = 0; pane <= 5; ++pane) {
        SCOPED_TRACE(pane);
        // Goes through the accessibility interface, as a screen reader would, so it also covers
        // how Qt passes the description on.
        QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(Pane(pane));
        ASSERT_NE(accessible, nullptr);
        EXPECT_EQ(Text(accessible->text(QAccessible::Description)),
            descriptions[static_cast<std::size_t>(pane)]);
    }
    EXPECT_EQ(AccessibleName(Pane(0)), "Ready");

    KeyboardLocks locks;
    // With a source of the test's own, the lock panes do not depend on the keys of the machine the
    // test runs on.
    frame.SetKeyboardLockSource([&] { return locks; });
    frame.ShowStatusText("Received OK.\xBA");
    frame.ShowPositionText(3, 1, 0);
    locks.caps = true;
    frame.UpdateCommandUI();
    EXPECT_EQ(AccessibleName(Pane(0)), "Received OK.\xBA");
    EXPECT_EQ(AccessibleName(Pane(1)), "Ln 3,Col 1");
    EXPECT_EQ(AccessibleName(Pane(2)), "CAP");
    EXPECT_EQ(AccessibleName(Pane(3)), "");
    // A column of -1 gives lines and size again: 4096 / 1024 = 4, shown as "4k".
    frame.ShowPositionText(12, -1, 4096);
    locks.caps = false;
    frame.UpdateCommandUI();
    EXPECT_EQ(AccessibleName(Pane(1)), "Lns 12, 4k");
    EXPECT_EQ(AccessibleName(Pane(2)), "");
    // A highlighted command's prompt is read too.
    QStatusTipEvent prompt(QStringLiteral("Open an existing document"));
    // Stands in for the event that Qt sends when a menu item or button is highlighted; no menu has
    // to be opened.
    QApplication::sendEvent(&frame, &prompt);
    EXPECT_EQ(AccessibleName(Pane(0)), "Open an existing document");
}

TEST_F(MainWindowTest, MainWindowIsReadAsItsCaption)
{
    EXPECT_EQ(AccessibleName(&frame), "Quillet");
    DocumentWindow* child = AddChild("'IBMUSER.SRCE(HELLO)'");
    EXPECT_EQ(AccessibleName(&frame), "Quillet - 'IBMUSER.SRCE(HELLO)'");
    child->SetTitle("b[*].txt");
    EXPECT_EQ(AccessibleName(&frame), "Quillet - b[*].txt");
    child->showMaximized();
    ASSERT_EVENTUALLY(AccessibleName(&frame) == "Quillet - [b[*].txt]");
    // The name read aloud and the caption held by the window system must agree in the maximized
    // form too.
    EXPECT_EQ(AccessibleName(&frame), Text(frame.windowHandle()->title()));
    child->showNormal();
    ASSERT_EVENTUALLY(AccessibleName(&frame) == "Quillet - b[*].txt");
    child->close();
    ASSERT_EVENTUALLY(AccessibleName(&frame) == "Quillet");
}

TEST_F(MainWindowTest, ToolbarFollowsEachEventThatCanChangeItsStates)
{
    ASSERT_NO_FATAL_FAILURE(MakeFrameActive());
    std::vector<DocumentWindow*> children;
    for (const char* title : { "one", "two" }) {
        DocumentWindow* child = AddChild(title);
        // Replaces the plain widget from AddChild with one that accepts the focus, so that the
        // focus can move between the two windows.
        child->setWidget(new QLineEdit);
        children.push_back(child);
    }
    // Gives the child that is not `shown`, which may be a document window or the widget inside it.
    // This way a case moves to the other window wherever the earlier cases left the activation and
    // the focus.
    const auto other = [&](QWidget* shown) {
        return children[0] == shown || children[0]->widget() == shown ? children[1] : children[0];
    };
    view.states[Cmd::EditCut] = CommandState { false, false };
    frame.UpdateCommandUI();
    // A known start: the cases below flip the button from here, so the five expected states are
    // on, off, on, off, on.
    ASSERT_FALSE(ToolButton(Cmd::EditCut)->isEnabled());
    struct Case {
        const char* name;
        std::function<void()> change;
    } cases[] = {
        { "a document window reports a change", [&] { frame.CommandStateChanged(); } },
        { "the clipboard changes",
            [] { QApplication::clipboard()->setText(QStringLiteral("clip")); } },
        { "another document window becomes active",
            [&] { frame.mdiArea()->setActiveSubWindow(other(frame.ActiveChild())); } },
        { "the focus moves", [&] { other(QApplication::focusWidget())->widget()->setFocus(); } },
        { "a document window's title changes", [&] { children[1]->SetTitle("two, renamed"); } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const bool next = !ToolButton(Cmd::EditCut)->isEnabled();
        // The view's new answer is in place before the event, because the refresh that the event
        // sets off must already find it. UpdateCommandUI is not called, so the button can follow
        // only if the event itself leads to a refresh.
        view.states[Cmd::EditCut] = CommandState { next, false };
        c.change();
        ASSERT_EVENTUALLY(ToolButton(Cmd::EditCut)->isEnabled() == next);
    }
}

TEST_F(MainWindowTest, IndicatorsFollowTheLockKeysAndInsert)
{
    ASSERT_NO_FATAL_FAILURE(MakeFrameActive());
    KeyboardLocks locks;
    int reads = 0;
    // Counts how often the lights are read, for the check at the end that ordinary typing does not
    // read them.
    frame.SetKeyboardLockSource([&] {
        ++reads;
        return locks;
    });
    QWidget* focus = AddChild("a.txt")->widget();
    focus->setFocusPolicy(Qt::StrongFocus);
    focus->setFocus();
    // A simulated key press switches no real lock, so each row brings the lights the frame should
    // find after its key. The two Insert rows keep the lights and change just the overwrite state.
    struct Case {
        Qt::Key key;
        KeyboardLocks locks;
        bool overwrite;
        const char* shown;
    } cases[] = {
        { Qt::Key_CapsLock, { true, false, false }, false, "[CAP][][][]" },
        { Qt::Key_NumLock, { true, true, false }, false, "[CAP][NUM][][]" },
        { Qt::Key_ScrollLock, { false, true, true }, false, "[][NUM][SCRL][]" },
        { Qt::Key_Insert, { false, true, true }, true, "[][NUM][SCRL][OVR]" },
        { Qt::Key_Insert, { false, true, true }, false, "[][NUM][SCRL][]" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shown);
        // Lights and overwrite answer are set before the key is sent, since the key is what makes
        // the frame look at them.
        locks = c.locks;
        view.states[Cmd::IndicatorOvr] = CommandState { c.overwrite, false };
        QTest::keyClick(focus, c.key);
        ASSERT_EVENTUALLY(Indicators() == c.shown);
    }
    // The lights are read on the lock keys, not on every key.
    reads = 0;
    QTest::keyClicks(focus, "abc");
    // Lets any delayed work run first, so that a late read of the lights would still be counted.
    QApplication::processEvents();
    EXPECT_EQ(reads, 0);
}

TEST_F(MainWindowTest, RecordFormatPaneIsClearedWhenAnotherWindowBecomesActive)
{
    DocumentWindow* first = AddChild("a.txt");
    frame.ShowRecordFormatText("VB 255");
    EXPECT_EQ(frame.RecordFormatText(), "VB 255");
    AddChild("b.txt"); // a window whose host said nothing
    EXPECT_EQ(frame.RecordFormatText(), "");
    // Set again for the second half: the text must also go when no window is left to take over.
    frame.ShowRecordFormatText("FB 80");
    first->close();
    frame.mdiArea()->closeAllSubWindows();
    ASSERT_EVENTUALLY(frame.ActiveChild() == nullptr);
    EXPECT_EQ(frame.RecordFormatText(), "");
}

TEST_F(MainWindowTest, EachPaneChangeIsAnnouncedWithTheNewText)
{
    KeyboardLocks locks;
    frame.SetKeyboardLockSource([&] { return locks; });
    QLabel* recordFormat = frame.findChild<QLabel*>(QStringLiteral("recordFormatPane"));
    ASSERT_NE(recordFormat, nullptr);
    // Created before the first pane change, so that the changes below fall within its lifetime.
    AccessibilityEvents events;
    frame.ShowStatusText("Receiving File...");
    frame.ShowStatusText("Receiving File..."); // unchanged: nothing new to read
    frame.ShowStatusText("Received OK.\xBA");
    QStatusTipEvent prompt(QStringLiteral("Open an existing document"));
    QApplication::sendEvent(&frame, &prompt);
    // An empty tip marks the end of a prompt. The message pane then goes back to "Ready", not to
    // the "Received OK." shown before.
    QStatusTipEvent gone { QString() };
    QApplication::sendEvent(&frame, &gone);
    frame.ShowPositionText(3, 1, 0);
    frame.ShowPositionText(12, -1, 4096);
    locks.caps = true;
    frame.UpdateCommandUI();
    locks.caps = false;
    frame.UpdateCommandUI();
    frame.ShowRecordFormatText("FB 80");
    frame.ShowRecordFormatText({});

    const auto announced
        = [&](QObject* pane) { return events.Names(pane, QAccessible::NameChanged); };
    using Names = std::vector<std::string>;
    // Five steps touched this pane, yet four names are expected, because repeating "Receiving
    // File..." changes nothing.
    EXPECT_EQ(announced(Pane(0)),
        (Names { "Receiving File...", "Received OK.\xBA", "Open an existing document", "Ready" }));
    EXPECT_EQ(announced(Pane(1)), (Names { "Ln 3,Col 1", "Lns 12, 4k" }));
    EXPECT_EQ(announced(Pane(2)), (Names { "CAP", "" }));
    // UpdateCommandUI ran twice without a change of num lock, so this pane must stay silent.
    EXPECT_EQ(announced(Pane(3)), Names {});
    EXPECT_EQ(announced(recordFormat), (Names { "FB 80", "" }));
    EXPECT_EQ(AccessibleName(recordFormat), "");
    EXPECT_EQ(Text(recordFormat->accessibleDescription()), "Record format");
}

TEST_F(MainWindowTest, RecentFileItemsAreReadAsTheyShow)
{
    RecentFiles().Add("/tmp/old.txt");
    RecentFiles().Add("/tmp/R&D notes.qlt");
    for (bool withDocument : { false, true }) {
        SCOPED_TRACE(withDocument ? "menu 129" : "menu 128");
        if (withDocument)
            AddChild("a.txt");
        QMenu* file = frame.menuBar()->actions().front()->menu();
        emit file->aboutToShow();
        QAccessibleInterface* menu = QAccessible::queryAccessibleInterface(file);
        ASSERT_NE(menu, nullptr);
        std::vector<std::string> recent;
        for (int i = 0; i < menu->childCount(); ++i) {
            QAccessibleInterface* item = menu->child(i);
            const std::string name = Text(item->text(QAccessible::Name));
            // Keeps the entries that are menu items with a path in their name, which leaves out
            // separators and the other commands of the File menu.
            if (item->role() == QAccessible::MenuItem && name.find("/tmp/") != std::string::npos)
                recent.push_back(name);
        }
        // What the menu shows: the number (its underlined key) and the path, "&" as itself.
        EXPECT_EQ(recent, (std::vector<std::string> { "1 /tmp/R&D notes.qlt", "2 /tmp/old.txt" }));
    }
}

TEST_F(MainWindowTest, CaptionMarksTheActiveWindowWhileItsDocumentIsModified)
{
    const auto caption = [&] { return Text(frame.windowHandle()->title()); };
    DocumentWindow* first = AddChild("a.txt");
    // The name contains "[*]", which Qt would take as the place for its modified mark. The caption
    // must keep it and put the star after the whole name: "b[*].txt*".
    DocumentWindow* second = AddChild("b[*].txt");
    AccessibilityEvents events;
    EXPECT_EQ(caption(), "Quillet - b[*].txt");
    second->SetModified(true);
    EXPECT_EQ(caption(), "Quillet - b[*].txt*");
    EXPECT_EQ(AccessibleName(&frame), caption());
    // The change must be announced as well as shown; back() is the latest name reported for the
    // frame.
    EXPECT_EQ(events.Names(&frame, QAccessible::NameChanged).back(), "Quillet - b[*].txt*");

    // Being modified belongs to each document window: the mark disappears with the switch to
    // `first` and comes back below, when `second` is active again.
    frame.mdiArea()->setActiveSubWindow(first);
    EXPECT_EQ(caption(), "Quillet - a.txt");
    first->SetModified(true);
    EXPECT_EQ(caption(), "Quillet - a.txt*");
    first->SetModified(false);
    EXPECT_EQ(caption(), "Quillet - a.txt");
    frame.mdiArea()->setActiveSubWindow(second);
    EXPECT_EQ(caption(), "Quillet - b[*].txt*");

    second->showMaximized();
    // While the window is maximized, the star stands inside the brackets, next to the name it
    // belongs to.
    ASSERT_EVENTUALLY(caption() == std::string("Quillet - [b[*].txt*]"));
    second->SetModified(false);
    EXPECT_EQ(caption(), "Quillet - [b[*].txt]");
    EXPECT_EQ(AccessibleName(&frame), caption());
    second->SetModified(true);
    second->showNormal();
    ASSERT_EVENTUALLY(caption() == std::string("Quillet - b[*].txt*"));
    // The window list names the documents without any mark.
    EXPECT_EQ(second->Title(), "b[*].txt");

    // `second` is closed while still modified, so this also shows that neither the star nor Qt's
    // own modified flag stays behind on the frame.
    second->close();
    first->close();
    ASSERT_EVENTUALLY(caption() == std::string("Quillet"));
    EXPECT_FALSE(frame.isWindowModified());
    EXPECT_EQ(AccessibleName(&frame), "Quillet");
}
