/*
 * Lookups over a table's catalogued fields: single fields are found by binary search, and each
 * field range is read from a five-slot array indexed by its range kind.
 */
#include "meta/Tabelfelter.h"

#include <algorithm>

namespace korvo::meta {

const Felt *Tabelfelter::felt(int nummer) const
{
    // lower_bound needs m_felter in ascending nummer order; a number falling between two entries
    // lands on the larger one and fails the check below.
    const auto it
        = std::lower_bound(m_felter.begin(), m_felter.end(), nummer, [](const Felt &f, int n) { return f.nummer < n; });
    if (it == m_felter.end() || it->nummer != nummer)
        return nullptr;
    return &*it;
}

Feltomraade Tabelfelter::omraade(Omraadeart art) const
{
    return m_omraader[static_cast<std::size_t>(art)];
}

std::vector<const Felt *> Tabelfelter::felter_i(Omraadeart art) const
{
    const Feltomraade o = omraade(art);
    std::vector<const Felt *> ud;
    for (const Felt &f : m_felter) {
        if (o.indeholder(f.nummer))
            ud.push_back(&f);
    }
    return ud;
}

bool Tabelfelter::sorterer_efter_autonr() const
{
    const Feltomraade o = omraade(Omraadeart::Sortering);
    return !o.tom() && o.foerste == 0;
}

} // namespace korvo::meta
