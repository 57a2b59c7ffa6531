// TableNumbers and the four names each one is shown under. Parts of the program pass TableNumbers
// between them instead of table names; a number below 0 is an element kind. Constant data, so
// there is nothing to fill at start-up.
#pragma once

#include <QString>

namespace korvo::meta {

inline constexpr int FoersteTabelnummer = -28;
inline constexpr int SidsteTabelnummer = 16;

// The index of a name in the table-name table; the numbers are those callers index by.
enum class Navneform : int {
    Databasetabel = 0, // the table that holds the rows; empty: the number has no table
    Flertal = 1, // plural caption: window bar, status texts
    Ental = 2, // singular caption: messages about one record, report headings
    Kort = 3, // short caption of the window bar button
};

// The name of table t in the given form; empty where the table gives none and for numbers
// outside -28..16 (the search's link numbers have no names).
QString tabelnavn(int t, Navneform form);
QString tabelnavn(int t, int form);

// The element kind of the events of main table or template t (0 -> -17 … 16 -> -24); 0 for
// tables without events.
int begivenhedsart_for_tabel(int t);

// The short name of element kind art (-1..-16) used where an element is named by its kind;
// empty for other numbers.
QString elementartsnavn(int art);

} // namespace korvo::meta
