/*
 * Lists the material types for a choice list, and changes a material record's type inside one
 * transaction. The change reads the record and its journal, and refuses when either has a bruger
 * set. It then updates the type, clears iok and logs the old type. If the type letter changes and
 * the museum number is already used under the new letter, it takes the next free number and logs
 * the old one. References to the material are rebuilt last.
 */
#include "records/Typeskift.h"

#include "db/Database.h"
#include "db/Faelles.h"
#include "db/SqlTekst.h"
#include "elements/Indekstekst.h"
#include "platform/KorvoFejl.h"
#include "records/Nummerering.h"
#include "tracking/Logbog.h"

namespace korvo::records {

// Sub-types (overordnet not 0) are indented by six blanks and show only their name. Within a
// letter, top types (overordnet 0) sort before their sub-types.
QList<Typevalg> materialetyper(db::Database &db)
{
    QList<Typevalg> ud;
    db::Saetning s(
        db,
        QStringLiteral("SELECT autonr, typebogstav, betegnelse, overordnet FROM materialetyper WHERE slettet = 0 "
                       "ORDER BY typebogstav, overordnet, betegnelse"));
    while (s.trin()) {
        const bool under = s.heltal(3) != 0;
        ud << Typevalg {s.heltal(0),
                        under ? QStringLiteral("      ") + db::felt_tekst(s.vaerdi(2))
                              : db::felt_tekst(s.vaerdi(1)) + QStringLiteral("   ") + db::felt_tekst(s.vaerdi(2))};
    }
    return ud;
}

void skift_materialetype(db::Database &db, qint64 materiale, qint64 ny_type, int bruger)
{
    db.transaktion([&] {
        db::Saetning m(
            db,
            QStringLiteral("SELECT m.Materialetype, t.betegnelse, coalesce(m.bruger, 0), coalesce(j.bruger, 0), "
                           "m.museumsnr, m.sagsnr, m.sagsbogstav, t.typebogstav FROM Materiale m "
                           "LEFT JOIN materialetyper t ON t.autonr = m.Materialetype "
                           "LEFT JOIN Journaler j ON j.autonr = m.Journal WHERE m.autonr = ?1"));
        m.bind(1, materiale);
        // A missing record means another user deleted it. The exception also ends the transaction.
        if (!m.trin())
            throw KorvoFejl(KorvoFejl::PostSlettetAfAnden,
                            QStringLiteral("Materialet er blevet slettet af en anden bruger."));
        const qint64 gammel = m.heltal(0);
        const QString gammelt_navn = db::felt_tekst(m.vaerdi(1));
        // A bruger value above 0 on the material or its journal counts as locked. A missing
        // journal gives 0 through coalesce.
        const bool laast = m.heltal(2) > 0 || m.heltal(3) > 0;
        const qint64 museumsnr = m.heltal(4);
        const qint64 sagsnr = m.heltal(5);
        const QString sagsbogstav = db::felt_tekst(m.vaerdi(6));
        const QString gammelt_bogstav = db::felt_tekst(m.vaerdi(7));
        m.nulstil();
        if (laast)
            throw KorvoFejl(KorvoFejl::UgyldigHandling,
                            QStringLiteral("Materialet er låst, så typen kan ikke ændres."));
        // Choosing the same type changes and logs nothing.
        if (gammel == ny_type)
            return;
        const QString nyt_bogstav = db::felt_tekst(
            db.vaerdi(QStringLiteral("SELECT typebogstav FROM materialetyper WHERE autonr = ?1"), {ny_type}));
        db.udfoer(QStringLiteral("UPDATE Materiale SET Materialetype = ?1, iok = 0 WHERE autonr = ?2"),
                  {ny_type, materiale});
        // The log row for field 6 carries the old type's name and number, so the previous type can
        // be traced.
        tracking::skriv_log(db, 0, {1, materiale, 6, tracking::Rettet, gammelt_navn, gammel}, bruger);
        // The museum number is unique per collection and type letter: recheck it under the new one.
        if (museumsnr > 0 && nyt_bogstav != gammelt_bogstav) {
            const bool optaget
                = db.vaerdi(
                        QStringLiteral("SELECT 1 FROM Materiale m JOIN materialetyper t ON t.autonr = m.Materialetype "
                                       "WHERE m.sagsnr = ?1 AND m.sagsbogstav = ?2 AND t.typebogstav = ?3 "
                                       "AND m.museumsnr = ?4 AND m.autonr <> ?5"),
                        {sagsnr, sagsbogstav, nyt_bogstav, museumsnr, materiale})
                      .isValid();
            if (optaget) {
                const Nummersvar nyt = naeste_nummer(db, Nummerfelt::Museumsnummer, {sagsnr, sagsbogstav, nyt_bogstav});
                // When naeste_nummer gives no number, the taken museum number is kept as it is and
                // nothing more is logged.
                if (nyt.nummer > 0) {
                    db.udfoer(QStringLiteral("UPDATE Materiale SET museumsnr = ?1 WHERE autonr = ?2"),
                              {nyt.nummer, materiale});
                    // The old full number is logged as case letter, case number, old type letter
                    // and museum number: "A", 12, "B" and 7 give "A12B7".
                    tracking::skriv_log(
                        db, 0,
                        {1, materiale, 9, tracking::Rettet,
                         sagsbogstav + QString::number(sagsnr) + gammelt_bogstav + QString::number(museumsnr),
                         museumsnr},
                        bruger);
                }
            }
        }
        // This runs after the type and museum number are written, so references are rebuilt from
        // the new values.
        elements::opdater_henvisninger_til(db, 1, materiale);
    });
}

} // namespace korvo::records
