// Copying a record with its events, their elements and its collection links. New journals,
// material and collections are copies of a template or of the current record; a new template
// can be a copy of a record. Every number column of a new record gets a fresh number.
#pragma once

#include "elements/Indekstekst.h"

#include <QString>

#include <functional>

namespace korvo::db {
class Database;
}

namespace korvo::records {

// Rebuilds the event index text of one record (tabel, autonr).
using Indekser = std::function<void(db::Database &, int tabel, qint64 autonr)>;

// What to copy. Kinds: 0, 1, 2 journals, material, collections; 14, 15, 16 their templates;
// -2 the events of an owner; -1 the collection links of an owner; -3 the elements of an event.
struct Kopiering
{
    int kilde = 0;
    int maal = 0;
    qint64 kilde_autonr = 0; // the record, for kinds 0 and up
    int ejer = 0; // kinds below 0: whose rows (table, or -2 for an event's elements)
    qint64 ejer_autonr = 0;
    int ny_ejer = 0; // … and who gets the copies
    qint64 ny_ejer_autonr = 0;
    int bruger = 0; // the owner of a new template
    QString ekstra = {}; // SKB_ekstra of a new template
    qint64 journal = 0; // the current journal: new material goes there
    int aar = 0; // this year: a journal template's year 0 means it
    Indekser indekser = elements::indekser_post; // the new record (or template) gets its index
};

struct Kopiresultat
{
    enum class Udfald { Kopieret, IngenKilde, UdenforInterval };
    Udfald udfald = Udfald::IngenKilde;
    qint64 autonr = 0; // the new record (for kinds below 0 the last new row); 0 when none
    QString besked; // the interval message, or that the template is gone; show it after the transaction
};

// Copies in one transaction (a savepoint inside the caller's). New journals, material and
// collections are unlocked (bruger 0); a new template belongs to k.bruger. Logs nothing: the
// caller logs the creation of the new record.
Kopiresultat Kopier_post(db::Database &db, const Kopiering &k);

} // namespace korvo::records
