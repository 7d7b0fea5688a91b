// Draws the queue's pictures (read-only, editable and the four save destinations) as PNG files;
// run once after a change and commit the results: make_queue_pictures <folder>
#include <QCoreApplication>
#include <QDir>
#include <QFont>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPainterPath>

#include <cstdio>
#include <functional>

namespace {
// Every picture is Size by Size pixels, and each drawing function works in that pixel grid on a
// fresh painter.
constexpr int Size = 16;
const QColor DeepBlue(0x1F, 0x24, 0x7A);
const QColor SkyBlue(0x3A, 0x8E, 0xDB);
const QColor Orange(0xF2, 0x8C, 0x28);
const QColor Grey(0x5A, 0x5E, 0x66);
const QColor LightGrey(0xC8, 0xCC, 0xD2);

// The shackle is an open half ring with two short legs, drawn as strokes; the body and the keyhole
// over it are filled shapes.
void drawPadlock(QPainter &p)
{
    p.setPen(QPen(Grey, 1.6));
    p.setBrush(Qt::NoBrush);
    // Qt takes angles in sixteenths of a degree, so 0 to 180 * 16 sweeps the top half of the
    // ellipse.
    p.drawArc(QRectF(4.5, 1.5, 7, 9), 0, 180 * 16);
    p.drawLine(QPointF(4.5, 6), QPointF(4.5, 8));
    p.drawLine(QPointF(11.5, 6), QPointF(11.5, 8));
    p.setPen(Qt::NoPen);
    p.setBrush(Grey);
    p.drawRoundedRect(QRectF(2.5, 7.5, 11, 7.5), 1.5, 1.5);
    p.setBrush(LightGrey);
    p.drawEllipse(QRectF(7, 9.5, 2, 2));
    p.drawRect(QRectF(7.5, 11, 1, 2.2));
}

void drawPencil(QPainter &p)
{
    // Moving the origin to the centre and turning it by -45 degrees lets the pencil be drawn along
    // the x axis and come out diagonal; the painter is not restored, which holds only because save
    // gives every picture its own painter.
    p.translate(8, 8);
    p.rotate(-45);
    p.setPen(Qt::NoPen);
    p.setBrush(Orange);
    // Along x: body from -4.5 to 4.5, then the band up to 6.5 and the rounded end up to 8.3; the
    // wooden tip reaches out to -8 on the other side.
    p.drawRect(QRectF(-4.5, -2, 9, 4));
    p.setBrush(LightGrey);
    p.drawRect(QRectF(4.5, -2, 2, 4));
    p.setBrush(QColor(0xE8, 0x9A, 0xA8));
    p.drawRoundedRect(QRectF(6.5, -2, 1.8, 4), 0.8, 0.8);
    QPainterPath tip;
    tip.moveTo(-4.5, -2);
    tip.lineTo(-8, 0);
    tip.lineTo(-4.5, 2);
    tip.closeSubpath();
    p.setBrush(QColor(0xF3, 0xD9, 0xA4));
    p.drawPath(tip);
    QPainterPath lead;
    // The lead shares the tip's apex at (-8, 0), so it sits at the very point of the triangle.
    lead.moveTo(-6.7, -0.75);
    lead.lineTo(-8, 0);
    lead.lineTo(-6.7, 0.75);
    lead.closeSubpath();
    p.setBrush(Grey);
    p.drawPath(lead);
}

void drawDisk(QPainter &p)
{
    QPainterPath body;
    // The outline cuts the top right corner between (12, 1.5) and (14.5, 4).
    body.moveTo(1.5, 1.5);
    body.lineTo(12, 1.5);
    body.lineTo(14.5, 4);
    body.lineTo(14.5, 14.5);
    body.lineTo(1.5, 14.5);
    body.closeSubpath();
    p.setPen(Qt::NoPen);
    p.setBrush(DeepBlue);
    p.drawPath(body);
    p.setBrush(LightGrey);
    p.drawRect(QRectF(4, 1.5, 7, 4.5));
    p.setBrush(DeepBlue);
    p.drawRect(QRectF(8.5, 2.3, 1.6, 3));
    p.setBrush(Qt::white);
    p.drawRoundedRect(QRectF(3.5, 8.5, 9, 6), 0.8, 0.8);
    p.setPen(QPen(LightGrey, 0.8));
    p.drawLine(QPointF(5, 10.5), QPointF(11, 10.5));
    p.drawLine(QPointF(5, 12.5), QPointF(11, 12.5));
}

void drawGlobe(QPainter &p)
{
    const QRectF ball(1.5, 1.5, 13, 13);
    p.setPen(Qt::NoPen);
    p.setBrush(SkyBlue);
    p.drawEllipse(ball);
    p.setPen(QPen(Qt::white, 1.0));
    p.setBrush(Qt::NoBrush);
    // A narrow ellipse and the straight lines form the globe's grid in white over the filled ball.
    p.drawEllipse(QRectF(5, 1.5, 6, 13));
    p.drawLine(QPointF(8, 1.5), QPointF(8, 14.5));
    p.drawLine(QPointF(1.5, 8), QPointF(14.5, 8));
    p.drawLine(QPointF(2.8, 4.8), QPointF(13.2, 4.8));
    p.drawLine(QPointF(2.8, 11.2), QPointF(13.2, 11.2));
    p.setPen(QPen(DeepBlue, 1.0));
    // The outline comes last so that it covers the ends of the grid lines at the rim.
    p.drawEllipse(ball);
}

// The desktop analysis application: a rounded tile with its edition number.
void drawEdition(QPainter &p, const QColor &tile, const QString &edition)
{
    p.setPen(Qt::NoPen);
    p.setBrush(tile);
    p.drawRoundedRect(QRectF(1, 1, 14, 14), 3, 3);
    // When this family is not installed, Qt substitutes another font; a 12 pixel bold digit fits
    // the 14 pixel tile.
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(12);
    font.setBold(true);
    p.setFont(font);
    p.setPen(Qt::white);
    p.drawText(QRectF(1, 1, 14, 14), Qt::AlignCenter, edition);
}

bool save(const QDir &folder, const QString &name, const std::function<void(QPainter &)> &draw)
{
    // Filling with transparent first leaves every pixel outside the drawn shapes clear.
    QImage image(Size, Size, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    {
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setRenderHint(QPainter::TextAntialiasing);
        draw(painter);
    }
    // False when the file cannot be written, for example when the folder does not exist; the
    // folder is never created here.
    return image.save(folder.filePath(name), "PNG");
}
} // namespace

int main(int argc, char *argv[])
{
    // Text drawing needs a GUI application for its fonts.
    QGuiApplication app(argc, argv);
    // Exit codes: 2 for a wrong argument count, 1 when a picture cannot be written, 0 when all are
    // written.
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_queue_pictures <folder>\n");
        return 2;
    }
    const QDir folder(QString::fromLocal8Bit(argv[1]));
    // The && chain stops at the first failed save, so the pictures after it are not written.
    const bool saved = save(folder, QStringLiteral("readonly.png"), drawPadlock) &&
                       save(folder, QStringLiteral("editable.png"), drawPencil) &&
                       save(folder, QStringLiteral("SaveDestDisk.png"), drawDisk) &&
                       save(folder, QStringLiteral("SaveDestVl.png"), drawGlobe) &&
                       save(folder, QStringLiteral("SaveDestAxo.png"),
                            [](QPainter &p) { drawEdition(p, Orange, QStringLiteral("3")); }) &&
                       save(folder, QStringLiteral("SaveDestAxo4.png"), [](QPainter &p) {
                           drawEdition(p, QColor(0x6A, 0x2C, 0x91), QStringLiteral("4"));
                       });
    if (!saved) {
        std::fprintf(stderr, "make_queue_pictures: cannot write into %s\n", argv[1]);
        return 1;
    }
    return 0;
}
