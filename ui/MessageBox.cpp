#include "ui/MessageBox.h"

#include <QApplication>
#include <QCursor>
#include <QMessageBox>

#include "resources/ProgramNames.h"
#include "ui/Latin1Text.h"

namespace {
MessageBoxAnswerer& Answerer()
{
    static MessageBoxAnswerer answerer;
    return answerer;
}

QMessageBox::Icon QtIcon(MsgIcon icon)
{
    switch (icon) {
    case MsgIcon::Information:
        return QMessageBox::Information;
    case MsgIcon::Exclamation:
    case MsgIcon::Warning:
        break;
    }
    return QMessageBox::Warning;
}
} // namespace

void SetMessageBoxAnswerer(MessageBoxAnswerer answerer)
{
    Answerer() = std::move(answerer);
}

Answer MessageBox(const std::string& text, MsgButtons buttons, MsgIcon icon)
{
    return MessageBox(MessageBoxRequest { text, buttons, icon });
}

Answer MessageBox(const MessageBoxRequest& request)
{
    if (Answerer())
        return Answerer()(request);
    const MsgButtons buttons = request.buttons;
    QMessageBox::StandardButtons shown = QMessageBox::Ok;
    if (buttons == MsgButtons::YesNo)
        shown = QMessageBox::Yes | QMessageBox::No;
    else if (buttons == MsgButtons::YesNoCancel)
        shown = QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel;
    const QString caption = QString::fromLatin1(ProgramNames::Title);
    QMessageBox box(QtIcon(request.icon), caption, ShownText(request.text, request.encoding), shown,
        QApplication::activeWindow());
    box.setAccessibleName(caption);
    // Names in the texts may hold "<" or "&": they are shown as they are, never as markup.
    box.setTextFormat(Qt::PlainText);
    // A box met during a long command waits for the user, so it shows the ordinary pointer
    // even while the command's busy cursor is up.
    QApplication::setOverrideCursor(QCursor(Qt::ArrowCursor));
    const int pressed = box.exec();
    QApplication::restoreOverrideCursor();
    if (buttons == MsgButtons::Ok)
        return Answer::Ok;
    if (pressed == QMessageBox::Yes)
        return Answer::Yes;
    // Escape or the close box of a Yes/No/Cancel box means Cancel.
    return pressed == QMessageBox::No || buttons == MsgButtons::YesNo ? Answer::No : Answer::Cancel;
}
