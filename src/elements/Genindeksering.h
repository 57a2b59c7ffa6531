// The re-indexing that Korvo.ini asks for ([Begivenheder] Index, a list of TableNumbers each
// followed by ";"): run at start-up once the database is open, after which the key is cleared and
// the program ends, so the next start is a normal one.
#pragma once

#include <QList>
#include <QString>

#include <functional>

namespace korvo::db {
class Database;
}
namespace korvo::platform {
class IniFil;
}

namespace korvo::elements {

// The tables the key lists (the text after the last ";" is ignored, as are numbers of tables
// without events); empty when nothing is pending.
QList<int> afventende_indeksering(const platform::IniFil &ini);

// The list the menu command "Reparér indekseringen af begivenheder" asks for.
QString alle_tabeller_til_indeksering();

// Indexes every listed table (status: "Indekserer begivenheder i <tabel> - <procent> %", an
// empty text after each table), then clears the key. False when nothing was pending. A run that
// fails leaves the key, so the next start tries again.
bool koer_afventende_indeksering(db::Database &db, platform::IniFil &ini,
                                 const std::function<void(const QString &)> &status = {});

// What the user is told before the program ends after the run.
QString indeksering_afsluttet_tekst();

} // namespace korvo::elements
