/*
 * Reads and stores, per user, the file browser's recent folders and file filter in brugere and
 * brugeroplysninger. The first folder is stored with type browserStiValgt and the rest as
 * browserStier. Reading sorts the browserStiValgt row first and then orders by Autonr, so the list
 * comes back in the order gem_browservalg inserted it. foerst keeps the in-memory list in the same
 * shape.
 */
#include "files/Browserstier.h"

#include "db/Database.h"
#include "db/SqlTekst.h"

#include <algorithm>

namespace korvo::files {

Browservalg laes_browservalg(db::Database &db, int bruger)
{
    Browservalg v;
    {
        db::Saetning s(db, QStringLiteral("SELECT browserValgtFiltype FROM brugere WHERE autonr = ?1"));
        s.bind(1, bruger);
        if (s.trin())
            v.filtype = std::clamp(int(s.heltal(0)), 0, 1);
    }
    // "Type = 'browserStiValgt' DESC" puts the selected folder first; empty settings are skipped.
    db::Saetning s(db,
                   QStringLiteral("SELECT Indstilling FROM brugeroplysninger WHERE Bruger = ?1 AND Type IN "
                                  "('browserStiValgt', 'browserStier') AND Indstilling <> '' ORDER BY "
                                  "Type = 'browserStiValgt' DESC, Autonr"));
    s.bind(1, bruger);
    // Duplicates are skipped, and reading stops at MaksBrowserstier paths.
    while (s.trin() && v.stier.size() < MaksBrowserstier) {
        const QString sti = db::felt_tekst(s.vaerdi(0));
        if (!v.stier.contains(sti))
            v.stier << sti;
    }
    return v;
}

void gem_browservalg(db::Database &db, int bruger, const Browservalg &v)
{
    db.transaktion([&] {
        db.udfoer(QStringLiteral("UPDATE brugere SET browserValgtFiltype = ?1 WHERE autonr = ?2"),
                  {std::clamp(v.filtype, 0, 1), bruger});
        // With no paths given, only the filter is updated and the stored list is kept.
        if (v.stier.isEmpty())
            return;
        // Delete and insert run in the same transaction as the filter update, so the old list and
        // the new one are never mixed.
        db.udfoer(QStringLiteral("DELETE FROM brugeroplysninger WHERE Bruger = ?1 AND Type IN ('browserStiValgt', "
                                 "'browserStier')"),
                  {bruger});
        // Only the first path gets browserStiValgt; any path past MaksBrowserstier is not stored.
        for (qsizetype i = 0; i < std::min<qsizetype>(v.stier.size(), MaksBrowserstier); ++i)
            db.udfoer(
                QStringLiteral("INSERT INTO brugeroplysninger (Type, Bruger, Indstilling) VALUES (?1, ?2, ?3)"),
                {i == 0 ? QStringLiteral("browserStiValgt") : QStringLiteral("browserStier"), bruger, v.stier[i]});
    });
}

void glem_browsersti(db::Database &db, int bruger, const QString &sti)
{
    db.transaktion([&] {
        // Deletes the matching path under either type, so the selected folder can be forgotten
        // too.
        db.udfoer(QStringLiteral("DELETE FROM brugeroplysninger WHERE Bruger = ?1 AND Type IN ('browserStiValgt', "
                                 "'browserStier') AND Indstilling = ?2"),
                  {bruger, sti});
    });
}

QStringList foerst(QStringList stier, const QString &sti)
{
    // Example: ["a", "b", "c"] with "b" gives ["b", "a", "c"]; a new path at a full list of 20
    // pushes out the last one.
    stier.removeAll(sti);
    stier.prepend(sti);
    while (stier.size() > MaksBrowserstier)
        stier.removeLast();
    return stier;
}

} // namespace korvo::files
