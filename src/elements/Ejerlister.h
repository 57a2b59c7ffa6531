// The owner-level lists of a main record (collection links, addresses, employments) as rendered
// lines, in the order the field shows them: the primary link first, then by collection name;
// addresses by type and text; employments by their period's dates. Rows without a qualifier or
// register row still show.
#pragma once

#include "elements/Gengivelse.h"

namespace korvo::db {
class Database;
}

namespace korvo::elements {

// art -1, -15 or -16; tabel and post name the owner.
Gengivelse gengiv_ejerliste(db::Database &db, int art, int tabel, qint64 post, const Gengivelsesvalg &valg);

} // namespace korvo::elements
