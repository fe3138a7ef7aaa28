/*
 * Holds the control to a single stream selection from two sides. SwitchOffOtherKinds changes the
 * control's settings and unbinds keys once, while the other two functions work on each mouse
 * event: one tells whether it would make a rectangle, the other builds the copy to pass on
 * instead.
 */
#include "editor/StreamSelection.h"

#include <QMouseEvent>
#include <Qsci/qscicommandset.h>
#include <Qsci/qsciscintilla.h>
#include <algorithm>
#include <iterator>

namespace {
// Which modifier makes a rectangle differs by platform and version; neither does anything
// else to a stream selection made with the mouse.
constexpr Qt::KeyboardModifiers RectangleModifiers = Qt::ControlModifier | Qt::AltModifier;

constexpr QsciCommand::Command RectangleCommands[] = {
    QsciCommand::LineDownRectExtend,
    QsciCommand::LineUpRectExtend,
    QsciCommand::CharLeftRectExtend,
    QsciCommand::CharRightRectExtend,
    QsciCommand::HomeRectExtend,
    QsciCommand::VCHomeRectExtend,
    QsciCommand::LineEndRectExtend,
    QsciCommand::PageUpRectExtend,
    QsciCommand::PageDownRectExtend,
};

bool IsRectangleCommand(const QsciCommand& command)
{
    return std::find(std::begin(RectangleCommands), std::end(RectangleCommands), command.command())
        != std::end(RectangleCommands);
}
} // namespace

namespace StreamSelection {
void SwitchOffOtherKinds(QsciScintilla& control)
{
    control.SendScintilla(QsciScintillaBase::SCI_SETMULTIPLESELECTION, 0UL);
    control.SendScintilla(QsciScintillaBase::SCI_SETADDITIONALSELECTIONTYPING, 0UL);
    control.SendScintilla(QsciScintillaBase::SCI_SETMOUSESELECTIONRECTANGULARSWITCH, 0UL);
    for (QsciCommand* command : control.standardCommands()->commands()) {
        if (!IsRectangleCommand(*command))
            continue;
        // A command can have two keys, and 0 unbinds each.
        command->setKey(0);
        command->setAlternateKey(0);
    }
}

bool HasRectangleModifiers(const QMouseEvent& event)
{
    // A move has no button of its own, so the held buttons count too; on release the left button
    // is in button() but no longer in buttons().
    const bool leftButton = event.button() == Qt::LeftButton || (event.buttons() & Qt::LeftButton);
    return leftButton && (event.modifiers() & RectangleModifiers);
}

std::unique_ptr<QMouseEvent> WithoutRectangleModifiers(const QMouseEvent& event)
{
    // Other modifiers stay: Alt+Shift becomes plain Shift.
    auto plain = std::make_unique<QMouseEvent>(event.type(), event.position(),
        event.scenePosition(), event.globalPosition(), event.button(), event.buttons(),
        event.modifiers() & ~RectangleModifiers, event.pointingDevice());
    // The constructor takes no timestamp, so the copy would otherwise report 0.
    plain->setTimestamp(event.timestamp());
    return plain;
}
} // namespace StreamSelection
