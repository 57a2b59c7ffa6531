/*
 * Draws the program icon with QPainter into transparent square pixmaps at six sizes and collects
 * them in one QIcon, from which Qt picks the size it needs.
 */
#include "app/ui/Korvoikon.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

namespace korvo::app {

namespace {

// A dark journal-blue tile with a white "K" and a light-blue register line under it.
QPixmap tegn(int s)
{
    QPixmap p(s, s);
    p.fill(Qt::transparent);
    QPainter m(&p);
    m.setRenderHint(QPainter::Antialiasing);
    const QRectF flade(0.5, 0.5, s - 1.0, s - 1.0);
    m.setPen(Qt::NoPen);
    m.setBrush(QColor(24, 74, 110));
    m.drawRoundedRect(flade, s * 0.18, s * 0.18);
    m.setBrush(QColor(192, 255, 255));
    // The register line keeps at least one pixel of height at the smallest sizes; at 16 pixels, 16
    // × 0.07 = 1.12.
    m.drawRect(QRectF(s * 0.18, s * 0.80, s * 0.64, std::max(1.0, s * 0.07)));
    QPainterPath k;
    k.moveTo(s * 0.26, s * 0.16);
    k.lineTo(s * 0.26, s * 0.72);
    k.moveTo(s * 0.74, s * 0.16);
    k.lineTo(s * 0.30, s * 0.46);
    k.lineTo(s * 0.74, s * 0.72);
    // Pen width grows with the tile but never goes under 1.5 pixels; flat caps and mitre joins
    // keep the stroke ends square.
    QPen pen(Qt::white, std::max(1.5, s * 0.12));
    pen.setCapStyle(Qt::FlatCap);
    pen.setJoinStyle(Qt::MiterJoin);
    m.setPen(pen);
    m.setBrush(Qt::NoBrush);
    m.drawPath(k);
    return p;
}

} // namespace

QIcon korvoikon()
{
    QIcon ikon;
    for (const int s : {16, 24, 32, 48, 64, 128})
        ikon.addPixmap(tegn(s));
    return ikon;
}

} // namespace korvo::app
