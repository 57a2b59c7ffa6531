/*
 * Holds the fixed value lists as constant tables of text and value, and maps a list number to its
 * table through punkter. Numbers without a table, list 4 included, give an empty span. fast_liste
 * copies a table into Listepunkt values and reverses list 0 for any view other than the record
 * window; the database overload sends list 4 to nummerserie_liste. fast_liste_tekst scans a table
 * for a value.
 */
#include "meta/FasteLister.h"

#include <algorithm>
#include <span>

namespace korvo::meta {

namespace {

struct Punkt
{
    const char *tekst;
    int vaerdi;
};

// List 0 stands in record-window order; other windows get it reversed.
constexpr Punkt JaNej[] = {{"Ja", 1}, {"Nej", 0}};
constexpr Punkt BegivenhedensAdgang[] = {{"Fri", 0}, {"Intern", 1}, {"Begrænset", 2}, {"Fortrolig", 3}};
constexpr Punkt PosthenvisningensRelation[] = {{"Se også", 0}, {"Til overordnet post", 1}, {"Til underordnet post", 2}};
constexpr Punkt FilensAdgang[]
    = {{"Fri", 0}, {"Fri - kun thumbnails", 1}, {"Intern", 2}, {"Begrænset", 3}, {"Fortrolig", 4}};
constexpr Punkt Maalearter[]
    = {{"Mængde", 0}, {"Værdi", 1}, {"Længdemål", 2}, {"Flademål", 3}, {"Rummål", 4}, {"Vægt", 5}};

std::span<const Punkt> punkter(int nummer)
{
    switch (nummer) {
    case 0: return JaNej;
    case 1: return BegivenhedensAdgang;
    case 3: return PosthenvisningensRelation;
    case 5: return FilensAdgang;
    case 6: return Maalearter;
    default: return {};
    }
}

} // namespace

std::vector<Listepunkt> fast_liste(int nummer, Listevisning visning)
{
    std::vector<Listepunkt> liste;
    for (const Punkt &p : punkter(nummer))
        liste.push_back({QString::fromUtf8(p.tekst), p.vaerdi});
    // Only list 0 depends on the view: Postvindue gives Ja, Nej, and Andet gives Nej, Ja.
    if (nummer == 0 && visning == Listevisning::Andet)
        std::reverse(liste.begin(), liste.end());
    return liste;
}

std::vector<Listepunkt> fast_liste(int nummer, db::Database &db, Listevisning visning)
{
    if (nummer == NummerserieListe)
        return nummerserie_liste(db);
    return fast_liste(nummer, visning);
}

QString fast_liste_tekst(int nummer, int vaerdi)
{
    // The first entry with the value wins; list 4 and unknown numbers give an empty text.
    for (const Punkt &p : punkter(nummer)) {
        if (p.vaerdi == vaerdi)
            return QString::fromUtf8(p.tekst);
    }
    return {};
}

} // namespace korvo::meta
