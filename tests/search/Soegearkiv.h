// A small archive for the tests of running searches: three journals, five pieces of material,
// two collections, events with places (one confidential), index texts per access level, log rows
// and file references; and the helpers that show which records a filter keeps.
#pragma once

#include "search/Filterudfoersel.h"
#include "search/Kriterielister.h"
#include "support/TestDatabase.h"

#include <set>

namespace korvo::search::test {

using Poster = std::set<qint64>;

class Soegearkiv
{
public:
    Soegearkiv();

    db::Database &db() { return m_db.db(); }
    const Kriterielister &lister() const { return m_lister; }

    // The first column of every row of a query.
    Poster raekker(const QString &sql, const QVariantList &v = {});
    // The records window tabel (0, 1, 2) shows with the result's filter.
    Poster vist(int tabel, const Filterresultat &r);

private:
    korvo::test::TestDatabase m_db;
    Kriterielister m_lister;
};

} // namespace korvo::search::test
