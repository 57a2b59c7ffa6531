/*
 * Decides whether the user pressing the lock button may lock or unlock a record, and words the
 * refusal or the confirmation. skift_laas then makes the change as one conditional update, inside
 * a transaction together with its log row. The assessment's fra and til are the owner before and
 * after the change, matching skift_laas's parameters. skift_laas refuses when the owner is no
 * longer fra, and laas_ombestemt_tekst is the text for that case.
 */
#include "tracking/Laasning.h"

#include "db/Database.h"
#include "db/SqlTekst.h"
#include "meta/Tabelnavne.h"
#include "session/Rettigheder.h"
#include "tracking/Logbog.h"

namespace korvo::tracking {

Laasevurdering vurder_laasning(db::Database &db, const Laaseforespoergsel &f)
{
    Laasevurdering v;
    const QString ental = meta::tabelnavn(f.tabel, meta::Navneform::Ental);
    const QString tabelnavn = meta::tabelnavn(f.tabel, meta::Navneform::Databasetabel);
    v.titel = QStringLiteral("Låsning af ") + ental;
    // An empty lock column is no lock; only a missing row means the record is gone.
    const QVariant ejer = db.vaerdi(
        QStringLiteral("SELECT coalesce(bruger, 0) FROM %1 WHERE autonr = ?1").arg(db::citer_navn(tabelnavn)),
        {f.autonr});
    // An invalid value means no row matched; coalesce turns an unlocked row's NULL into a valid 0.
    if (!ejer.isValid()) {
        v.besked = QStringLiteral("Posten er blevet slettet af en anden bruger.");
        return v;
    }
    v.fra = ejer.toInt();
    // When the record has an owner the button unlocks it; owner 0 means it locks.
    const bool laas_op = v.fra > 0;
    if (!laas_op) {
        // Refusals are checked in this order and the first one wins: rights, unsaved record,
        // unsaved material (table 0 only), unsaved file references.
        if (!session::maa(f.rettigheder, session::Handling::Laase)) {
            v.besked = QStringLiteral("Du har ikke de nødvendige rettigheder til at låse posten.");
            return v;
        }
        if (f.snavset) {
            v.besked = QStringLiteral("Du skal gemme ændringerne i posten, inden du kan låse den.");
            return v;
        }
        if (f.tabel == 0 && f.materiale_snavset) {
            v.besked = QStringLiteral("Du skal gemme ændringerne i Materiale, inden du kan låse denne post.");
            return v;
        }
        if (f.filhenvisninger_snavset) {
            v.besked = QStringLiteral("Du skal gemme ændringerne i Fil-henvisninger, inden du kan låse denne post.");
            return v;
        }
        v.til = f.bruger;
    } else {
        // A missing user row gives 0 through toInt.
        const int laaserens
            = db.vaerdi(QStringLiteral("SELECT rettigheder FROM brugere WHERE autonr = ?1"), {v.fra}).toInt();
        if (!session::maa_laase_op(f.rettigheder, f.bruger, v.fra, laaserens)) {
            v.besked = QStringLiteral("Du har ikke de nødvendige rettigheder til at låse posten op.");
            return v;
        }
        v.til = 0;
    }
    v.tilladt = true;
    // For table 0 when unlocking this reads "Er du sikker på at du vil låse denne post  -  og alle
    // dens underordnede poster  -  op?".
    v.spoergsmaal = QStringLiteral("Er du sikker på at du vil låse denne post")
        + (f.tabel == 0 ? QStringLiteral("  -  og alle dens underordnede poster  - ") : QString())
        + (laas_op ? QStringLiteral(" op") : QString()) + QLatin1Char('?');
    v.titel = QStringLiteral("Bekræft låsning af ") + ental;
    return v;
}

bool skift_laas(db::Database &db, int tabel, qint64 autonr, int fra, int til, int bruger)
{
    const QString tabelnavn = meta::tabelnavn(tabel, meta::Navneform::Databasetabel);
    bool skiftet = false;
    db.transaktion([&] {
        // The owner check in the WHERE clause makes the update touch no row when another
        // workstation changed the lock after fra was read.
        db.udfoer(QStringLiteral("UPDATE %1 SET bruger = ?1 WHERE autonr = ?2 AND coalesce(bruger, 0) = ?3")
                      .arg(db::citer_navn(tabelnavn)),
                  {til, autonr, fra});
        skiftet = db.aendrede_raekker() == 1;
        if (!skiftet || !logges(tabel))
            return;
        Logpost p {tabel, autonr, -1, til > 0 ? Laast : LaastOp, {}, 0};
        // On unlocking, the log row names the former owner and keeps their number.
        if (til == 0) {
            p.tekst = QStringLiteral("Låst af ")
                + db::felt_tekst(db.vaerdi(QStringLiteral("SELECT navn FROM brugere WHERE autonr = ?1"), {fra}));
            p.nummer = fra;
        }
        skriv_log(db, 0, p, bruger);
    });
    return skiftet;
}

QString laas_ombestemt_tekst()
{
    return QStringLiteral("En anden bruger har netop ændret låsningen af posten. Posten vises nu, som den er låst.");
}

} // namespace korvo::tracking
