/*
 * Builds a frameless modal pop-up around one fixed help text. HelpText() keeps the text with CR LF
 * line ends, and the constructor converts a copy for the text control. Positions and sizes are
 * given in dialog units and turned into pixels against the dialog, then applied to children of the
 * border frame.
 */
#include "transfer/RemoteFileHelpDialog.h"

#include <QFrame>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "ui/DialogUnits.h"
#include "ui/Latin1Text.h"

namespace {
QRect Units(const QWidget* dialog, int x, int y, int width, int height)
{
    return QRect(DialogUnits::ToPixelsX(dialog, x), DialogUnits::ToPixelsY(dialog, y),
        DialogUnits::ToPixelsX(dialog, width), DialogUnits::ToPixelsY(dialog, height));
}
} // namespace

const std::string& RemoteFileHelpDialog::HelpText()
{
    // Built on the first call and kept until the program ends, so the reference returned stays
    // valid.
    static const std::string text
        = "Machine:\r\n"
          "  DNS Name (ftp.example.com) or IP address (192.0.2.10) of\r\n"
          "  Remote Machine.\r\n"
          "\r\n"
          "User ID and Password:\r\n"
          "  Your Login Name and Password for the Remote machine.\r\n"
          "\r\n"
          "File Name:\r\n"
          "  Enter name (and optional Path) of File on Remote Machine.\r\n"
          "  (The Template Box may be used to modify the Path.)\r\n"
          "\r\n"
          "Template:\r\n"
          "  Expand the File Name Using Template.\r\n"
          "\r\n"
          "  eg:  /FullPath/#   or  'FullQual.OtherPDS(#)' \r\n"
          "       The # will be replaced by the text from the\r\n"
          "       File Name Edit Box.\r\n"
          "\r\n"
          "Notes:\r\n"
          "  If a Full Path is specified in the File Name Box the\r\n"
          "  Template Box should be left Blank or as a single #.\r\n"
          "\r\n"
          "  For MVS machines 'normal' conventions apply.\r\n"
          "  ie. Defaults to your HQual unless enclosed in 'quotes'\r\n"
          "\r\n"
          "    eg:    MYQUAL.MYPDS(MYFILE)\r\n"
          "    or:  ' FULLQUAL.OTHERPDS(FILE) '\r\n";
    return text;
}

RemoteFileHelpDialog::RemoteFileHelpDialog(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint)
{
    setObjectName(QStringLiteral("remoteFileHelpDialog"));
    setAccessibleName(QStringLiteral("Remote File Help"));
    // Reads back the accessible name, so it must follow the call that sets it.
    setWindowTitle(accessibleName());
    setModal(true);

    // Without a caption bar the window manager draws no edge, so the dialog draws its own.
    auto* border = new QFrame(this);
    border->setObjectName(QStringLiteral("borderFrame"));
    border->setFrameStyle(QFrame::Box | QFrame::Plain);
    auto* outer = new QVBoxLayout(this);
    // With no margins the frame's origin is the dialog's own, so positions worked out for the
    // dialog also fit the frame's children.
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(border);

    m_edit = new QPlainTextEdit(border);
    m_edit->setObjectName(QStringLiteral("helpTextEdit"));
    m_edit->setAccessibleName(QStringLiteral("Help Text"));
    m_edit->setReadOnly(true);
    m_edit->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    m_edit->setLineWrapMode(QPlainTextEdit::NoWrap);
    const std::string& text = HelpText();
    QString shown = Latin1Text(text);
    shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    m_edit->setPlainText(shown);
    // The units leave an even edge: 7 + 284 = 291 of 298 across. Downwards the text ends at 90,
    // the button runs from 97 to 111, and 7 of 118 remain.
    m_edit->setGeometry(Units(this, 7, 7, 284, 83));

    auto* dismiss = new QPushButton(QStringLiteral("Dismiss"), border);
    dismiss->setObjectName(QStringLiteral("dismissButton"));
    dismiss->setAccessibleName(QStringLiteral("Dismiss"));
    // Enter presses the default button and ends in accept(); Escape still closes through QDialog's
    // reject().
    dismiss->setDefault(true);
    dismiss->setGeometry(Units(this, 123, 97, 50, 14));
    connect(dismiss, &QPushButton::clicked, this, &QDialog::accept);

    // The edit and the button are placed by hand, outside any layout, and would not follow a
    // resize.
    setFixedSize(DialogUnits::ToPixels(this, 298, 118));
}
