// Every dialog and the main window name their controls after what they are for: tests,
// accessibility tools and style sheets find a control by its name, so a name must be there, say
// something and belong to one control only.
#include <QAbstractButton>
#include <QAbstractItemView>
#include <QComboBox>
#include <QDialog>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QStatusBar>
#include <QTextEdit>
#include <QToolBar>
#include <functional>
#include <gtest/gtest.h>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app/AboutDialog.h"
#include "editor/ChangesWindow.h"
#include "editor/FindReplaceDialog.h"
#include "editor/GoToLineDialog.h"
#include "editor/PrintPreviewDialog.h"
#include "settings/AppSettings.h"
#include "transfer/RemoteBrowserDialog.h"
#include "transfer/RemoteFileDialog.h"
#include "transfer/RemoteFileHelpDialog.h"
#include "transfer/TransferSettingsDialog.h"
#include "ui/CommandActions.h"
#include "ui/HelpWindow.h"
#include "ui/HtmlView.h"
#include "ui/MainWindow.h"
#include "ui/OptionsDialog.h"
#include "ui/StatusSink.h"
#include "ui/StatusWindow.h"
#include "ui/TextStyleDialog.h"

namespace {
// A control the user meets; the parts Qt builds inside a combo box, a text view or the
// browser are theirs, not the dialog's.
bool IsControl(const QWidget* widget, const QDialog& dialog)
{
    // The walk starts at the parent, so a combo box or text view itself still counts while the
    // widgets inside it do not: the line edit of an editable combo box meets the combo box on its
    // way up and is left out. It ends at the dialog, or at a widget with no parent.
    for (const QWidget* up = widget->parentWidget(); up && up != &dialog; up = up->parentWidget())
        if (qobject_cast<const QComboBox*>(up) || qobject_cast<const QAbstractScrollArea*>(up)
            || qobject_cast<const HtmlView*>(up))
            return false;
    // Labels and group boxes count too, so a plain caption needs a name as much as a button does.
    // QAbstractScrollArea is the base of the text edits and item views, so a scroll area of
    // another kind is also held to the rule.
    return qobject_cast<const QAbstractButton*>(widget) || qobject_cast<const QLineEdit*>(widget)
        || qobject_cast<const QComboBox*>(widget) || qobject_cast<const QTextEdit*>(widget)
        || qobject_cast<const QPlainTextEdit*>(widget) || qobject_cast<const QGroupBox*>(widget)
        || qobject_cast<const QAbstractItemView*>(widget) || qobject_cast<const QLabel*>(widget)
        || qobject_cast<const QAbstractScrollArea*>(widget)
        || qobject_cast<const HtmlView*>(widget);
}

// lowerCamelCase words, as "okButton" or "machineBox": no number standing for a control.
bool IsDescriptive(const QString& name)
{
    // The first word is lower case, and each later one opens with a capital or a digit.
    // "recentFile1Action" passes as recent, File1, Action; "OkButton", "ok_button" and an empty
    // name fail. Being static, the pattern is built once for all calls.
    static const QRegularExpression words(QStringLiteral("^[a-z]+([A-Z0-9][a-z0-9]*)*$"));
    // The match has to come first: it fails on an empty name, so front() is not reached for a
    // string that has no first character.
    return words.match(name).hasMatch() && !name.front().isDigit();
}

// Checks with EXPECT rather than ASSERT, so one run reports every bad name in the dialog instead
// of stopping at the first. The dialog's own name must be descriptive but is not part of the count
// below.
void ExpectDescriptiveUniqueNames(const QDialog& dialog)
{
    EXPECT_TRUE(IsDescriptive(dialog.objectName())) << dialog.objectName().toStdString();
    std::map<QString, int> uses;
    // findChildren goes down the whole object tree and does not ask whether a widget is visible,
    // so the dialog need not be shown, and controls on hidden pages are checked as well.
    for (const QWidget* widget : dialog.findChildren<QWidget*>()) {
        if (!IsControl(widget, dialog))
            continue;
        const QString name = widget->objectName();
        EXPECT_TRUE(IsDescriptive(name))
            << widget->metaObject()->className() << " named '" << name.toStdString() << "'";
        // Names are counted even when they failed the check above: two unnamed controls give two
        // failures there and a count of 2 for the empty name.
        ++uses[name];
    }
    // Comparing after the loop gives one failure for a repeated name, with its total, however many
    // controls share it.
    for (const auto& [name, count] : uses)
        EXPECT_EQ(count, 1) << name.toStdString() << " names more than one control";
}

// Descriptive, ending in what the object is ("Button", "Pane"), and used once.
void ExpectDescriptiveUniqueNames(const std::vector<const QObject*>& objects,
    const std::vector<QString>& kinds, std::map<QString, int>& uses)
{
    for (const QObject* object : objects) {
        const QString name = object->objectName();
        bool endsInKind = false;
        // One matching ending is enough, and it needs something before it: "cutButton" ends in
        // "Button" and passes, while "Button" alone says nothing about its use and fails.
        for (const QString& kind : kinds)
            endsInKind = endsInKind || (name.endsWith(kind) && name != kind);
        EXPECT_TRUE(IsDescriptive(name) && endsInKind)
            << object->metaObject()->className() << " named '" << name.toStdString() << "'";
        // This overload only adds to the tally. The caller passes the same map for several groups
        // and compares the counts after the last one, which also catches a name shared between,
        // say, a button and a menu.
        ++uses[name];
    }
}

std::vector<const QObject*> ToolbarButtons(const MainWindow& frame)
{
    std::vector<const QObject*> buttons;
    // The name under test is that of the button the toolbar made for an action, not of the action.
    // Separators are skipped, and the rest keep the toolbar's order, which the fixed list in the
    // main window test compares.
    for (QAction* action : frame.ToolBar()->actions())
        if (!action->isSeparator())
            buttons.push_back(frame.ToolBar()->widgetForAction(action));
    return buttons;
}

std::vector<const QObject*> Panes(const MainWindow& frame)
{
    std::vector<const QObject*> panes;
    for (const QLabel* pane : frame.statusBar()->findChildren<QLabel*>())
        panes.push_back(pane);
    return panes;
}

// The popups of both menus (the one without a document window and the document one), nested
// ones included.
void CollectMenus(const QList<QAction*>& actions, std::vector<const QObject*>& menus)
{
    // A menu is added before the menus nested in it, and actions without a popup are passed over.
    // A menu reached by two paths is added twice and so fails the count of names.
    for (const QAction* action : actions)
        if (QMenu* menu = action->menu()) {
            menus.push_back(menu);
            CollectMenus(menu->actions(), menus);
        }
}

std::vector<const QObject*> Menus(const MainWindow& frame)
{
    std::vector<const QObject*> menus;
    QList<QAction*> topLevel;
    // Only the frame's direct children start the search, because CollectMenus finds the nested
    // ones itself; a search of the whole tree could add those twice. Starting from the frame and
    // not from the menu bar's actions reaches a menu whether or not the bar shows it now.
    for (const QMenu* menu : frame.findChildren<QMenu*>(Qt::FindDirectChildrenOnly))
        topLevel.append(menu->menuAction());
    CollectMenus(topLevel, menus);
    return menus;
}

std::vector<const QObject*> CommandActionsOf(const MainWindow& frame)
{
    std::vector<const QObject*> actions;
    // Needs a CommandActions object somewhere below the frame, since the result of findChild is
    // used directly.
    for (const QAction* action : frame.findChild<CommandActions*>()->findChildren<QAction*>())
        actions.push_back(action);
    return actions;
}

// Turns the names into std::string, which gtest can print legibly when two lists differ.
std::vector<std::string> Names(const std::vector<const QObject*>& objects)
{
    std::vector<std::string> names;
    for (const QObject* object : objects)
        names.push_back(object->objectName().toStdString());
    return names;
}

RemoteFileSpec SomeRemote()
{
    RemoteFileSpec remote;
    remote.Machine = "localhost";
    remote.User = "joe";
    return remote;
}
} // namespace

TEST(DialogObjectNames, EveryControlOfEveryDialogHasADescriptiveNameOfItsOwn)
{
    // Each entry holds a function, not a dialog, so a dialog is built only when its turn comes and
    // is gone before the next one is made.
    const struct {
        const char* dialog;
        std::function<std::unique_ptr<QDialog>()> make;
    } cases[] = {
        { "Global Options", [] { return std::make_unique<OptionsDialog>(); } },
        { "Transfer Settings", [] { return std::make_unique<TransferSettingsDialog>(); } },
        { "Set Text Style", [] { return std::make_unique<TextStyleDialog>(); } },
        { "Status", [] { return std::make_unique<StatusWindow>(NoStatusSink()); } },
        { "Help", [] { return std::make_unique<HelpWindow>(QUILLET_HELP_FILE); } },
        { "Print/Preview", [] { return std::make_unique<PrintPreviewDialog>(QUILLET_HELP_FILE); } },
        { "About", [] { return std::make_unique<AboutDialog>(); } },
        { "Remote File Specification", [] { return std::make_unique<RemoteFileDialog>(); } },
        { "Remote file help", [] { return std::make_unique<RemoteFileHelpDialog>(); } },
        { "Browse",
            [] {
                return std::make_unique<RemoteBrowserDialog>(
                    SomeRemote(), AppSettings, NoStatusSink());
            } },
        { "Find", [] { return std::make_unique<FindReplaceDialog>(true, nullptr); } },
        { "Replace", [] { return std::make_unique<FindReplaceDialog>(false, nullptr); } },
        { "Goto Line", [] { return std::make_unique<GoToLineDialog>(); } },
        { "Changes",
            [] {
                // Show returns a pointer, which is wrapped here so that the dialog is deleted at
                // the end of its turn like the others.
                return std::unique_ptr<QDialog>(
                    ChangesWindow::Show("a\r\n", "b\r\n", "Changes", nullptr));
            } },
    };
    for (const auto& c : cases) {
        // Failures are raised inside the shared helper, so without this trace they would not tell
        // which dialog they belong to.
        SCOPED_TRACE(c.dialog);
        const std::unique_ptr<QDialog> dialog = c.make();
        ExpectDescriptiveUniqueNames(*dialog);
    }
}

// A transfer adds its Cancel button to the Status window: it is named like the rest.
TEST(DialogObjectNames, TheStatusWindowsCancelButtonIsNamedToo)
{
    StatusWindow status(NoStatusSink());
    status.BeginTransfer();
    ExpectDescriptiveUniqueNames(status);
    // Without this check the test would also pass if BeginTransfer added no button at all, as the
    // helper judges only the controls it finds.
    EXPECT_NE(status.findChild<QAbstractButton*>(QStringLiteral("cancelButton")), nullptr);
    status.EndTransfer();
}

// The toolbar buttons, status-bar panes, menus and command actions of the main window are
// named like the dialogs' controls, each name once in the whole window.
TEST(MainWindowObjectNames, EveryButtonPaneMenuAndActionHasADescriptiveNameOfItsOwn)
{
    MainWindow frame;
    // The comparison takes in order and number, so adding, moving or removing a toolbar button
    // means changing this list too. The same holds for the panes below.
    const std::vector<std::string> buttons = { "newFileButton", "openFileButton", "saveFileButton",
        "cutButton", "copyButton", "pasteButton", "printPreviewButton", "aboutButton", "sendButton",
        "autoSendButton", "receiveButton", "autoReceiveButton", "browseButton", "detabNowButton" };
    EXPECT_EQ(Names(ToolbarButtons(frame)), buttons);
    const std::vector<std::string> panes = { "messagePane", "positionPane", "capsLockPane",
        "numLockPane", "scrollLockPane", "overwritePane", "recordFormatPane", "encodingPane" };
    EXPECT_EQ(Names(Panes(frame)), panes);
    EXPECT_EQ(frame.ToolBar()->objectName().toStdString(), "toolbar");
    EXPECT_EQ(frame.statusBar()->objectName().toStdString(), "statusBar");
    EXPECT_TRUE(IsDescriptive(frame.objectName())) << frame.objectName().toStdString();
    EXPECT_TRUE(IsDescriptive(frame.menuBar()->objectName()))
        << frame.menuBar()->objectName().toStdString();

    // One map runs through all four calls, so names must differ across buttons, panes, menus and
    // actions and not just within each group.
    std::map<QString, int> uses;
    ExpectDescriptiveUniqueNames(ToolbarButtons(frame), { QStringLiteral("Button") }, uses);
    ExpectDescriptiveUniqueNames(Panes(frame), { QStringLiteral("Pane") }, uses);
    ExpectDescriptiveUniqueNames(Menus(frame), { QStringLiteral("Menu") }, uses);
    ExpectDescriptiveUniqueNames(
        CommandActionsOf(frame), { QStringLiteral("Action"), QStringLiteral("Shortcut") }, uses);
    for (const auto& [name, count] : uses)
        EXPECT_EQ(count, 1) << name.toStdString() << " names more than one object";
    // Looking up a missing name inserts it with a count of 0, which fails here as intended. For
    // that reason this loop must follow the one above, which would report such an entry as well.
    // It also proves that the menus and actions were really collected, since empty lists would
    // pass the earlier checks.
    for (const char* name : { "fileMenu", "noDocumentFileMenu", "defineTextStyleMenu",
             "noDocumentDefineTextStyleMenu", "receiveAction", "recentFile1Action",
             "recentFilePlaceholderAction", "findNextShortcut" })
        EXPECT_EQ(uses[QString::fromLatin1(name)], 1) << name;
}
