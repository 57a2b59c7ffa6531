// Turning the switched-on search conditions into the conditions of the record windows: each
// table's own fields with the lookups they compare through, the events, the change log and the
// files resolved into private TEMP tables of record numbers, the free text through the index of
// the reader's access level, and conditions carried across journals, material and collections
// by the organisation. Semi-joins (IN over a key selection) keep every record once without
// DISTINCT over joins. A reader below full rights never finds a record through an event or a
// file the reader may not see.
#pragma once

#include "records/Tabeldefinition.h"
#include "search/Forespoergsel.h"
#include "search/Kriterielager.h"

#include <map>
#include <set>

namespace korvo::db {
class Database;
}

namespace korvo::search {

struct Filtermiljoe
{
    int organisering = 0; // 0 by journals, 2 by collections
    int rettigheder = 0;
};

struct Filterresultat
{
    // The search filter of each record window (0, 1, 2, 4, 5, 7); a table without one shows all.
    std::map<int, records::Filter> filtre;
    // Tables with a criterion switched on: their lamps are lit.
    std::set<int> aktive_tabeller;
};

// Builds every table's filter from the store; fills the TEMP tables they read. Throws KorvoFejl
// when the database refuses a statement.
Filterresultat udfoer_filter(db::Database &db, const Kriterielager &lager, const Filtermiljoe &miljoe);

// One table by itself (actors, books, a window choosing a record): only its own criteria.
records::Filter udfoer_filter_enkelttabel(db::Database &db, const Kriterielager &lager, const Filtermiljoe &miljoe,
                                          int tabel);

// The condition a table's own switched-on fields put on its rows, events and free text
// included, in terms of the table's database name. Empty when none.
Del tabelkrav(db::Database &db, const Kriterielager &lager, const Filtermiljoe &miljoe, int tabel);

} // namespace korvo::search
