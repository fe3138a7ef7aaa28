#include "ui/MessageBox.h"

#include <QApplication>
#include <QMessageBox>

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

int MessageBox(const std::string& text, MsgButtons buttons, MsgIcon icon)
{
    if (Answerer())
        return Answerer()(MessageBoxRequest { text, buttons, icon });
    const bool yesNo = buttons == MsgButtons::YesNo;
    QMessageBox box(QtIcon(icon), QStringLiteral("Quillet v1.7"),
        QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size())),
        yesNo ? (QMessageBox::Yes | QMessageBox::No) : QMessageBox::Ok,
        QApplication::activeWindow());
    box.setAccessibleName(QStringLiteral("Quillet v1.7"));
    const int pressed = box.exec();
    if (!yesNo)
        return IDOK;
    return pressed == QMessageBox::Yes ? IDYES : IDNO;
}
