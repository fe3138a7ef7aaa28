#pragma once

#include <QObject>

#include "ui/CommandTarget.h"

class CVellView;

// The transfer commands of one editor window. It lives as a child of its view, so it goes when
// the window goes.
class CTransferCommands : public QObject, public CommandTarget {
    Q_OBJECT
public:
    // Creates the handler and attaches it to the view's command route.
    static void AttachTo(CVellView& view);

    bool OnCommand(Cmd id) override;
    bool OnUpdateCommand(Cmd id, CommandState& state) override;

private:
    explicit CTransferCommands(CVellView& view);

    CVellView& m_view;
};
