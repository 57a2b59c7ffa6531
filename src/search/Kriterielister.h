// The values of the coded list boxes: the fixed lists of the program and the two lists that live
// in the archive (number series and category systems), and the rule that finds the entry a
// typed term names.
#pragma once

#include "meta/FasteLister.h"

#include <optional>
#include <vector>

namespace korvo::db {
class Database;
}

namespace korvo::search {

struct Kriterielister
{
    std::vector<meta::Listepunkt> nummerserier; // fixed list 4: description, autonr
    std::vector<meta::Listepunkt> kategorisystemer; // name, system number; ascending numbers

    // The entries of fixed list nummer (0, 1, 3, 4, 5, 6) in list order.
    std::vector<meta::Listepunkt> fast_liste(int nummer) const;
};

// Reads the number series (deleted ones too, so their records stay searchable) and the named
// category systems.
Kriterielister laes_kriterielister(db::Database &db);

enum class Listefund { SidsteIndeholder, FoersteIndeholder };

// The value of the entry a term names, case ignored: an entry equal to the term (spaces around
// it ignored) first, so a name chosen from the list always finds itself; else an entry that
// contains it — the last one in list order, or the first for category systems. None for an
// empty term or when no entry contains it.
std::optional<int> find_listepunkt(const std::vector<meta::Listepunkt> &liste, const QString &term,
                                   Listefund regel = Listefund::SidsteIndeholder);

} // namespace korvo::search
