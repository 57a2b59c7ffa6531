// The criteria a user has run, remembered per table, field and box: offered again in the box's
// list, the last one put back into the box.
#pragma once

#include <QString>
#include <QStringList>

namespace korvo::db {
class Database;
}

namespace korvo::search {

struct Sted
{
    int bruger = 0;
    int tabel = 0; // the window the search window was opened for
    int felt = 0; // the field it was opened for
};

// The box number of the row that remembers the page shown in the event search.
inline constexpr int Sideraekke = -1;

struct Tidligere
{
    QStringList tekster; // sorted
    QString sidst; // the one used last; empty for none
};

Tidligere laes_tidligere(db::Database &db, const Sted &sted, int boks);
// Remembers a box's text as the last one; a yes/no box keeps one row only. An empty text only
// clears the last mark.
void husk_kriterium(db::Database &db, const Sted &sted, int boks, const QString &tekst, bool janej);
// How many criteria the user has remembered for this table and field.
int antal_tidligere(db::Database &db, const Sted &sted);
void slet_tidligere(db::Database &db, const Sted &sted, int boks);

} // namespace korvo::search
