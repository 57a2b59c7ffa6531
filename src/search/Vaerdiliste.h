// The value list of a list box in the search window: the entries its lookup source offers. Long
// registers first ask for the first letters (or, for period bounds, the first year).
#pragma once

#include "search/Kriterieboks.h"
#include "search/Kriterielister.h"

#include <QString>
#include <QStringList>

#include <optional>

namespace korvo::db {
class Database;
}

namespace korvo::search {

struct Vaerdilistespoergsmaal
{
    QString tekst;
    bool aarstal = false; // the answer must be a year
};

// The question to ask before the list can be filled; none when it is short enough to show.
std::optional<Vaerdilistespoergsmaal> vaerdiliste_spoergsmaal(const Kriterieboks &boks);

// The entries of the box's value list, in order. svar answers the question (the first letters,
// or the first year); an empty or unusable answer gives no entries.
QStringList vaerdiliste(db::Database &db, const Kriterieboks &boks, const Kriterielister &lister,
                        const QString &svar = {});

} // namespace korvo::search
