/*
 * Sets a collection's type and keeps the museum numbers of material in step with their primary
 * collection. skift_samlingstype runs in one transaction. It changes the type and renumbers the
 * collection when its number is already held under the new letter. It then calls
 * foelg_primaer_samling for each material with a primary link to the collection.
 * foelg_primaer_samling reads the material's first primary link and passes its letter and number
 * to skriv_museumsnummer, which keeps or renews the running number, writes it and logs the change.
 * museumsnummer_tekst builds the shown form used in those log rows.
 */
#include "records/Samlinger.h"

#include "db/Database.h"
#include "db/Faelles.h"
#include "db/SqlTekst.h"
#include "elements/Indekstekst.h"
#include "platform/KorvoFejl.h"
#include "records/Nummerering.h"
#include "tracking/Logbog.h"

#include <QList>

namespace korvo::records {

namespace {

// Wraps a Danish message as an UgyldigHandling error, the kind thrown when a type change is
// refused.
KorvoFejl afvist(const QString &tekst)
{
    return KorvoFejl(KorvoFejl::UgyldigHandling, tekst);
}

// The old and new museum number of a material; typebogstav comes from the material's type and is
// never changed here.
struct Museumsnummer
{
    QString sagsbogstav;
    qint64 sagsnr = 0;
    QString typebogstav;
    qint64 museumsnr = 0;
};

// Writes the museum number of one material and logs the change; bogstav empty clears it.
void skriv_museumsnummer(db::Database &db, qint64 materiale, const QString &bogstav, qint64 nummer, int bruger)
{
    // Reads the present number; a missing type or empty column gives empty letters and zeros
    // through coalesce and the left join.
    db::Saetning s(db,
                   QStringLiteral("SELECT coalesce(m.sagsbogstav, ''), coalesce(m.sagsnr, 0), "
                                  "coalesce(t.typebogstav, ''), coalesce(m.museumsnr, 0) FROM Materiale m "
                                  "LEFT JOIN materialetyper t ON t.autonr = m.Materialetype WHERE m.autonr = ?1"));
    s.bind(1, materiale);
    // No such material: nothing is written or logged.
    if (!s.trin())
        return;
    const Museumsnummer gammelt {db::felt_tekst(s.vaerdi(0)), s.heltal(1), db::felt_tekst(s.vaerdi(2)), s.heltal(3)};
    s.nulstil();

    // An empty letter clears the whole number: sagsnr and museumsnr both become 0.
    Museumsnummer nyt {bogstav, bogstav.isEmpty() ? 0 : nummer, gammelt.typebogstav, 0};
    if (!bogstav.isEmpty()) {
        // The running number stays unless another material of the same type letter has it here.
        const qint64 oensket = gammelt.museumsnr;
        // A running number of 0 or less counts as taken, so a material without one gets a fresh
        // number. Example: A12B3 moved to collection C12 keeps 3 unless another material already
        // reads C12B3.
        const bool optaget = oensket <= 0
            || db.vaerdi(QStringLiteral("SELECT 1 FROM Materiale m JOIN materialetyper t ON t.autonr = m.Materialetype "
                                        "WHERE m.sagsnr = ?1 AND m.sagsbogstav = ?2 AND t.typebogstav = ?3 "
                                        "AND m.museumsnr = ?4 AND m.autonr <> ?5"),
                         {nyt.sagsnr, nyt.sagsbogstav, nyt.typebogstav, oensket, materiale})
                   .isValid();
        // naeste_nummer is asked within the case letter, case number and type letter together.
        nyt.museumsnr = optaget
            ? naeste_nummer(db, Nummerfelt::Museumsnummer, {nyt.sagsnr, nyt.sagsbogstav, nyt.typebogstav}).nummer
            : oensket;
    }
    // typebogstav never changes, so an equal letter, case number and running number mean nothing
    // to write and no log row.
    if (nyt.sagsbogstav == gammelt.sagsbogstav && nyt.sagsnr == gammelt.sagsnr && nyt.museumsnr == gammelt.museumsnr)
        return;
    // An empty letter is stored as NULL, not as an empty string.
    db.udfoer(
        QStringLiteral("UPDATE Materiale SET sagsbogstav = ?1, sagsnr = ?2, museumsnr = ?3 WHERE autonr = ?4"),
        {nyt.sagsbogstav.isEmpty() ? QVariant() : QVariant(nyt.sagsbogstav), nyt.sagsnr, nyt.museumsnr, materiale});
    // The old number in shown form; it is empty when the old running number was 0.
    const QString foer
        = museumsnummer_tekst(gammelt.sagsbogstav, gammelt.sagsnr, gammelt.typebogstav, gammelt.museumsnr);
    // Log rows go under table 1 and field 9. An edit keeps the old text and number, a first number
    // is logged as filled in without an old value, and a cleared number as removed.
    tracking::Logpost p {1, materiale, 9, tracking::Rettet, foer, gammelt.museumsnr};
    if (gammelt.museumsnr == 0)
        p = {1, materiale, 9, tracking::Udfyldt, {}, 0};
    else if (nyt.museumsnr == 0)
        p.kode = tracking::Fjernet;
    tracking::skriv_log(db, 0, p, bruger);
}

} // namespace

// Each entry joins letter and name with three spaces, sorted by letter and then name; deleted
// types are left out.
QList<Typevalg> samlingstyper(db::Database &db)
{
    QList<Typevalg> ud;
    db::Saetning s(db,
                   QStringLiteral("SELECT autonr, coalesce(typebogstav, ''), coalesce(betegnelse, '') FROM "
                                  "samlingstyper WHERE slettet = 0 ORDER BY typebogstav, betegnelse"));
    while (s.trin())
        ud << Typevalg {s.heltal(0), db::felt_tekst(s.vaerdi(1)) + QStringLiteral("   ") + db::felt_tekst(s.vaerdi(2))};
    return ud;
}

QString museumsnummer_tekst(const QString &sagsbogstav, qint64 sagsnr, const QString &typebogstav, qint64 museumsnr)
{
    // A running number of 0 or less gives an empty text even when both letters are set.
    if (museumsnr <= 0)
        return {};
    return sagsbogstav + QString::number(sagsnr) + typebogstav + QString::number(museumsnr);
}

void foelg_primaer_samling(db::Database &db, qint64 materiale, int bruger)
{
    // Only links from material (tabel 1) marked primary count; with several, the lowest visnummer
    // wins, then the lowest autonr.
    db::Saetning s(db,
                   QStringLiteral("SELECT coalesce(t.typebogstav, ''), s.Samlingsnummer FROM Tilknytninger k "
                                  "JOIN Samlinger s ON s.autonr = k.Samling "
                                  "LEFT JOIN samlingstyper t ON t.autonr = s.Samlingstype "
                                  "WHERE k.tabel = 1 AND k.post = ?1 AND k.Primaer <> 0 "
                                  "ORDER BY k.visnummer, k.autonr LIMIT 1"));
    s.bind(1, materiale);
    QString bogstav;
    qint64 nummer = 0;
    // Without a primary link bogstav stays empty, which makes skriv_museumsnummer clear the
    // number.
    if (s.trin()) {
        bogstav = db::felt_tekst(s.vaerdi(0));
        nummer = s.heltal(1);
    }
    s.nulstil();
    skriv_museumsnummer(db, materiale, bogstav, nummer, bruger);
}

Samlingstypeskift skift_samlingstype(db::Database &db, qint64 samling, qint64 ny_type, int bruger)
{
    Samlingstypeskift r;
    // All reads and writes run in one db.transaktion; each refusal below is thrown before anything
    // is written.
    db.transaktion([&] {
        db::Saetning s(db,
                       QStringLiteral("SELECT s.Samlingstype, coalesce(t.betegnelse, ''), coalesce(t.typebogstav, ''), "
                                      "coalesce(s.Samlingsnummer, 0), coalesce(s.bruger, 0) FROM Samlinger s "
                                      "LEFT JOIN samlingstyper t ON t.autonr = s.Samlingstype WHERE s.autonr = ?1"));
        s.bind(1, samling);
        if (!s.trin())
            throw KorvoFejl(KorvoFejl::PostSlettetAfAnden,
                            QStringLiteral("Samlingen er blevet slettet af en anden bruger."));
        const qint64 gammel_type = s.heltal(0);
        const QString gammelt_navn = db::felt_tekst(s.vaerdi(1));
        r.gammelt_bogstav = db::felt_tekst(s.vaerdi(2));
        r.gammelt_nummer = s.heltal(3);
        const int laast_af = int(s.heltal(4));
        s.nulstil();
        // A lock held by the calling user does not stop the change; 0 means unlocked.
        if (laast_af > 0 && laast_af != bruger)
            throw afvist(QStringLiteral("Samlingen er låst af en anden bruger, så typen kan ikke ændres. Prøv igen, "
                                        "når den er låst op."));
        // Starts from the old letter and number, so an early return reports them unchanged.
        r.nyt_bogstav = r.gammelt_bogstav;
        r.nyt_nummer = r.gammelt_nummer;
        // Same type: skiftet stays false and nothing is written or logged.
        if (gammel_type == ny_type)
            return;
        const QVariant bogstav = db.vaerdi(
            QStringLiteral("SELECT typebogstav FROM samlingstyper WHERE autonr = ?1 AND slettet = 0"), {ny_type});
        if (!bogstav.isValid())
            throw afvist(QStringLiteral("Den valgte samlingstype findes ikke længere. Vælg en anden."));
        r.nyt_bogstav = db::felt_tekst(bogstav);
        r.skiftet = true;

        // iok is reset to 0 on every actual type change.
        db.udfoer(QStringLiteral("UPDATE Samlinger SET Samlingstype = ?1, iok = 0 WHERE autonr = ?2"),
                  {ny_type, samling});
        // Logged under table 2, field 1, with the old type's name and number.
        tracking::skriv_log(db, 0, {2, samling, 1, tracking::Rettet, gammelt_navn, gammel_type}, bruger);
        // Types sharing a letter leave the number and the material's museum numbers as they are,
        // so no material update, stamp or reference update follows.
        if (r.nyt_bogstav == r.gammelt_bogstav)
            return;

        // Types with the same letter share one number range: another collection may hold it there.
        const bool optaget
            = db.vaerdi(QStringLiteral("SELECT 1 FROM Samlinger s JOIN samlingstyper t ON t.autonr = s.Samlingstype "
                                       "WHERE t.typebogstav = ?1 AND s.Samlingsnummer = ?2 AND s.autonr <> ?3"),
                        {r.nyt_bogstav, r.gammelt_nummer, samling})
                  .isValid();
        // Example: collection A7 becomes type B while another collection already has B7. It gets
        // naeste_nummer's number for B, and the old A7 is logged under field 2.
        if (optaget) {
            const Nummersvar n = naeste_nummer(db, Nummerfelt::Samlingsnummer, {r.nyt_bogstav});
            r.nyt_nummer = n.nummer;
            db.udfoer(QStringLiteral("UPDATE Samlinger SET Samlingsnummer = ?1 WHERE autonr = ?2"),
                      {r.nyt_nummer, samling});
            tracking::skriv_log(db, 0,
                                {2, samling, 2, tracking::Rettet, r.gammelt_bogstav + QString::number(r.gammelt_nummer),
                                 r.gammelt_nummer},
                                bruger);
        }

        // The material whose primary collection this is, and no other that happens to carry the
        // old or the new number.
        QList<qint64> materiale;
        {
            db::Saetning m(db,
                           QStringLiteral("SELECT DISTINCT post FROM Tilknytninger WHERE tabel = 1 AND Samling = ?1 "
                                          "AND Primaer <> 0 ORDER BY post"));
            m.bind(1, samling);
            while (m.trin())
                materiale << m.heltal(0);
        }
        // Each material re-reads its first primary link, so one whose first primary link is
        // another collection takes that collection's number instead.
        for (const qint64 m : std::as_const(materiale))
            foelg_primaer_samling(db, m, bruger);
        // Counts the materials visited, whether or not their number changed.
        r.materiale = int(materiale.size());
        db::Registerstempler(db).stempl(QStringLiteral("samlinger"));
        elements::opdater_henvisninger_til(db, 2, samling);
    });
    return r;
}

} // namespace korvo::records
