/*
 * Reads journal choices for a move dialog and moves one material row to another journal inside a
 * single transaction. journalaar lists the distinct years, and ulaaste_journaler lists the
 * journals of one year whose bruger is null or 0. flyt_materiale first checks rights, then the
 * material, the journal locks and the target's existence, and all of these checks run before the
 * first UPDATE. It then keeps or reassigns the running number, rewrites the jn text, logs the move
 * and refreshes references to the material.
 */
#include "records/Flytning.h"

#include "db/Database.h"
#include "db/Faelles.h"
#include "db/SqlTekst.h"
#include "elements/Indekstekst.h"
#include "platform/KorvoFejl.h"
#include "records/Nummerering.h"
#include "session/Rettigheder.h"
#include "tracking/Logbog.h"

namespace korvo::records {

QList<int> journalaar(db::Database &db)
{
    QList<int> ud;
    db::Saetning s(db, QStringLiteral("SELECT DISTINCT Journalaar FROM Journaler ORDER BY Journalaar"));
    while (s.trin())
        ud << int(s.heltal(0));
    return ud;
}

QList<Journalvalg> ulaaste_journaler(db::Database &db, int aar)
{
    QList<Journalvalg> ud;
    db::Saetning s(
        db,
        QStringLiteral("SELECT autonr, Journalaar, Journalnummer FROM Journaler WHERE coalesce(bruger, 0) = 0 "
                       "AND Journalaar = ?1 ORDER BY Journalnummer"));
    s.bind(1, aar);
    while (s.trin())
        ud << Journalvalg {s.heltal(0), int(s.heltal(1)), s.heltal(2)};
    return ud;
}

qint64 flyt_materiale(db::Database &db, qint64 materiale, qint64 til_journal, int bruger, int rettigheder)
{
    // Rights are checked before the transaction opens, so a user without AendrePoster never
    // touches the database.
    if (!session::maa(rettigheder, session::Handling::AendrePoster))
        throw KorvoFejl(KorvoFejl::UgyldigHandling, session::ingen_rettigheder_felt_tekst());
    qint64 nyt = 0;
    db.transaktion([&] {
        db::Saetning m(
            db,
            QStringLiteral("SELECT m.Journal, m.Loebenummer, coalesce(m.bruger, 0), j.Journalaar, j.Journalnummer, "
                           "coalesce(j.bruger, 0) FROM Materiale m LEFT JOIN Journaler j ON j.autonr = m.Journal "
                           "WHERE m.autonr = ?1"));
        m.bind(1, materiale);
        // No row for this autonr means the material no longer exists, so the move stops with
        // PostSlettetAfAnden.
        if (!m.trin())
            throw KorvoFejl(KorvoFejl::PostSlettetAfAnden,
                            QStringLiteral("Materialet er blevet slettet af en anden bruger."));
        const qint64 fra = m.heltal(0);
        const qint64 loebenr = m.heltal(1);
        // The move is refused when either the material or its current journal has a nonzero
        // bruger. A missing journal yields 0 through the LEFT JOIN and coalesce, so it does not
        // count as locked.
        const bool laast = m.heltal(2) > 0 || m.heltal(5) > 0;
        // Built before nulstil resets the statement. For example, Journalaar 1 and Journalnummer 5
        // give "Journal 1.5", the text kept in the move log.
        const QString fra_tekst = QStringLiteral("Journal %1.%2").arg(m.heltal(3)).arg(m.heltal(4));
        m.nulstil();
        if (laast)
            throw KorvoFejl(KorvoFejl::UgyldigHandling, QStringLiteral("Materialet er låst og kan ikke flyttes."));
        const QVariant maal
            = db.vaerdi(QStringLiteral("SELECT coalesce(bruger, 0) FROM Journaler WHERE autonr = ?1"), {til_journal});
        // An invalid QVariant means no Journaler row matched til_journal.
        if (!maal.isValid())
            throw KorvoFejl(KorvoFejl::PostSlettetAfAnden,
                            QStringLiteral("Journalen er blevet slettet af en anden bruger."));
        if (maal.toInt() > 0)
            throw KorvoFejl(KorvoFejl::UgyldigHandling,
                            QStringLiteral("Journalen er låst, så der kan ikke flyttes materiale til den."));
        // Moving to the journal the material already has returns the current number without any
        // write or log entry.
        if (fra == til_journal) {
            nyt = loebenr; // the same journal: nothing to renumber against itself
            return;
        }
        nyt = loebenr;
        // Example: running number 12 moving into a journal where another material already has 12
        // gets naeste_nummer's result instead. If 12 is free there, it is kept.
        const bool optaget
            = db.vaerdi(
                    QStringLiteral("SELECT 1 FROM Materiale WHERE Journal = ?1 AND Loebenummer = ?2 AND autonr <> ?3"),
                    {til_journal, loebenr, materiale})
                  .isValid();
        if (optaget)
            nyt = naeste_nummer(db, Nummerfelt::Loebenummer, {til_journal}).nummer;
        db.udfoer(QStringLiteral("UPDATE Materiale SET Journal = ?1, Loebenummer = ?2 WHERE autonr = ?3"),
                  {til_journal, nyt, materiale});
        // jn is rebuilt from the target journal's year and number, joined as year/number- text.
        db.udfoer(QStringLiteral(
                      "UPDATE Materiale SET jn = (SELECT concat(Journalaar, '/', Journalnummer, '-') FROM Journaler "
                      "WHERE autonr = ?1) WHERE autonr = ?2"),
                  {til_journal, materiale});
        // The move log keeps the old journal's text and id. A second entry records the old running
        // number only when the number changed.
        tracking::skriv_log(db, 0, {1, materiale, -1, tracking::Flyttet, fra_tekst, fra}, bruger);
        if (nyt != loebenr)
            tracking::skriv_log(db, 0, {1, materiale, 2, tracking::Rettet, QString::number(loebenr), 0}, bruger);
        // References to this material are refreshed last, once its journal and number are final.
        elements::opdater_henvisninger_til(db, 1, materiale);
    });
    return nyt;
}

} // namespace korvo::records
