#pragma once

#include <string>

#include "resources/CommandIds.h"

// What a state query can change about a command's menu item or button.
struct CommandState {
    bool enabled = true;
    bool checked = false;
};

// One link of the command route: the active view, then its document, then the frame, then the
// application. A link that returns true has handled the command (or answered its state query)
// and the route stops there. A link answers the state query of every command it carries out;
// a command no link answers for is greyed and not carried out.
class CommandTarget {
public:
    virtual ~CommandTarget() = default;
    virtual bool OnCommand(Cmd id) = 0;
    virtual bool OnUpdateCommand(Cmd id, CommandState& state)
    {
        (void)id;
        (void)state;
        return false;
    }
};
