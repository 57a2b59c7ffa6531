// The text of a saved window layout and where its windows land. A layout names, for each child
// window that was open, its place as fractions of the main window's usable area, so the same
// layout fits any screen.
#pragma once

#include <QList>
#include <QRect>
#include <QSize>
#include <QString>

namespace korvo::app {

// The windows of the window bar: TableNumbers 0 to 11.
inline constexpr int AntalVinduer = 12;

struct Vinduesplacering
{
    int tabel = 0;
    double venstre = 0; // fractions of the usable width …
    double top = 0; // … and height
    double bredde = 0;
    double hoejde = 0;
    bool operator==(const Vinduesplacering &) const = default;
};

// "tabel;venstre;top;bredde;hoejde;" per window, fractions always with "." so a layout saved on
// one workstation reads the same on every other.
QString skriv_placeringer(const QList<Vinduesplacering> &placeringer);
// Groups of five numbers; "," is read as a decimal point too. A group that is incomplete, holds
// a non-number, names no window 0–11 or has an unusable size is left out; a window named twice
// keeps its last place.
QList<Vinduesplacering> laes_placeringer(const QString &data);

// The stored setting: name, CR LF, data.
QString opsaetningstekst(const QString &navn, const QString &data);
// The text before the first line break.
QString opsaetningsnavn(const QString &indstilling);
// What follows the name's line break.
QString opsaetningsdata(const QString &indstilling);

// The place of a window rectangle in an area of the given size, as fractions.
Vinduesplacering placering(int tabel, const QRect &r, const QSize &omraade);
// Pixel rectangles for the placements in an area of this size.
QList<QRect> placer(const QList<Vinduesplacering> &placeringer, QSize omraade);
// The windows as they came out (a window may be larger than asked for) stick out to the right or
// below: the area shrunk by the largest overhang each way, so that a second placing shows them
// all without scrolling. Never below half the area; the same size when nothing sticks out.
QSize uden_overhaeng(const QList<QRect> &vinduer, QSize omraade);

// The shared layout made when a database has none, so that everybody starts with the record
// windows in view.
QString standardopsaetningsnavn();
QList<Vinduesplacering> standardplaceringer();

} // namespace korvo::app
