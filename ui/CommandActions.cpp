/*
 * Builds the actions behind menus, toolbar and keyboard from the resource tables and funnels them
 * into one signal, commandTriggered. Menu items and window accelerators are separate actions
 * carrying the same command number and the same keys from KeysOf. A click arrives through
 * QAction::triggered, while a key press is caught earlier by eventFilter, which reads the number
 * back from the action. Recent-file entries are a fixed set of slots, filled or hidden as the list
 * changes.
 */
#include "ui/CommandActions.h"

#include <QAction>
#include <QEvent>
#include <QKeySequence>
#include <QWidget>
#include <algorithm>

#include "resources/AcceleratorTable.h"
#include "resources/CommandIds.h"
#include "resources/MenuResources.h"
#include "resources/StringTable.h"
#include "text/Format.h"
#include "ui/CommandObjectName.h"
#include "ui/Icons.h"
#include "ui/Latin1Text.h"

namespace {
// Every command item of a menu, nested popups included.
template <typename Visit> void ForEachCommand(const std::vector<MenuItem>& items, Visit visit)
{
    // Popups are descended into in place, so commands are visited in menu order; items of other
    // kinds are skipped.
    for (const MenuItem& item : items) {
        if (item.kind == MenuItem::Kind::Popup)
            ForEachCommand(item.items, visit);
        else if (item.kind == MenuItem::Kind::Command)
            visit(item);
    }
}

QKeySequence KeyOf(const Accelerator& accelerator)
{
    // Portable text is parsed the same way in every locale, so the table's key names don't depend
    // on the user's language.
    return QKeySequence(Latin1Text(accelerator.key), QKeySequence::PortableText);
}

// Commands the desktop has a key of its own for: its keys join the table's, after them.
QKeySequence::StandardKey StandardKeyOf(Cmd id)
{
    switch (id) {
    case Cmd::EditRedo:
        return QKeySequence::Redo;
    case Cmd::FileClose:
        return QKeySequence::Close;
    case Cmd::AppExit:
        return QKeySequence::Quit;
    default:
        return QKeySequence::UnknownKey;
    }
}

// Keeps a desktop key from being added to one command when the table already gives it to a
// different one, which would make the key ambiguous.
bool TableBindsToAnother(const QKeySequence& key, Cmd id)
{
    for (const Accelerator& accelerator : AcceleratorTable::ForMainWindow())
        if (accelerator.id != id && KeyOf(accelerator) == key)
            return true;
    return false;
}

// A menu shows "&" as a mnemonic marker, so a path's own "&" is doubled.
QString MenuEscaped(const QString& text)
{
    QString escaped = text;
    return escaped.replace(QLatin1Char('&'), QLatin1String("&&"));
}
} // namespace

CommandActions::CommandActions(QWidget* owner)
    : QObject(owner)
{
    CreateCommands();
    CreateRecentFileSlots();
    CreateAccelerators(owner);
}

QAction* CommandActions::Command(Cmd id) const
{
    // Uses find because operator[] would insert a null action for an unknown id.
    const auto found = m_commands.find(id);
    return found == m_commands.end() ? nullptr : found->second;
}

Cmd CommandActions::CommandOf(const QAction* action)
{
    // An action without data yields an invalid variant, which converts to 0.
    return CommandOfNumber(action->data().toInt());
}

QAction* CommandActions::NewAction(Cmd id, const QString& text)
{
    auto* action = new QAction(text, this);
    action->setObjectName(CommandObjectName(id, "Action"));
    action->setData(CommandNumber(id));
    action->setStatusTip(Latin1Text(StringTable::Prompt(id)));
    // The id is captured by value, since the connection outlives this call.
    connect(action, &QAction::triggered, this, [this, id] { emit commandTriggered(id); });
    return action;
}

void CommandActions::CreateCommands()
{
    for (int menuId : { MenuResources::NoDocument, MenuResources::Document }) {
        ForEachCommand(MenuResources::Menu(menuId), [this](const MenuItem& item) {
            // Both menus can contain the same command; the first one met supplies the text and the
            // single shared action. The recent-file id is skipped because its slots are built
            // separately.
            if (item.id == Cmd::RecentFileFirst || m_commands.count(item.id))
                return;
            QAction* action = NewAction(item.id, Latin1Text(item.text));
            ShowKeys(*action, item.id);
            action->installEventFilter(this);
            // With no tooltip set, Qt falls back to the action's text.
            const std::string tooltip = StringTable::Tooltip(item.id);
            if (!tooltip.empty())
                action->setToolTip(Latin1Text(tooltip));
            action->setIcon(ToolbarIcon(item.id));
            action->setIconVisibleInMenu(false);
            m_commands[item.id] = action;
        });
    }
}

void CommandActions::CreateRecentFileSlots()
{
    // Made directly, not through NewAction, so it has no connection to commandTriggered.
    m_recentPlaceholder = new QAction(QStringLiteral("Recent File"), this);
    m_recentPlaceholder->setObjectName(QStringLiteral("recentFilePlaceholderAction"));
    m_recentPlaceholder->setData(CommandNumber(Cmd::RecentFileFirst));
    m_recentPlaceholder->setEnabled(false);
    m_recentPlaceholder->setStatusTip(Latin1Text(StringTable::Prompt(Cmd::RecentFileFirst)));
    for (int i = 0; i < RecentFileList::Size; ++i) {
        m_recentEntries[static_cast<std::size_t>(i)] = NewAction(RecentFile(i), {});
        // Slots stay hidden until ShowRecentFiles gives them a path.
        m_recentEntries[static_cast<std::size_t>(i)]->setVisible(false);
    }
}

void CommandActions::ShowRecentFiles(const RecentFileList& list)
{
    const auto& entries = list.Entries();
    m_recentPlaceholder->setVisible(entries.empty());
    // Runs over the slots, not the list, so leftover slots are hidden and entries beyond the last
    // slot are ignored. For the first entry, the path "a&b.txt" gives "&1 a&&b.txt": the 1 is the
    // mnemonic and the path shows a single "&".
    for (std::size_t i = 0; i < m_recentEntries.size(); ++i) {
        QAction* entry = m_recentEntries[i];
        entry->setVisible(i < entries.size());
        if (i < entries.size())
            entry->setText(
                Latin1Text(Format("&%zu ", i + 1)) + MenuEscaped(Latin1Text(entries[i])));
    }
}

QList<QKeySequence> CommandActions::KeysOf(Cmd id)
{
    QList<QKeySequence> keys;
    for (const Accelerator& accelerator : AcceleratorTable::ForMainWindow())
        if (accelerator.id == id)
            keys.append(KeyOf(accelerator));
    // If the table gave Redo Ctrl+Y and the desktop listed Ctrl+Y and Ctrl+Shift+Z, the result
    // would be Ctrl+Y, Ctrl+Shift+Z: the repeat is dropped, and the second joins only if no other
    // command in the table holds it.
    if (const QKeySequence::StandardKey standard = StandardKeyOf(id);
        standard != QKeySequence::UnknownKey)
        for (const QKeySequence& key : QKeySequence::keyBindings(standard))
            if (!keys.contains(key) && !TableBindsToAnother(key, id))
                keys.append(key);
    return keys;
}

void CommandActions::ShowKeys(QAction& action, Cmd id)
{
    // The window's accelerators carry the keys out; an item only shows them and tells them to
    // screen readers. As a widget shortcut an item's key is live only while the menu bar itself
    // has the focus, and then either of the two may get the key: both take the route.
    action.setShortcuts(KeysOf(id));
    action.setShortcutContext(Qt::WidgetShortcut);
}

bool CommandActions::eventFilter(QObject* watched, QEvent* event)
{
    // A key goes to one of the actions bound to it, flagged as ambiguous when two are live; it
    // takes the route once either way, and the route asks the command's state.
    if (event->type() == QEvent::Shortcut) {
        if (const auto* action = qobject_cast<QAction*>(watched)) {
            emit commandTriggered(CommandOf(action));
            // Consuming the event stops QAction from handling it too, so triggered isn't emitted
            // and the command isn't sent twice.
            return true;
        }
    }
    return QObject::eventFilter(watched, event);
}

QList<QKeySequence> CommandActions::AcceleratorKeys()
{
    QList<QKeySequence> keys;
    for (Cmd id : AcceleratorCommands())
        keys.append(KeysOf(id));
    return keys;
}

std::vector<Cmd> CommandActions::AcceleratorCommands()
{
    std::vector<Cmd> ids;
    // A command with several keys has several table rows; rows for A, B, A give A, B. Without
    // this, CreateAccelerators would bind the same keys to two actions.
    for (const Accelerator& accelerator : AcceleratorTable::ForMainWindow())
        if (std::find(ids.begin(), ids.end(), accelerator.id) == ids.end())
            ids.push_back(accelerator.id);
    return ids;
}

void CommandActions::CreateAccelerators(QWidget* owner)
{
    for (Cmd id : AcceleratorCommands()) {
        const QList<QKeySequence> sequences = KeysOf(id);
        auto* key = new QAction(this);
        key->setObjectName(CommandObjectName(id, "Shortcut"));
        key->setData(CommandNumber(id));
        // One action holds all the keys of its command.
        key->setShortcuts(sequences);
        key->setShortcutContext(Qt::WindowShortcut);
        key->installEventFilter(this);
        connect(key, &QAction::triggered, this, [this, id] { emit commandTriggered(id); });
        // A window shortcut is live only through a widget its action is attached to; being a child
        // of this object is not enough.
        owner->addAction(key);
    }
}
