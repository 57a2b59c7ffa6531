// The user's picture settings (work-copy size and quality, copies of other files, the external
// viewer) and the archive folder: checking typed values, storing them, and the viewer's call.
#pragma once

#include "files/Eksterneprogrammer.h"

#include <QString>
#include <QStringList>

namespace korvo::db {
class Database;
}

namespace korvo::files {

inline constexpr int StandardKvalitet = 70;
inline constexpr int StandardBilledmax = 600;

struct Multimedieindstillinger
{
    int baggrundsfarve = 0; // 0 white, 1 grey, 2 black
    int billedmax = StandardBilledmax;
    int kvalitet = StandardKvalitet;
    int kopi_andre = 0; // 0 … 8, see kopi_andre_tekster()
    QString ekstern_viser;
    QString viser_prefix;
    QString viser_suffix;
    bool skjul_fil = false;
};

// The choices for work copies of other files, in the order of their stored values.
QStringList kopi_andre_tekster();

// A typed value as a whole number within [fra, til]; -1 when it is not.
int tal_i_interval(const QString &tekst, int fra, int til);
// The message for a bad quality or size ("" when the text is valid).
QString tjek_kvalitet(const QString &tekst);
QString tjek_billedmax(const QString &tekst);

// The user's row read with the window's defaults for values never set (0).
Multimedieindstillinger laes_multimedie(db::Database &db, int bruger);
void gem_multimedie(db::Database &db, int bruger, const Multimedieindstillinger &m);

// The external viewer on a file: its parameters are split into arguments as a command line
// would split them, and the file is one argument of its own. Empty program: no viewer.
Programkald viserkald(const Multimedieindstillinger &m, const QString &fil);

// Stores the archive folder shared by every user: the folder gets a note file when empty and
// "Rapporter" with an empty report page, and the path is kept with a final "/". Throws
// KorvoFejl when the folder cannot be used, or for a user without rights to change anything.
QString gem_arbejdskopimappe(db::Database &db, const QString &mappe, int rettigheder);

} // namespace korvo::files
