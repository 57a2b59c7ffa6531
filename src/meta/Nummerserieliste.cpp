// List 4 lives in the archive, not in the program: kept apart so the constant lists need no
// database.
#include "meta/FasteLister.h"

#include "db/Database.h"

namespace korvo::meta {

std::vector<Listepunkt> nummerserie_liste(db::Database &db)
{
    std::vector<Listepunkt> liste;
    db::Saetning s(db,
                   QStringLiteral("SELECT autonr, beskrivelse FROM nummerserier "
                                  "WHERE coalesce(slettet, 0) = 0 "
                                  "ORDER BY beskrivelse COLLATE DANSK, autonr"));
    while (s.trin())
        liste.push_back({s.vaerdi(1).toString(), static_cast<int>(s.heltal(0))});
    return liste;
}

} // namespace korvo::meta
