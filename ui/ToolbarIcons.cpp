// The toolbar button images. Each is drawn on the bar's 15 by 15 grid; lines sit on half units
// so that they fall on whole pixels at 1x and stay sharp at every higher scale.
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <functional>

#include "resources/CommandIds.h"
#include "resources/ToolbarResource.h"
#include "ui/Icons.h"

namespace {
using Art = std::function<void(QPainter&)>;

const QColor kInk(40, 40, 40);
const QColor kPaper(255, 255, 255);
const QColor kFolder(232, 190, 70);
const QColor kDisk(50, 80, 160);
const QColor kSendGreen(0, 150, 0);
const QColor kReceiveBlue(20, 90, 210);
const QColor kRed(200, 30, 30);

QPen Pen(const QColor& colour, qreal width = 1.0)
{
    return QPen(colour, width, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin);
}

void Page(QPainter& p, const QRectF& r)
{
    p.setPen(Pen(kInk));
    p.setBrush(kPaper);
    p.drawRect(r);
}

void TextLines(QPainter& p, qreal left, qreal right, qreal top, qreal bottom)
{
    p.setPen(Pen(QColor(120, 120, 120)));
    for (qreal y = top; y <= bottom; y += 2)
        p.drawLine(QPointF(left, y), QPointF(right, y));
}

void DrawNew(QPainter& p)
{
    QPainterPath page;
    page.moveTo(3.5, 1.5);
    page.lineTo(9.5, 1.5);
    page.lineTo(12.5, 4.5);
    page.lineTo(12.5, 13.5);
    page.lineTo(3.5, 13.5);
    page.closeSubpath();
    p.setPen(Pen(kInk));
    p.setBrush(kPaper);
    p.drawPath(page);
    p.drawPolyline(QPolygonF({ QPointF(9.5, 1.5), QPointF(9.5, 4.5), QPointF(12.5, 4.5) }));
}

void DrawOpen(QPainter& p)
{
    p.setPen(Pen(kInk));
    p.setBrush(kFolder.darker(115));
    p.drawPolygon(QPolygonF({ QPointF(1.5, 3.5), QPointF(5.5, 3.5), QPointF(6.5, 4.5),
        QPointF(11.5, 4.5), QPointF(11.5, 12.5), QPointF(1.5, 12.5) }));
    p.setBrush(kFolder);
    p.drawPolygon(QPolygonF(
        { QPointF(3.5, 7.5), QPointF(13.5, 7.5), QPointF(11.5, 12.5), QPointF(1.5, 12.5) }));
}

void DrawSave(QPainter& p)
{
    p.setPen(Pen(kInk));
    p.setBrush(kDisk);
    p.drawPolygon(QPolygonF({ QPointF(1.5, 1.5), QPointF(12.5, 1.5), QPointF(13.5, 2.5),
        QPointF(13.5, 13.5), QPointF(1.5, 13.5) }));
    p.setBrush(kPaper);
    p.drawRect(QRectF(3.5, 1.5, 8, 5));
    p.setBrush(QColor(190, 190, 190));
    p.drawRect(QRectF(4.5, 9.5, 6, 4));
    p.fillRect(QRectF(8, 10, 1.5, 3), kInk);
}

void DrawCut(QPainter& p)
{
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Pen(kInk, 1.2));
    p.drawLine(QPointF(5.5, 9), QPointF(10, 1.5));
    p.drawLine(QPointF(9.5, 9), QPointF(5, 1.5));
    p.setPen(Pen(kRed, 1.2));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(QPointF(4.5, 11), 2.2, 2.2);
    p.drawEllipse(QPointF(10.5, 11), 2.2, 2.2);
}

void DrawCopy(QPainter& p)
{
    Page(p, QRectF(1.5, 1.5, 7, 9));
    TextLines(p, 3, 7, 3.5, 7.5);
    Page(p, QRectF(5.5, 4.5, 7, 9));
    TextLines(p, 7, 11, 6.5, 11.5);
}

void DrawPaste(QPainter& p)
{
    p.setPen(Pen(kInk));
    p.setBrush(QColor(170, 120, 60));
    p.drawRect(QRectF(1.5, 2.5, 9, 11));
    p.setBrush(QColor(200, 200, 200));
    p.drawRect(QRectF(3.5, 1.5, 5, 2));
    Page(p, QRectF(6.5, 5.5, 7, 8));
    TextLines(p, 8, 12, 7.5, 11.5);
}

void DrawPrintPreview(QPainter& p)
{
    Page(p, QRectF(3.5, 1.5, 8, 5));
    p.setPen(Pen(kInk));
    p.setBrush(QColor(170, 170, 170));
    p.drawRect(QRectF(1.5, 6.5, 12, 5));
    Page(p, QRectF(3.5, 11.5, 8, 2));
    p.fillRect(QRectF(11, 8, 1.5, 1.5), kSendGreen);
}

void DrawAbout(QPainter& p)
{
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Pen(kReceiveBlue.darker(130)));
    p.setBrush(kReceiveBlue);
    p.drawEllipse(QRectF(1, 1, 13, 13));
    QPainterPath hook;
    hook.moveTo(5.3, 5.6);
    hook.arcTo(QRectF(5.2, 3.2, 4.6, 4.6), 170, -260);
    hook.lineTo(7.5, 9.3);
    p.setPen(QPen(kPaper, 1.6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
    p.drawPath(hook);
    p.setPen(Qt::NoPen);
    p.setBrush(kPaper);
    p.drawEllipse(QPointF(7.5, 11.6), 0.95, 0.95);
}

// A small page on the left and an arrow on the right: up for a send, down for a receive; an
// automatic transfer has a second arrow head.
void DrawTransfer(QPainter& p, bool up, bool automatic)
{
    Page(p, QRectF(1.5, 3.5, 6, 9));
    TextLines(p, 3, 6, 5.5, 10.5);
    const QColor colour = up ? kSendGreen : kReceiveBlue;
    p.setPen(Pen(colour, 2));
    p.drawLine(QPointF(11.5, 3), QPointF(11.5, 13));
    p.setPen(Qt::NoPen);
    p.setBrush(colour);
    const auto head = [&](qreal tip) {
        const qreal base = up ? tip + 4 : tip - 4;
        p.drawPolygon(QPolygonF({ QPointF(8.5, base), QPointF(11.5, tip), QPointF(14.5, base) }));
    };
    head(up ? 1 : 14);
    if (automatic)
        head(up ? 5 : 10);
}

void DrawDetab(QPainter& p)
{
    p.setPen(Pen(kInk));
    p.drawLine(QPointF(1.5, 7.5), QPointF(9.5, 7.5));
    p.drawLine(QPointF(12.5, 3.5), QPointF(12.5, 11.5));
    p.setPen(Qt::NoPen);
    p.setBrush(kInk);
    p.drawPolygon(QPolygonF({ QPointF(8, 4.5), QPointF(12, 7.5), QPointF(8, 10.5) }));
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(kRed, 1.5, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(2.5, 13), QPointF(12.5, 2));
}

Art ArtFor(int commandId)
{
    switch (commandId) {
    case Cmd::FileNew:
        return DrawNew;
    case Cmd::FileOpen:
        return DrawOpen;
    case Cmd::FileSave:
        return DrawSave;
    case Cmd::EditCut:
        return DrawCut;
    case Cmd::EditCopy:
        return DrawCopy;
    case Cmd::EditPaste:
        return DrawPaste;
    case Cmd::FilePrintPreview:
        return DrawPrintPreview;
    case Cmd::AppAbout:
        return DrawAbout;
    case Cmd::FtpSend:
        return [](QPainter& p) { DrawTransfer(p, true, false); };
    case Cmd::FtpAutoSend:
        return [](QPainter& p) { DrawTransfer(p, true, true); };
    case Cmd::FtpReceive:
        return [](QPainter& p) { DrawTransfer(p, false, false); };
    case Cmd::FtpAutoReceive:
        return [](QPainter& p) { DrawTransfer(p, false, true); };
    case Cmd::DetabNow:
        return DrawDetab;
    default:
        return {};
    }
}

QPixmap Render(const Art& art, int scale)
{
    const int size = ToolbarResource::ImageSize * scale;
    QPixmap pixmap(size, size);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.scale(scale, scale);
    art(p);
    return pixmap;
}
} // namespace

QIcon ToolbarIcon(int commandId)
{
    const Art art = ArtFor(commandId);
    if (!art)
        return {};
    QIcon icon;
    for (int scale = 1; scale <= 4; ++scale)
        icon.addPixmap(Render(art, scale));
    return icon;
}
