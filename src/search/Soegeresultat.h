// Adding the material a search finds to a collection, and doing it again later from the log row
// it leaves on the collection. The row keeps the search as its steps (box texts per field and the
// organisation), which are run through the criteria compiler again; no SQL is ever stored.
#pragma once

#include "search/Kriterielister.h"
#include "search/Soegning.h"

#include <QList>
#include <QString>

#include <optional>
#include <variant>
#include <vector>

namespace korvo::db {
class Database;
}

namespace korvo::search {

struct Gemtsoegning
{
    int organisering = 0; // 0 by journals, 2 by collections
    std::vector<Soegetrin> trin;

    friend bool operator==(const Gemtsoegning &, const Gemtsoegning &) = default;
};

// One line of JSON, and back; nothing for a text that is not one.
QString som_tekst(const Gemtsoegning &s);
std::optional<Gemtsoegning> gemtsoegning_af(const QString &tekst);

// The log text starts with this: the log window offers to repeat such a row.
inline const QString Soegelogstart = QStringLiteral("Søgekriterium (dobbeltklik for at gentage søgningen):");

struct Samlingsvalg
{
    qint64 samling = 0;
    qint64 relation = 0;
    bool primaer = false;
};

struct Resultattilfoejelse
{
    QList<qint64> tilfoejede; // the material linked now
    QString besked; // what the user is told
    bool afvist = false; // nothing was done: besked says why
};

// Runs the search of the steps again (with this reader's rights), takes the material it leaves
// under the top table's records, and links each that has no link to the collection yet; the
// log row on the collection, the lock and the relation are checked and written in one
// transaction.
Resultattilfoejelse tilfoej_soegeresultat(db::Database &db, const Gemtsoegning &soegning, const Samlingsvalg &valg,
                                          int bruger, int rettigheder, const Kriterielister &lister,
                                          bool gentagelse = false);

// A log row that can be repeated: the collection, the relation and the search it holds.
struct Soegelog
{
    Samlingsvalg valg;
    Gemtsoegning soegning;
};
// Reads log row autonr for user bruger: nothing when it is no search row of a collection; a refusal text when
// the collection is locked, the relation deleted or the search unreadable.
std::variant<std::monostate, Soegelog, QString> laes_soegelog(db::Database &db, qint64 log, int bruger = 0);

// The question asked before a repeat.
QString gentagelsesspoergsmaal();
QString gentagelsestitel();

} // namespace korvo::search
