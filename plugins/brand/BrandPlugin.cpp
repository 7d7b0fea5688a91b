/*
 * Fills the branding record with the program's title, addresses and pictures, all drawn once in
 * the constructor with QPainter. gradientStrip makes the sky-to-deep-blue background that the
 * banners, fill strip and splash start from. drawMark paints the orange arc and white deck scaled
 * to any rectangle, so the icon, left banner and splash differ only in size and text.
 */
#include "BrandPlugin.h"

#include <QFont>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

namespace {
const QColor DeepBlue(0x1F, 0x24, 0x7A);
const QColor SkyBlue(0x3A, 0x8E, 0xDB);
const QColor Orange(0xF2, 0x8C, 0x28);
// Shared by both banners and the fill strip, so they line up in one bar of equal height.
constexpr int BannerHeight = 48;

// A bridge arc over a track: the program's mark.
void drawMark(QPainter &painter, const QRectF &area)
{
    painter.setRenderHint(QPainter::Antialiasing);
    // Pen widths scale with the area: a 48-pixel-high area gives a 5.76-pixel arc.
    QPen arc(Orange, area.height() * 0.12, Qt::SolidLine, Qt::RoundCap);
    painter.setPen(arc);
    const QRectF arcBox(area.left() + area.width() * 0.1, area.top() + area.height() * 0.25,
                        area.width() * 0.8, area.height() * 1.0);
    // Qt angles are in sixteenths of a degree: the arc starts at 20° and spans 140°. The arc box
    // extends below the area, and only its upper part is drawn.
    painter.drawArc(arcBox, 20 * 16, 140 * 16);
    painter.setPen(QPen(Qt::white, area.height() * 0.08, Qt::SolidLine, Qt::RoundCap));
    const qreal deck = area.top() + area.height() * 0.72;
    painter.drawLine(QPointF(area.left() + area.width() * 0.08, deck),
                     QPointF(area.right() - area.width() * 0.08, deck));
}

QPixmap gradientStrip(int width, int height)
{
    // The pixmap starts unfilled. fillRect over its whole rectangle covers every pixel.
    QPixmap pixmap(width, height);
    QPainter painter(&pixmap);
    QLinearGradient gradient(0, 0, 0, height);
    gradient.setColorAt(0, SkyBlue);
    gradient.setColorAt(1, DeepBlue);
    painter.fillRect(pixmap.rect(), gradient);
    return pixmap;
}

QPixmap icon()
{
    QPixmap pixmap(64, 64);
    // Transparent, so the corners outside the rounded square stay clear.
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath rounded;
    rounded.addRoundedRect(QRectF(2, 2, 60, 60), 12, 12);
    painter.fillPath(rounded, DeepBlue);
    drawMark(painter, QRectF(6, 8, 52, 48));
    return pixmap;
}

QPixmap bannerLeft(const QString &title)
{
    QPixmap pixmap = gradientStrip(260, BannerHeight);
    QPainter painter(&pixmap);
    drawMark(painter, QRectF(8, 4, 48, 40));
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(24);
    font.setBold(true);
    painter.setFont(font);
    painter.setPen(Qt::white);
    // The text box starts at x 64, right of the mark (8 + 48 = 56, plus a gap), and spans the
    // remaining 196 pixels of the 260-pixel strip.
    painter.drawText(QRect(64, 0, 196, BannerHeight), Qt::AlignVCenter | Qt::AlignLeft, title);
    return pixmap;
}

QPixmap bannerRight()
{
    QPixmap pixmap = gradientStrip(180, BannerHeight);
    QPainter painter(&pixmap);
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(12);
    painter.setFont(font);
    painter.setPen(QColor(0xDD, 0xE6, 0xF5));
    // Leaves a 12-pixel margin on the right edge.
    painter.drawText(pixmap.rect().adjusted(0, 0, -12, 0), Qt::AlignVCenter | Qt::AlignRight,
                     QStringLiteral("ride \u00b7 run \u00b7 upload"));
    return pixmap;
}

QPixmap splash(const QString &title)
{
    QPixmap pixmap = gradientStrip(480, 260);
    QPainter painter(&pixmap);
    // Centred: 170 + 140 / 2 = 240, half of the 480-pixel width.
    drawMark(painter, QRectF(170, 30, 140, 120));
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(36);
    font.setBold(true);
    painter.setFont(font);
    painter.setPen(Qt::white);
    painter.drawText(QRect(0, 160, 480, 50), Qt::AlignCenter, title);
    return pixmap;
}
} // namespace

BrandPlugin::BrandPlugin()
{
    title = QStringLiteral("Logbridge");
    updateAddress =
        QStringLiteral("https://logbridge.example/axo-desktop-software/versioncheckxml.aspx");
    splashPicture = splash(title);
    // The members are qualified because the free functions share their names. Inside the class, a
    // bare icon() would name the member; ::icon() reaches the function in the unnamed namespace.
    IBranding::icon = ::icon();
    IBranding::bannerLeft = ::bannerLeft(title);
    IBranding::bannerRight = ::bannerRight();
    // An 8-pixel strip with the same gradient and height as the banners.
    bannerFill = gradientStrip(8, BannerHeight);
    webSiteAddress = QStringLiteral("https://logbridge.example/");
    helpAddress = QStringLiteral("https://logbridge.example/help");
    devicesAddress = QStringLiteral("https://logbridge.example/devices");
    serviceName = QStringLiteral("Velantro Online");
    signUpAddress = QStringLiteral("https://logbridge.example/signup");
    webServiceHost = QStringLiteral("service.logbridge.example");
}
