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

} // namespace korvo::records
