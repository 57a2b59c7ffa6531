/*
 * Quotes the qualifier and the column name separately, joined by a dot.
 */
#include "search/Kolonne.h"

#include "db/SqlTekst.h"

namespace korvo::search {

QString Kolonne::sql() const
{
    return db::citer_navn(kvalifikator()) + QLatin1Char('.') + db::citer_navn(navn);
}

} // namespace korvo::search
