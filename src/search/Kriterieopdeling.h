// Splitting a criterion into terms at the words "and", "or" and "not". The words count only
// with the spaces around them, so "and" inside a word or at the very start is ordinary text.
#pragma once

#include "search/Betingelse.h"

#include <QString>

#include <vector>

namespace korvo::search {

struct Kriterieled
{
    Forbinder forbinder = Forbinder::Ingen;
    int ikke = 0; // "not" typed before the term
    QString tekst; // the term as typed
    int start = 0; // where the term begins in the criterion (0-based), to mark it on an error

    // The connector as the language writes it: " and ", " or ", "not ", " and not " …
    QString forbinder_tekst() const;
};

std::vector<Kriterieled> opdel_kriterium(const QString &kriterium);

// True when ord stands in t at position i, case ignored.
bool staar_ved(const QString &t, qsizetype i, QStringView ord);

} // namespace korvo::search
