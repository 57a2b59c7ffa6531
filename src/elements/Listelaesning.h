// Reads the line list of an element field from the database in display order (visnummer, then
// autonr; the primary collection link first):
// the events field of a main record (events with their elements), or an owner-level list
// (collection links, addresses, employments). Rows without a qualifier or register row still
// show: every join is a LEFT JOIN.
#pragma once

#include "elements/Adgangsregel.h"
#include "elements/Linjeliste.h"

namespace korvo::db {
class Database;
}

namespace korvo::elements {

// Which list: art -2 for the events field, -1, -15 or -16 for an owner-level list; tabel and post
// name the main record.
struct Listekilde
{
    int art = -2;
    int tabel = 0;
    qint64 post = 0;
};

enum class Skjulte {
    Udelad, // rows the reader may not see are left out (what a field shows)
    Medtag, // kept with synlig = false (what the move commands number)
};

// Events by display number, each followed by its elements (-3 … -14) by display number; ties by
// autonr. Events the rule hides and file elements whose file the rule hides are left out or
// marked, with the elements of a hidden event.
Linjeliste laes_linjer(db::Database &db, const Listekilde &kilde, const Adgangsregel &regel,
                       Skjulte skjulte = Skjulte::Udelad);

} // namespace korvo::elements
