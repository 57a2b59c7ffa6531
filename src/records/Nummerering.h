// The number a new record gets in a numbered column: the highest number + 1, or the first free
// number, within a condition and an interval. Used when records are made from templates and
// copies, and by the numbering rules of the record windows.
#pragma once

#include <QString>
#include <QVariantList>

#include <optional>

namespace korvo::db {
class Database;
}

namespace korvo::records {

// The numbered columns and the values that bound each one.
enum class Nummerfelt {
    Journalnummer, // journaler, within {journal year}
    Loebenummer, // materiale, within {journal autonr}
    Museumsnummer, // materiale with its type, within {sagsnr, sagsbogstav, type letter}
    Samlingsnummer, // samlinger with their type, within {type letter}
};

struct Nummerinterval
{
    qint64 start = 1; // 0 or less counts as 1
    qint64 slut = 0; // 0 or less: no upper end
    bool foerste_ledige = false; // the lowest unused number instead of the highest + 1
};

struct Nummersvar
{
    qint64 nummer = 0; // 0 when the interval is full
    QString besked; // then the interval message; show it after the transaction has ended
};

// The label the interval message names the column by ("journalnummer", "løbenummer", …).
QString nummerfeltnavn(Nummerfelt felt);

// The next number of felt among the rows matching inden_for (values in the order above). Call it
// inside the transaction that inserts the row: BEGIN IMMEDIATE keeps other workstations out
// until the number is used.
Nummersvar naeste_nummer(db::Database &db, Nummerfelt felt, const QVariantList &inden_for,
                         const Nummerinterval &interval = {});

// Series 7 numbers material within its collection and material type: a number element keeps the
// type in Metode and the collection's number ("S17") in arbejdskopi.
struct Samlingsramme
{
    QString samling;
    qint64 materialetype = 0;
};

// The material's primary collection (else its first), or none when it has no collection.
std::optional<Samlingsramme> samlingsramme(db::Database &db, qint64 materiale);
// The highest series-7 number within the frame, 0 when there is none.
qint64 hoejeste_i_samling(db::Database &db, const Samlingsramme &r);
// The number element's text: collection, material type and number run together.
QString samlingsnummertekst(const Samlingsramme &r, qint64 nummer);

} // namespace korvo::records
