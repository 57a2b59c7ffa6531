// The fixed value lists that choice fields draw from when their source is a digit: yes/no,
// access levels, record-reference relations, number series and kinds of measurement.
#pragma once

#include <QString>

#include <vector>

namespace korvo::db {
class Database;
}

namespace korvo::meta {

struct Listepunkt
{
    QString tekst;
    int vaerdi = 0;

    friend bool operator==(const Listepunkt &, const Listepunkt &) = default;
};

// Record windows offer "Ja" before "Nej"; every other window the other way round.
enum class Listevisning { Postvindue, Andet };

inline constexpr int NummerserieListe = 4;

// The entries of fixed list nummer (0, 1, 3, 5, 6) in the order they are offered. List 4 is data
// of the archive (nummerserie_liste); it and unknown numbers give an empty list.
std::vector<Listepunkt> fast_liste(int nummer, Listevisning visning = Listevisning::Andet);

// As above, with list 4 read from db.
std::vector<Listepunkt> fast_liste(int nummer, db::Database &db, Listevisning visning = Listevisning::Andet);

// List 4: the number series not flagged slettet, by description (Danish order); the value is
// the series' autonr.
std::vector<Listepunkt> nummerserie_liste(db::Database &db);

// The text of value in fixed list nummer (not 4); empty when the list has no such entry.
QString fast_liste_tekst(int nummer, int vaerdi);

} // namespace korvo::meta
