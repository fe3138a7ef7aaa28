// The menus' keys through the real main window: mnemonics, Alt and a letter, F10, and the keys
// shown beside the items.
#include <QAction>
#include <QApplication>
#include <QMdiArea>
#include <QMenu>
#include <QMenuBar>
#include <QTest>
#include <algorithm>
#include <gtest/gtest.h>
#include <map>
#include <string>

#include "resources/CommandIds.h"
#include "tests/support/WaitFor.h"
#include "ui/DocumentWindow.h"
#include "ui/MainWindow.h"
#include "ui/RecentFileList.h"

namespace {
// Opens the real main window and checks its menus in two states: with no document, and with a
// focused document window. FocusWith brings about the state and returns the widget that gets the
// key events, while ShownMenus gathers the items to inspect. Two tests only read texts and
// shortcuts; the other two send keys and wait for the popup that should follow. A document window
// added to the frame stays there for the rest of the test, so each loop runs the state without a
// document first.
std::string Text(const QString& text)
{
    return text.toLatin1().toStdString();
}

// The letter a "&" marks in a menu text (upper case), or 0 when none does; "&&" is a plain "&".
QChar MnemonicOf(const QString& text)
{
    // The bound keeps text[i + 1] inside the string: a lone "&" at the end marks nothing, and an
    // empty text never enters the loop.
    for (qsizetype i = 0; i + 1 < text.size(); ++i) {
        if (text[i] != QLatin1Char('&'))
            continue;
        if (text[i + 1] != QLatin1Char('&'))
            return text[i + 1].toUpper();
        // Steps over the second half of "&&". Without it "A&&B" would give B, as the second "&"
        // would be read as a mark of its own.
        ++i;
    }
    return QChar();
}

// A view and document that carry out nothing.
class SilentTarget : public CommandTarget {
public:
    bool OnCommand(Cmd) override { return false; }
    bool OnUpdateCommand(Cmd, CommandState&) override { return false; }
};

class MenuKeysTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Starts from an empty recent file list, so entries left by an earlier test can't add
        // items or mnemonics to the menus.
        RecentFiles() = RecentFileList();
        frame.show();
        QApplication::setActiveWindow(&frame);
        // Qt gives keyboard focus and matches shortcuts only in the active window, so no key is
        // sent before this holds.
        ASSERT_TRUE(QTest::qWaitForWindowActive(&frame));
    }

    // A failed assertion can leave a test with a menu still open, and a popup takes the input of
    // the whole application. Closing the active popup uncovers the one below it, so the loop runs
    // until none is left.
    void TearDown() override
    {
        while (QWidget* popup = QApplication::activePopupWidget())
            popup->close();
    }

    // A document window over a plain widget that has the focus, as an editor would.
    QWidget* AddFocusedChild()
    {
        auto* content = new QWidget;
        content->setFocusPolicy(Qt::StrongFocus);
        auto* child = new DocumentWindow(content, &silent, &silent);
        child->SetTitle("a.txt");
        frame.AddChildFrame(child);
        child->show();
        frame.mdiArea()->setActiveSubWindow(child);
        // Comes last because activating the subwindow can itself move the focus.
        content->setFocus();
        return content;
    }

    // The focus as the user has it with either menu in the bar.
    QWidget* FocusWith(bool document)
    {
        if (document)
            return AddFocusedChild();
        frame.setFocus();
        return &frame;
    }

    // Every popup shown with the menu now in the bar, nested ones included, bar first.
    std::vector<QList<QAction*>> ShownMenus()
    {
        std::vector<QList<QAction*>> menus { frame.menuBar()->actions() };
        // The size is read again each turn, so lists appended on the way are visited too, down to
        // any depth. With two menus in the bar they become entries 1 and 2, and a submenu of the
        // first becomes entry 3.
        for (std::size_t i = 0; i < menus.size(); ++i)
            for (QAction* action : menus[i])
                if (action->menu())
                    menus.push_back(action->menu()->actions());
        return menus;
    }

    // Declared before frame and so destroyed after it, because document windows in the frame are
    // given its address.
    SilentTarget silent;
    MainWindow frame;
};
} // namespace

TEST_F(MenuKeysTest, NoItemCarriesItsKeysInItsTextAndEveryKeyedItemShowsThem)
{
    for (bool document : { false, true }) {
        SCOPED_TRACE(document ? "document menu" : "menu without a document");
        FocusWith(document);
        // Qt draws whatever follows a tab in an item's text in the shortcut column, so a key
        // written there could differ from the one that really works.
        for (const QList<QAction*>& menu : ShownMenus())
            for (const QAction* action : menu)
                EXPECT_FALSE(action->text().contains(QLatin1Char('\t'))) << Text(action->text());
    }
    const std::map<Cmd, std::string> shown = {
        { Cmd::FileNew, "Ctrl+N" },
        { Cmd::FileClose, "Ctrl+W" },
        { Cmd::AppExit, "Ctrl+Q" },
        { Cmd::EditRedo, "Ctrl+Shift+Z" },
        { Cmd::FtpReceive, "F5" },
        { Cmd::FtpAutoReceive, "Shift+F5" },
        { Cmd::FtpSend, "F6" },
        { Cmd::FtpAutoSend, "Shift+F6" },
        { Cmd::FtpBrowse, "Ctrl+B" },
    };
    for (const auto& [id, key] : shown) {
        QAction* action = frame.CommandAction(id);
        ASSERT_NE(action, nullptr) << CommandNumber(id);
        // shortcut() is the first of an action's keys, the one shown beside the item. PortableText
        // keeps the spelling independent of the user's language.
        EXPECT_EQ(Text(action->shortcut().toString(QKeySequence::PortableText)), key);
    }
    // Further keys of an action are found only in the whole list, shortcuts().
    EXPECT_TRUE(frame.CommandAction(Cmd::EditRedo)
                    ->shortcuts()
                    .contains(QKeySequence(QStringLiteral("Ctrl+Y"))));
    EXPECT_TRUE(frame.CommandAction(Cmd::FileClose)
                    ->shortcuts()
                    .contains(QKeySequence(QStringLiteral("Ctrl+F4"))));
}

TEST_F(MenuKeysTest, EveryTopMenuAndFtpItemHasAMnemonicNoneTwiceInOneMenu)
{
    const std::vector<Cmd> ftp
        = { Cmd::FtpReceive, Cmd::FtpAutoReceive, Cmd::FtpSend, Cmd::FtpAutoSend, Cmd::FtpBrowse };
    for (bool document : { false, true }) {
        SCOPED_TRACE(document ? "document menu" : "menu without a document");
        FocusWith(document);
        for (QAction* top : frame.menuBar()->actions())
            EXPECT_FALSE(MnemonicOf(top->text()).isNull()) << Text(top->text());
        for (const QList<QAction*>& menu : ShownMenus()) {
            // Made anew for each menu, since the same letter may serve in two different menus.
            std::map<QChar, std::string> used;
            for (const QAction* action : menu) {
                if (action->isSeparator() || !action->isVisible())
                    continue;
                const QChar letter = MnemonicOf(action->text());
                // An action without data gives number 0 here.
                const Cmd id = CommandOfNumber(action->data().toInt());
                if (std::find(ftp.begin(), ftp.end(), id) != ftp.end()) {
                    EXPECT_FALSE(letter.isNull()) << Text(action->text());
                }
                // Items other than the FTP ones may lack a mnemonic. They must not reach the map,
                // where two null letters would count as a clash.
                if (letter.isNull())
                    continue;
                // emplace keeps the first entry, so on a clash "added" is false and "earlier" is
                // the item that took the letter first. "&Open" and "&Options" in one menu would be
                // reported together under O.
                const auto [earlier, added] = used.emplace(letter, Text(action->text()));
                EXPECT_TRUE(added) << Text(action->text()) << " and " << earlier->second;
            }
        }
    }
}

TEST_F(MenuKeysTest, AltAndTheMnemonicOpensEachTopMenu)
{
    for (bool document : { false, true }) {
        SCOPED_TRACE(document ? "document menu" : "menu without a document");
        QWidget* focus = FocusWith(document);
        for (QAction* top : frame.menuBar()->actions()) {
            SCOPED_TRACE(Text(top->text()));
            const QChar letter = MnemonicOf(top->text());
            ASSERT_FALSE(letter.isNull());
            // Qt's key codes for A to Z equal the upper case character codes (F is 0x46 in both),
            // so the cast works because MnemonicOf returns upper case.
            QTest::keyClick(focus, static_cast<Qt::Key>(letter.unicode()), Qt::AltModifier);
            ASSERT_EVENTUALLY(QApplication::activePopupWidget() == top->menu());
            top->menu()->close();
            // The next letter has to reach the focus widget, not a menu that is still open.
            ASSERT_EVENTUALLY(QApplication::activePopupWidget() == nullptr);
        }
    }
}

TEST_F(MenuKeysTest, F10OpensTheFirstMenuOfTheBar)
{
    for (bool document : { false, true }) {
        SCOPED_TRACE(document ? "document menu" : "menu without a document");
        QWidget* focus = FocusWith(document);
        // value() gives null for an empty bar, which the assertion reports, where indexing would
        // be out of range.
        QAction* first = frame.menuBar()->actions().value(0);
        ASSERT_NE(first, nullptr);
        QTest::keyClick(focus, Qt::Key_F10);
        ASSERT_EVENTUALLY(QApplication::activePopupWidget() == first->menu());
        // An open popup alone would not show that the bar itself tracks the menu, which moving on
        // with the arrow keys needs.
        EXPECT_EQ(frame.menuBar()->activeAction(), first);
        // The arrow keys go on from there to the next menu of the bar.
        QTest::keyClick(first->menu(), Qt::Key_Right);
        QAction* second = frame.menuBar()->actions().value(1);
        ASSERT_EVENTUALLY(QApplication::activePopupWidget() == second->menu());
        second->menu()->close();
        ASSERT_EVENTUALLY(QApplication::activePopupWidget() == nullptr);
    }
}
