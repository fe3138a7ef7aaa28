/*
 * Opens the editor's context menu with right-button events and checks its items and their states,
 * the bytes that cut, copy and paste move, and that a greyed item does nothing. Each test puts
 * text, selection and clipboard in place before it opens the menu, because the expected states
 * depend on them. Items are found by the command number in their data and clicked at their place
 * in the menu, so a choice runs through Qt's own menu handling. The clipboard is shared by the
 * whole application, so each test sets or clears it for itself.
 */
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QMenu>
#include <QTest>
#include <gtest/gtest.h>

#include "resources/CommandIds.h"
#include "tests/support/ClipboardBytes.h"
#include "tests/support/CommandPrinting.h"
#include "tests/support/EditorTestSupport.h"
#include "tests/support/WaitFor.h"

namespace {
using namespace std::string_literals;

// An editor window on screen whose text the user right-clicks.
struct RightClickedWindow : EditorWindow {
    // EXPECT, not ASSERT: gtest's fatal assertions return from the function, which a constructor
    // does not allow.
    RightClickedWindow()
    {
        view.resize(500, 300);
        view.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&view));
    }
    // A test that stops at a failed ASSERT leaves its menu open. It is closed here because
    // OpenMenu takes whichever popup is active and could pick up the old one.
    ~RightClickedWindow()
    {
        if (QWidget* popup = QApplication::activePopupWidget())
            popup->close();
    }

    // The menu the right button brings up over the text.
    QMenu* OpenMenu()
    {
        QWidget* viewport = control().viewport();
        const QPoint at(20, 10);
        QContextMenuEvent event(QContextMenuEvent::Mouse, at, viewport->mapToGlobal(at));
        // sendEvent returns only after the handlers have run, so the menu has to be up by the next
        // line. A menu that ran its own event loop would hold the test here.
        QApplication::sendEvent(viewport, &event);
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        EXPECT_NE(menu, nullptr) << "a context menu shows";
        return menu;
    }

    // Separators are skipped because data that was never set reads as 0 and could match a command
    // numbered 0. A missing item records a failure and gives null, so callers assert on the result
    // before using it.
    static QAction* Item(QMenu& menu, Cmd id)
    {
        for (QAction* action : menu.actions())
            if (!action->isSeparator() && action->data().toInt() == CommandNumber(id))
                return action;
        ADD_FAILURE() << "no item for command " << id;
        return nullptr;
    }

    // Clicks an item as the user does.
    static void Click(QMenu& menu, QAction& item)
    {
        // actionGeometry is in the menu's own coordinates, which is what mouseClick expects.
        QTest::mouseClick(&menu, Qt::LeftButton, {}, menu.actionGeometry(&item).center());
    }
};
} // namespace

namespace {
// An item as the menu draws it: its text, then the key Qt shows beside it.
QString ShownText(const QAction& action)
{
    // A key that is set but hidden in context menus is left out, so the comparison fails if Qt
    // would not draw it.
    const QKeySequence key = action.shortcut();
    if (key.isEmpty() || !action.isShortcutVisibleInContextMenu())
        return action.text();
    return action.text() + QLatin1Char('\t') + key.toString(QKeySequence::PortableText);
}
} // namespace

TEST(EditContextMenu, IsTheWindowsEditMenuWithTheStatesOfTheRoute)
{
    RightClickedWindow window;
    window.control().SetWindowText("text");
    // Undo has to come out greyed, so no step from setting the text may remain.
    window.control().EmptyUndoBuffer();
    // Selects "ex"; without a selection there would be nothing to cut or copy.
    window.control().SetSel(1, 3);
    QApplication::clipboard()->clear();
    QMenu* menu = window.OpenMenu();
    ASSERT_NE(menu, nullptr);
    QStringList texts;
    for (QAction* action : menu->actions())
        texts << (action->isSeparator() ? QStringLiteral("-") : ShownText(*action));
    EXPECT_EQ(texts,
        (QStringList { "&Undo\tCtrl+Z", "&Redo\tCtrl+Shift+Z", "-", "Cu&t\tCtrl+X", "&Copy\tCtrl+C",
            "&Paste\tCtrl+V", "Select A&ll\tCtrl+A", "-", "&Find...\tCtrl+F", "F&ind Next\tF3",
            "R&eplace\tCtrl+H", "-", "&Go To Line\tCtrl+G" }))
        << "the program's own items, not the editor component's";
    struct Case {
        Cmd id;
        bool enabled;
    } cases[] = {
        { Cmd::EditUndo, false },
        { Cmd::EditRedo, false },
        { Cmd::EditCut, true },
        { Cmd::EditCopy, true },
        { Cmd::EditPaste, false },
        { Cmd::EditSelectAll, true },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        QAction* item = RightClickedWindow::Item(*menu, c.id);
        ASSERT_NE(item, nullptr);
        EXPECT_EQ(item->isEnabled(), c.enabled);
    }
}

// The caret stands between the brackets, so the pasted bytes must land there with nothing added,
// dropped or converted.
TEST(EditContextMenu, PasteIsTheViewsByteExactPaste)
{
    RightClickedWindow window;
    window.control().SetWindowText("[]");
    window.control().SetSel(1, 1);
    // Ten bytes with CR LF, a lone CR, a lone LF, a NUL and 0xFF. The s suffix keeps what follows
    // the NUL; a plain literal would end there.
    const std::string bytes = "a\r\nb\rc\n\0d\xFF"s;
    SetClipboardBytes(bytes);
    QMenu* menu = window.OpenMenu();
    ASSERT_NE(menu, nullptr);
    QAction* paste = RightClickedWindow::Item(*menu, Cmd::EditPaste);
    ASSERT_NE(paste, nullptr);
    ASSERT_TRUE(paste->isEnabled());
    RightClickedWindow::Click(*menu, *paste);
    EXPECT_EQ(window.Text(), "[" + bytes + "]") << "line ends, NUL and high bytes as they are";
}

TEST(EditContextMenu, CopyAndCutKeepTheSelectedBytesWhole)
{
    RightClickedWindow window;
    window.control().SetWindowText("<x\0y\r\nz>"s);
    // Bytes 1 to 6 of the eight, all but the angle brackets.
    window.control().SetSel(1, 7);
    // A known value, so a copy that did nothing cannot pass on what the clipboard held before.
    SetClipboardBytes("(before)");
    QMenu* menu = window.OpenMenu();
    ASSERT_NE(menu, nullptr);
    QAction* copy = RightClickedWindow::Item(*menu, Cmd::EditCopy);
    ASSERT_NE(copy, nullptr);
    RightClickedWindow::Click(*menu, *copy);
    EXPECT_EQ(ClipboardBytes(), "x\0y\r\nz"s);
    EXPECT_EQ(window.Text(), "<x\0y\r\nz>"s);

    // Reset, or the cut could pass on the bytes the copy left. The selection is not set again: the
    // copy has to leave it in place for the cut.
    SetClipboardBytes("(before)");
    menu = window.OpenMenu();
    ASSERT_NE(menu, nullptr);
    QAction* cut = RightClickedWindow::Item(*menu, Cmd::EditCut);
    ASSERT_NE(cut, nullptr);
    RightClickedWindow::Click(*menu, *cut);
    EXPECT_EQ(ClipboardBytes(), "x\0y\r\nz"s);
    EXPECT_EQ(window.Text(), "<>");
}

TEST(EditContextMenu, AGreyedItemIsNotCarriedOut)
{
    // Paste is greyed while the text is read-only; a paste carried out says "Pasting...".
    RightClickedWindow window;
    SetClipboardBytes("clip");
    StatusRecorder status;
    window.control().setReadOnly(true);

    QMenu* menu = window.OpenMenu();
    ASSERT_NE(menu, nullptr);
    QAction* item = RightClickedWindow::Item(*menu, Cmd::EditPaste);
    ASSERT_NE(item, nullptr);
    EXPECT_FALSE(item->isEnabled()) << "greyed as the route says";
    RightClickedWindow::Click(*menu, *item);
    // trigger() goes round the menu's mouse handling, so both ways of choosing the item are tried.
    item->trigger();
    EXPECT_TRUE(status.texts.empty());
    menu->close();

    // Enabled when the menu opened, greyed by the time it is chosen.
    window.control().setReadOnly(false);
    menu = window.OpenMenu();
    ASSERT_NE(menu, nullptr);
    item = RightClickedWindow::Item(*menu, Cmd::EditPaste);
    ASSERT_NE(item, nullptr);
    EXPECT_TRUE(item->isEnabled());
    window.control().setReadOnly(true);
    item->trigger();
    EXPECT_TRUE(status.texts.empty()) << "the state is asked again when the item is chosen";
    menu->close();

    window.control().setReadOnly(false);
    menu = window.OpenMenu();
    ASSERT_NE(menu, nullptr);
    item = RightClickedWindow::Item(*menu, Cmd::EditPaste);
    ASSERT_NE(item, nullptr);
    RightClickedWindow::Click(*menu, *item);
    // The recorder has run since before the first menu, so an exact match also shows that the
    // refused attempts wrote nothing.
    EXPECT_EQ(status.texts, (std::vector<std::string> { "Pasting...", "Done." }))
        << "an enabled item takes the route";
    EXPECT_EQ(window.Text(), "clip");
}
