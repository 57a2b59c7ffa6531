/*
 * Stores and reads remembered criteria in the Soegninger table, keyed by user, table, field and
 * box, with sidst marking the row used last. Reading skips empty texts and repeats. Writing runs
 * in one transaction that first clears the old mark and then marks an existing text or inserts a
 * new one.
 */
#include "search/Tidligeresoegninger.h"

#include "db/Database.h"

namespace korvo::search {

Tidligere laes_tidligere(db::Database &db, const Sted &sted, int boks)
{
    Tidligere t;
    db::Saetning s(db,
                   QStringLiteral("SELECT tekst, sidst FROM Soegninger WHERE bruger = ?1 AND tabel = ?2 AND "
                                  "felt = ?3 AND box = ?4 ORDER BY tekst COLLATE DANSK"));
    s.bind_alle({sted.bruger, sted.tabel, sted.felt, boks});
    while (s.trin()) {
        const QString tekst = s.vaerdi(0).toString();
        // Empty texts are skipped and a repeated text is listed once; if several rows carry the
        // mark, the last one read wins.
        if (tekst.isEmpty())
            continue;
        if (!t.tekster.contains(tekst))
            t.tekster << tekst;
        if (s.heltal(1) != 0)
            t.sidst = tekst;
    }
    return t;
}

void husk_kriterium(db::Database &db, const Sted &sted, int boks, const QString &tekst, bool janej)
{
    const QVariantList sted_v {sted.bruger, sted.tabel, sted.felt, boks};
    db.transaktion([&] {
        // The old mark goes even when the new text is empty, which is how an empty text only
        // clears it.
        db.udfoer(QStringLiteral("UPDATE Soegninger SET sidst = 0 WHERE bruger = ?1 AND tabel = ?2 AND felt = ?3 AND "
                                 "box = ?4 AND sidst <> 0"),
                  sted_v);
        if (tekst.isEmpty())
            return;
        if (janej) {
            // A yes/no box keeps a single row: all its rows are deleted, and the insert below adds
            // the new one.
            db.udfoer(QStringLiteral("DELETE FROM Soegninger WHERE bruger = ?1 AND tabel = ?2 AND felt = ?3 AND "
                                     "box = ?4"),
                      sted_v);
        } else {
            db.udfoer(QStringLiteral("UPDATE Soegninger SET sidst = 1 WHERE bruger = ?1 AND tabel = ?2 AND felt = ?3 "
                                     "AND box = ?4 AND tekst = ?5 COLLATE BINARY"),
                      sted_v + QVariantList {tekst});
            // A row with exactly this text (binary comparison) was marked, so no insert is needed;
            // otherwise the insert below adds it already marked.
            if (db.aendrede_raekker() > 0)
                return;
        }
        db.udfoer(QStringLiteral("INSERT INTO Soegninger (bruger, tabel, felt, box, tekst, sidst) VALUES (?1, ?2, ?3, "
                                 "?4, ?5, 1)"),
                  sted_v + QVariantList {tekst});
    });
}

int antal_tidligere(db::Database &db, const Sted &sted)
{
    // box >= 0 leaves out the page row stored under Sideraekke (-1).
    return db
        .vaerdi(QStringLiteral("SELECT count(*) FROM Soegninger WHERE bruger = ?1 AND tabel = ?2 AND felt = ?3 AND "
                               "box >= 0"),
                {sted.bruger, sted.tabel, sted.felt})
        .toInt();
}

void slet_tidligere(db::Database &db, const Sted &sted, int boks)
{
    db.transaktion([&] {
        db.udfoer(QStringLiteral("DELETE FROM Soegninger WHERE bruger = ?1 AND tabel = ?2 AND felt = ?3 AND box = ?4"),
                  {sted.bruger, sted.tabel, sted.felt, boks});
    });
}

} // namespace korvo::search
