// New journals and material: copies of the user's journal template, of a material template or
// of the current material, numbered and logged in one transaction.
#pragma once

#include <QString>

namespace korvo::db {
class Database;
}
namespace korvo::platform {
class Meddelelser;
}

namespace korvo::records {

// A new journal from the user's journal template (made when the user has none). The year is the
// template's, or aar when it says 0. Returns its autonr, 0 when none was made (the user is told).
qint64 ny_journal(db::Database &db, int bruger, int aar, platform::Meddelelser *meddelelser);

// A new material in the journal: from the remembered template skabelon, or a copy of the current
// material when skabelon is 0. A template that no longer exists, or 0 without a current material,
// gives the first template of the current material's type, else the first template at all.
// Returns its autonr, 0 when none was made (the user is told why).
qint64 nyt_materiale(db::Database &db, int bruger, qint64 journal, qint64 skabelon, qint64 nuvaerende,
                     platform::Meddelelser *meddelelser);

// A new collection: from the collection template skabelon, or a copy of the current collection
// when skabelon is 0 (a gone template, or 0 without a current one, gives the first template).
// Returns its autonr, 0 when none was made (the user is told why).
qint64 ny_samling(db::Database &db, int bruger, qint64 skabelon, qint64 nuvaerende, platform::Meddelelser *meddelelser);

// An empty actor (tabel 4) or book (5), stored at once; its name or author and title are then
// required by the save check. Returns its autonr.
qint64 tom_post(db::Database &db, int tabel);

} // namespace korvo::records
