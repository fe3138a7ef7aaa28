/*
 * Frees a key from an editor control's commands.
 */
#include "editor/ControlKeyBindings.h"

#include <Qsci/qscicommandset.h>

void DropControlBindings(QsciCommandSet& commands, int key)
{
    // Each pass unbinds the command found, so the search moves on to the next.
    while (QsciCommand* command = commands.boundTo(key)) {
        if (command->key() == key)
            command->setKey(0);
        if (command->alternateKey() == key)
            command->setAlternateKey(0);
    }
}
