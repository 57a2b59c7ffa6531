/*
 * Loads the two lists kept in the archive for the coded boxes, and finds the entry value that a
 * typed term names. laes_kriterielister fills a Kriterielister once from the database. fast_liste
 * serves the loaded number series for their list number and passes every other number to the
 * program's fixed lists. find_listepunkt searches whichever list a box uses.
 */
#include "search/Kriterielister.h"

#include "db/Database.h"

namespace korvo::search {

std::vector<meta::Listepunkt> Kriterielister::fast_liste(int nummer) const
{
    // The number series come from the archive, so this list is served from the loaded copy and not
    // from the fixed lists.
    if (nummer == meta::NummerserieListe)
        return nummerserier;
    return meta::fast_liste(nummer, meta::Listevisning::Postvindue);
}

Kriterielister laes_kriterielister(db::Database &db)
{
    Kriterielister l;
    {
        db::Saetning s(db, QStringLiteral("SELECT autonr, beskrivelse FROM nummerserier ORDER BY autonr"));
        while (s.trin())
            l.nummerserier.push_back({s.vaerdi(1).toString(), int(s.heltal(0))});
    }
    db::Saetning s(db,
                   QStringLiteral("SELECT System, Navn FROM kategorier "
                                  "WHERE coalesce(slettet, 0) = 0 AND coalesce(overordnet, 0) = 0 "
                                  "AND coalesce(Navn, '') <> '' ORDER BY System"));
    while (s.trin())
        l.kategorisystemer.push_back({s.vaerdi(1).toString(), int(s.heltal(0))});
    return l;
}

std::optional<int> find_listepunkt(const std::vector<meta::Listepunkt> &liste, const QString &term, Listefund regel)
{
    const QString t = term.trimmed();
    if (t.isEmpty())
        return std::nullopt;
    for (const meta::Listepunkt &p : liste) {
        if (p.tekst.trimmed().compare(t, Qt::CaseInsensitive) == 0)
            return p.vaerdi;
    }
    std::optional<int> fundet;
    // Without the break the loop keeps overwriting fundet, so SidsteIndeholder returns the last
    // containing entry: term "vest" over [Vestby, Nordvest] gives the value of Nordvest.
    for (const meta::Listepunkt &p : liste) {
        if (p.tekst.contains(t, Qt::CaseInsensitive)) {
            fundet = p.vaerdi;
            if (regel == Listefund::FoersteIndeholder)
                break;
        }
    }
    return fundet;
}

} // namespace korvo::search
