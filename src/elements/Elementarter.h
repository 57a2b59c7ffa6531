// The kinds of sub-records: the numbers (-1 … -16) the field catalogue, the editor and the line
// lists name them by, the table that holds their rows and what their `post` column points at.
// Rows of elementer with tabel -3 … -14 belong to an event; employments share that table but carry
// the owner's TableNumber (0 or more), so every query on elements names the range.
#pragma once

#include <QString>

namespace korvo::elements {

inline constexpr int Begivenhed = -2;
inline constexpr int Tilknytning = -1;
inline constexpr int Datering = -3;
inline constexpr int Stedsangivelse = -4;
inline constexpr int Kategori = -5;
inline constexpr int Deltager = -6;
inline constexpr int Medarbejder = -7;
inline constexpr int Maal = -8;
inline constexpr int Tekst = -9;
inline constexpr int Boghenvisning = -10;
inline constexpr int Webhenvisning = -11;
inline constexpr int Posthenvisning = -12;
inline constexpr int Nummerhenvisning = -13;
inline constexpr int Filhenvisning = -14;
inline constexpr int Adresse = -15;
inline constexpr int Ansaettelse = -16;

// The element kinds an event holds, as SQL on an elementer row (constant text).
inline constexpr const char *ElementerIBegivenhed = "tabel BETWEEN -14 AND -3";

// What the `post` of a row points at.
enum class Ophaeng {
    PaaHovedpost, // a main record (tabel = its TableNumber): events, links, addresses, employments
    PaaBegivenhed, // an event (tabel = the element kind)
};

struct Elementart
{
    int nummer;
    Ophaeng ophaeng;
};

// The row of a kind -1 … -16, or nullptr.
const Elementart *elementart(int nummer);
// The table that holds the rows of a kind -1 … -16, from the table-name table (constant, so it may
// stand in SQL text); empty for other numbers.
QString elementtabel(int nummer);
// -3 … -14: a kind an event holds.
bool er_begivenhedselement(int nummer);

// Caption of a kind's lines ("Datering", "Sted", …) and its singular and plural names, from the
// table-name table.
QString overskrift(int nummer);
QString ental(int nummer);
QString flertal(int nummer);

} // namespace korvo::elements
