// A criterion box of the search window as the language sees it: its type, the field it searches
// and, for list boxes, where its values are looked up. Also the rule for which column a box
// compares: the lookup column or the record's own column.
#pragma once

#include "search/Kolonne.h"

#include <QString>

#include <cstdint>

namespace korvo::search {

// The numbers are the ones remembered with the box.
enum class Bokstype : std::int16_t {
    Tekst = 0,
    Tal = 1, // number columns and period bounds
    JaNej = 2,
    Opslag = 3, // values chosen from a list: lookup tables, fixed lists, category systems
    Dato = 4, // true date columns
};

// The label the box shows beside the criterion.
QString bokstype_etiket(Bokstype type);

struct Kriterieboks
{
    Bokstype type = Bokstype::Tekst;
    int tabel = 0; // TableNumber whose field is searched; may be an element kind
    int felt = 0; // number of the field in that table's catalogue
    // List boxes: a table name, a fixed-list digit ("0", "1", "3", "4", "5", "6") or
    // "kategorier". Number boxes on period bounds: the period table.
    QString opslagstabel;
    // Appended to opslagstabel to name the join of a lookup table that appears more than once
    // (the event search's search qualifier); empty for none.
    QString kvalifikator;
    QString opslagsfelt; // the column of opslagstabel that is compared
};

// How the terms of a box are turned into conditions.
enum class Oversaettelse {
    Tekst, // substring, = or <> on text
    Tal,
    Dato,
    JaNej, // fixed list 0
    FastListe, // fixed lists 1, 3, 4, 5, 6: the entry's number
    Kategorisystem, // the category system's number
};

Oversaettelse oversaettelse(const Kriterieboks &boks);
// The fixed list of a box with Oversaettelse::FastListe; -1 otherwise.
int fast_liste_nummer(const Kriterieboks &boks);

// The column the box compares: the lookup column for period bounds, category systems and list
// boxes on a table, otherwise the field's own column in the table's database table. Throws
// KorvoFejl when the catalogue gives the field no column.
Kolonne soegekolonne(const Kriterieboks &boks);

} // namespace korvo::search
