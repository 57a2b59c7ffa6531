#include "db/Opgraderinger.h"

#include "db/Database.h"

namespace korvo::db {

Opgraderingsresultat opgrader(Database &db, const Version &fra, const Opgraderingsmiljoe &miljoe)
{
    Q_UNUSED(fra);
    Q_UNUSED(miljoe);
    Opgraderingsresultat r;
    db.udfoer(QStringLiteral("UPDATE brugeroplysninger SET Indstilling = ?1 WHERE Type = 'KorvoVersion'"),
              {programmets_version().tekst()});
    return r;
}

} // namespace korvo::db
