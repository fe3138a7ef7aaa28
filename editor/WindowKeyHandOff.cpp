/*
 * Records key combinations while dropping the control's bindings for them, then matches key events
 * against that record.
 */
#include "editor/WindowKeyHandOff.h"

#include <QKeyEvent>
#include <Qsci/qscicommandset.h>

#include "editor/ControlKeyBindings.h"

void WindowKeyHandOff::Leave(QsciCommandSet& commands, const QList<QKeySequence>& keys)
{
    for (const QKeySequence& sequence : keys) {
        if (sequence.isEmpty())
            continue;
        // Only the first chord counts: "Ctrl+K, Ctrl+C" leaves Ctrl+K to the window.
        const QKeyCombination combination = sequence[0];
        m_keys.append(combination);
        // QScintilla claims, ahead of the window's shortcuts, every key it has a binding for.
        DropControlBindings(commands, combination.toCombined());
    }
}

bool WindowKeyHandOff::IsLeftToWindow(const QKeyEvent& event) const
{
    // Qt flags keypad keys with an extra modifier, which would defeat the exact match.
    const QKeyCombination pressed(
        event.modifiers() & ~Qt::KeypadModifier, static_cast<Qt::Key>(event.key()));
    return m_keys.contains(pressed);
}
