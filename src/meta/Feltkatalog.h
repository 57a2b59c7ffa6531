// The field catalogue: for every table and element kind, the fields a record window, the table
// view, the search window, the element editor, the save routine and the reports walk, with their
// attributes and the table's field ranges. Built once from constant data, read-only afterwards.
#pragma once

#include "meta/Tabelfelter.h"

#include <vector>

namespace korvo::meta {

class Feltkatalog
{
public:
    // The catalogue, built on first use from the constant tables (thread-safe).
    static const Feltkatalog &instans();

    // The fields of table t; empty for numbers without fields (8 to 11, -17 and below, and
    // the search's link numbers).
    const Tabelfelter &tabel(int t) const;
    const Felt *felt(int t, int nummer) const { return tabel(t).felt(nummer); }
    // The table numbers that have fields: main tables ascending, then element kinds -1 down.
    std::vector<int> tabelnumre() const;

private:
    Feltkatalog();
    static std::size_t indeks(int t);

    std::vector<Tabelfelter> m_tabeller; // indexed by t + 28
    Tabelfelter m_ingen;
};

// The start-up step that builds the catalogue, so the work is done before the first window
// rather than inside it. Later calls return the same catalogue.
const Feltkatalog &feltvariable();

// The events field the search window uses: 4 for table 0, 8 for 1, 7 for 2, 5 for 4, 9 for 5,
// and 0 for every other table (templates included).
int soegevinduets_begivenhedsfelt(int t);

} // namespace korvo::meta
