// The report folder as the report window lists it: the "*.html" files oldest first, each shown
// only to readers at or above the rights level it was written at (or to its writer); the empty
// page shown when there is none; and what a link inside a report asks for.
#pragma once

#include <QDateTime>
#include <QList>
#include <QString>

namespace korvo::reports {

struct Rapportfil
{
    QString sti;
    QString navn; // the file name without ".html"
    QDateTime skrevet;
    int adgang = 0; // the rights level the report was written at
    int bruger = 0; // its writer; 0 when not known
};

// The level and writer a report carries. A page without them (written by another part of the
// program) counts as written at level 1: not for guests.
void laes_adgang(const QString &sti, int &adgang, int &bruger);

// The reports rettigheder/bruger may see, oldest first.
QList<Rapportfil> laes_rapportliste(const QString &mappe, int rettigheder, int bruger);

// "blank.htm", written when missing; returns its path.
QString blank_side(const QString &mappe);

// "korvo.css", written with the program's own layout when the folder has none (no shared
// "Rapportlayout" setting wrote one at log-in).
void sikr_stilark(const QString &mappe);

// After deleting entry slettet of a list that now holds antal entries: the entry to select, -1
// for none.
int valg_efter_sletning(int slettet, int antal);

// A link target inside a report.
struct Rapporthenvisning
{
    enum class Art { Ingen, Sted, Stedsoegning, Post };
    Art art = Art::Ingen;
    int tabel = 0;
    qint64 nummer = 0; // the place or the record
    QString tekst; // the free text of a place search
};
Rapporthenvisning tolk_henvisning(const QString &maal);

} // namespace korvo::reports
