#include "ui/CommandActions.h"

#include <QAction>
#include <QKeySequence>
#include <QWidget>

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
    for (const MenuItem& item : items) {
        if (item.kind == MenuItem::Kind::Popup)
            ForEachCommand(item.items, visit);
        else if (item.kind == MenuItem::Kind::Command)
            visit(item);
    }
}

QKeySequence KeyOf(const Accelerator& accelerator)
{
    return QKeySequence(Latin1Text(accelerator.key), QKeySequence::PortableText);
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
    const auto found = m_commands.find(id);
    return found == m_commands.end() ? nullptr : found->second;
}

Cmd CommandActions::CommandOf(const QAction* action)
{
    return CommandOfNumber(action->data().toInt());
}

QAction* CommandActions::NewAction(Cmd id, const QString& text)
{
    auto* action = new QAction(text, this);
    action->setObjectName(CommandObjectName(id, "Action"));
    action->setData(CommandNumber(id));
    action->setStatusTip(Latin1Text(StringTable::Prompt(id)));
    connect(action, &QAction::triggered, this, [this, id] { emit commandTriggered(id); });
    return action;
}

void CommandActions::CreateCommands()
{
    for (int menuId : { MenuResources::NoDocument, MenuResources::Document }) {
        ForEachCommand(MenuResources::Menu(menuId), [this](const MenuItem& item) {
            if (item.id == Cmd::RecentFileFirst || m_commands.count(item.id))
                return;
            // The text keeps its tab: the menu shows what follows it as the key.
            QAction* action = NewAction(item.id, Latin1Text(item.text));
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
    m_recentPlaceholder = new QAction(QStringLiteral("Recent File"), this);
    m_recentPlaceholder->setObjectName(QStringLiteral("recentFilePlaceholderAction"));
    m_recentPlaceholder->setData(CommandNumber(Cmd::RecentFileFirst));
    m_recentPlaceholder->setEnabled(false);
    m_recentPlaceholder->setStatusTip(Latin1Text(StringTable::Prompt(Cmd::RecentFileFirst)));
    for (int i = 0; i < RecentFileList::Size; ++i) {
        m_recentEntries[static_cast<std::size_t>(i)] = NewAction(RecentFile(i), {});
        m_recentEntries[static_cast<std::size_t>(i)]->setVisible(false);
    }
}

void CommandActions::ShowRecentFiles(const RecentFileList& list)
{
    const auto& entries = list.Entries();
    m_recentPlaceholder->setVisible(entries.empty());
    for (std::size_t i = 0; i < m_recentEntries.size(); ++i) {
        QAction* entry = m_recentEntries[i];
        entry->setVisible(i < entries.size());
        if (i < entries.size())
            entry->setText(
                Latin1Text(Format("&%zu ", i + 1)) + MenuEscaped(Latin1Text(entries[i])));
    }
}

QList<QKeySequence> CommandActions::AcceleratorKeys()
{
    QList<QKeySequence> keys;
    for (const Accelerator& accelerator : AcceleratorTable::ForMainWindow())
        keys.append(KeyOf(accelerator));
    return keys;
}

void CommandActions::CreateAccelerators(QWidget* owner)
{
    std::map<Cmd, QList<QKeySequence>> keys;
    for (const Accelerator& accelerator : AcceleratorTable::ForMainWindow())
        keys[accelerator.id].append(KeyOf(accelerator));
    for (const auto& [id, sequences] : keys) {
        auto* key = new QAction(this);
        key->setObjectName(CommandObjectName(id, "Shortcut"));
        key->setData(CommandNumber(id));
        key->setShortcuts(sequences);
        key->setShortcutContext(Qt::WindowShortcut);
        connect(key, &QAction::triggered, this, [this, id = id] { emit commandTriggered(id); });
        owner->addAction(key);
    }
}
