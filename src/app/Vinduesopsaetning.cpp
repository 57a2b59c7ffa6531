/*
 * Turns window layouts into text and back. A layout gives each window's place as fractions of the
 * client area, written as groups of five semicolon-separated numbers: table, left, top, width,
 * height. The stored setting is a name, CR LF, and that text. laes_placeringer keeps only valid
 * groups, placer scales fractions back to pixel rectangles, and uden_overhaeng shrinks the area
 * when rectangles stick out of it.
 */
#include "app/Vinduesopsaetning.h"

#include <QLocale>
#include <QRegularExpression>

#include <cmath>
#include <optional>

namespace korvo::app {

namespace {

QString tal(double v)
{
    // Fixed notation: a fraction never turns into "1e-05", which older readers do not know.
    QString t = QString::number(v, 'f', 6);
    while (t.endsWith(QLatin1Char('0')))
        t.chop(1);
    if (t.endsWith(QLatin1Char('.')))
        t.chop(1);
    if (t == QLatin1String("-0"))
        t = QStringLiteral("0");
    return t;
}

std::optional<double> laes_tal(QString t)
{
    // A comma is taken as the decimal point and the C locale reads the rest, so "0,5" and "0.5"
    // both give 0.5 on any system locale.
    t = t.trimmed().replace(QLatin1Char(','), QLatin1Char('.'));
    bool ok = false;
    const double v = QLocale::c().toDouble(t, &ok);
    if (!ok || !std::isfinite(v))
        return std::nullopt;
    return v;
}

// Where the name ends: the first CR or LF.
qsizetype linjeskift(const QString &indstilling)
{
    static const QRegularExpression skift(QStringLiteral("[\r\n]"));
    return indstilling.indexOf(skift);
}

} // namespace

QString skriv_placeringer(const QList<Vinduesplacering> &placeringer)
{
    QString ud;
    for (const Vinduesplacering &p : placeringer)
        ud += QString::number(p.tabel) + QLatin1Char(';') + tal(p.venstre) + QLatin1Char(';') + tal(p.top)
            + QLatin1Char(';') + tal(p.bredde) + QLatin1Char(';') + tal(p.hoejde) + QLatin1Char(';');
    return ud;
}

QList<Vinduesplacering> laes_placeringer(const QString &data)
{
    QStringList dele = data.split(QLatin1Char(';'));
    // Every group ends with ';', so the split leaves one empty tail to drop: "0;0;0;0.5;0.5;"
    // gives exactly five parts.
    if (!dele.isEmpty() && dele.last().trimmed().isEmpty())
        dele.removeLast();
    QList<Vinduesplacering> ud;
    // A trailing group shorter than five parts is ignored. A group with an unreadable number is
    // skipped whole, and the groups after it still line up.
    for (qsizetype i = 0; i + 5 <= dele.size(); i += 5) {
        std::optional<double> v[5];
        bool hel = true;
        for (int j = 0; j < 5; ++j) {
            v[j] = laes_tal(dele[i + j]);
            hel = hel && v[j].has_value();
        }
        if (!hel)
            continue;
        const double t = *v[0];
        if (t != std::floor(t) || t < 0 || t >= AntalVinduer)
            continue;
        // Beyond these a window would sit far outside the screen or cover it many times.
        if (*v[3] <= 0 || *v[4] <= 0 || *v[3] > 2 || *v[4] > 2 || std::abs(*v[1]) > 2 || std::abs(*v[2]) > 2)
            continue;
        const Vinduesplacering p {int(t), *v[1], *v[2], *v[3], *v[4]};
        // A later group for the same table replaces the earlier one and moves it to the end of the
        // list.
        ud.removeIf([&](const Vinduesplacering &a) { return a.tabel == p.tabel; });
        ud << p;
    }
    return ud;
}

QString opsaetningstekst(const QString &navn, const QString &data)
{
    return navn + QStringLiteral("\r\n") + data;
}

QString opsaetningsnavn(const QString &indstilling)
{
    const qsizetype i = linjeskift(indstilling);
    return i < 0 ? indstilling : indstilling.left(i);
}

QString opsaetningsdata(const QString &indstilling)
{
    const qsizetype i = linjeskift(indstilling);
    if (i < 0)
        return {};
    qsizetype start = i + 1;
    // CR LF counts as one break, and so does a lone CR or LF: "A\r\nx" gives the name "A" and the
    // data "x".
    if (indstilling.at(i) == QLatin1Char('\r') && start < indstilling.size()
        && indstilling.at(start) == QLatin1Char('\n'))
        ++start;
    return indstilling.mid(start);
}

Vinduesplacering placering(int tabel, const QRect &r, const QSize &omraade)
{
    // At least 1, so a zero-size area gives finite fractions instead of a division by zero.
    const double b = std::max(1, omraade.width());
    const double h = std::max(1, omraade.height());
    return {tabel, r.x() / b, r.y() / h, r.width() / b, r.height() / h};
}

QList<QRect> placer(const QList<Vinduesplacering> &placeringer, QSize omraade)
{
    const double b = omraade.width();
    const double h = omraade.height();
    QList<QRect> r;
    for (const Vinduesplacering &p : placeringer)
        r << QRect(int(std::lround(p.venstre * b)), int(std::lround(p.top * h)), int(std::lround(p.bredde * b)),
                   int(std::lround(p.hoejde * h)));
    return r;
}

QSize uden_overhaeng(const QList<QRect> &vinduer, QSize omraade)
{
    int hoejre = 0, under = 0;
    for (const QRect &v : vinduer) {
        // Overhang starts at 0 and only grows, so windows lying fully inside leave the area
        // unchanged.
        hoejre = std::max(hoejre, v.x() + v.width() - omraade.width());
        under = std::max(under, v.y() + v.height() - omraade.height());
    }
    // Example: an area 1000 wide with a window ending at 1100 gives width 900; neither side ever
    // shrinks below half.
    return {std::max(omraade.width() - hoejre, omraade.width() / 2),
            std::max(omraade.height() - under, omraade.height() / 2)};
}

QString standardopsaetningsnavn()
{
    return QStringLiteral("Standard");
}

QList<Vinduesplacering> standardplaceringer()
{
    // Journals, material and collections along the top; actors and books below.
    return {{0, 0, 0, 0.33, 0.55},
            {1, 0.33, 0, 0.34, 0.55},
            {2, 0.67, 0, 0.33, 0.55},
            {4, 0, 0.55, 0.5, 0.45},
            {5, 0.5, 0.55, 0.5, 0.45}};
}

} // namespace korvo::app
