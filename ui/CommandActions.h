#pragma once

#include <QKeySequence>
#include <QList>
#include <QObject>
#include <array>
#include <map>
#include <vector>

#include "resources/CommandIds.h"
#include "ui/RecentFileList.h"

class QAction;

// One action per command of the menus and the toolbar, shared by both, carrying its command id
// (QAction::data), its menu text, its prompt (status tip) and its tooltip; the recent-file
// slots of the File menus; and the accelerator keys, which are actions of their own so that a
// key works whatever menu is shown and whatever state its item was last shown in (the route
// asks the command's state as the key is pressed). The items show the same keys. Triggering
// any of them emits commandTriggered with the id.
class CommandActions : public QObject {
    Q_OBJECT
public:
    explicit CommandActions(QWidget* owner);

    // The action of a command of the menus or the toolbar; null for any other id.
    QAction* Command(Cmd id) const;
    const std::map<Cmd, QAction*>& Commands() const { return m_commands; }
    // The command an action carries (Cmd::None for an action that carries none).
    [[nodiscard]] static Cmd CommandOf(const QAction* action);

    // The greyed "Recent File" item shown while the list is empty.
    QAction* RecentPlaceholder() const { return m_recentPlaceholder; }
    QAction* RecentEntry(int index) const
    {
        return m_recentEntries[static_cast<std::size_t>(index)];
    }
    // Shows the list's entries as "&1 path" ... or the placeholder when it is empty.
    void ShowRecentFiles(const RecentFileList& list);

    // Every key of the accelerators, for controls that must leave them to the window.
    [[nodiscard]] static QList<QKeySequence> AcceleratorKeys();
    // A command's keys, the one its item shows first: the accelerator table's, then those the
    // desktop gives its standard command (Redo, Close, Quit) unless the table binds them
    // otherwise. Empty for a command without keys.
    [[nodiscard]] static QList<QKeySequence> KeysOf(Cmd id);
    // Lets a menu item show its command's keys beside its text and tell them to screen readers,
    // without binding them a second time.
    static void ShowKeys(QAction& action, Cmd id);

signals:
    void commandTriggered(Cmd id);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void CreateCommands();
    void CreateRecentFileSlots();
    void CreateAccelerators(QWidget* owner);
    // The commands of the accelerator table, each once, in its order.
    [[nodiscard]] static std::vector<Cmd> AcceleratorCommands();
    QAction* NewAction(Cmd id, const QString& text);

    std::map<Cmd, QAction*> m_commands;
    QAction* m_recentPlaceholder = nullptr;
    std::array<QAction*, RecentFileList::Size> m_recentEntries {};
};
