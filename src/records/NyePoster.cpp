/*
 * Creates new journals, materials and collections by filling a Kopiering and passing it to opret.
 * opret copies the source row with Kopier_post and logs the creation in one transaction, asking
 * Retry/Cancel when the database is busy. The public functions only choose the copy source: the
 * user's journal template (inserted on demand), a remembered template, the first template ordered
 * by type, or the current record. The user is told through Meddelelser whenever nothing can be
 * made. tom_post instead inserts a bare actor or book row.
 */
#include "records/NyePoster.h"

#include "db/Database.h"
#include "platform/KorvoFejl.h"
#include "platform/Meddelelser.h"
#include "records/Kopiering.h"
#include "tracking/Logbog.h"
#include "tracking/Motorlaas.h"

#include <functional>

namespace korvo::records {

namespace {

// Copies and logs the creation in one transaction, after forberedelse's writes in the same one;
// messages wait until it has ended. A busy database asks Retry/Cancel.
qint64 opret(db::Database &db, const Kopiering &k, int tabel, int bruger, platform::Meddelelser *med,
             const std::function<void()> &forberedelse = {})
{
    // Declared outside the retry, so the outcome is read only after the transaction has ended.
    // That is why warnings and errors are never shown while it is still open.
    Kopiresultat r;
    try {
        const bool gjort = tracking::med_genforsoeg(med, [&] {
            db.transaktion([&] {
                if (forberedelse)
                    forberedelse();
                r = Kopier_post(db, k);
                // Only a real copy with an autonr is logged; field -1 marks a whole-record entry,
                // which the log window shows as "Post".
                if (r.udfald == Kopiresultat::Udfald::Kopieret && r.autonr > 0)
                    tracking::skriv_log(db, 0, {tabel, r.autonr, -1, tracking::Oprettet, {}, 0}, bruger);
            });
        });
        // A false result from the retry loop returns 0 without any message.
        if (!gjort)
            return 0;
    } catch (const KorvoFejl &f) {
        // A KorvoFejl thrown inside the transaction lands here after it has ended. With med null
        // the failure is silent apart from the 0.
        if (med)
            med->fejl(f.tekst(), QStringLiteral("Fejl i Module1.Kopier_post"));
        return 0;
    }
    // A copy that did not happen carries its reason in besked; an empty besked gives no warning.
    if (r.udfald != Kopiresultat::Udfald::Kopieret) {
        if (med && !r.besked.isEmpty())
            med->advarsel(r.besked);
        return 0;
    }
    return r.autonr;
}

// Copy order for a material in journal: target 1, the same table number the creation is logged
// under in nyt_materiale.
Kopiering kopi_af(qint64 journal, int kilde, qint64 kilde_autonr)
{
    Kopiering k;
    k.maal = 1;
    k.journal = journal;
    k.kilde = kilde;
    k.kilde_autonr = kilde_autonr;
    return k;
}

} // namespace

// Source 14 is read with the user number as its record, which is the autonr the preparation below
// gives the template row. The preparation runs in the same transaction, before Kopier_post, so a
// first-time user's template exists when it is read. ON CONFLICT DO NOTHING leaves an existing
// template unchanged.
qint64 ny_journal(db::Database &db, int bruger, int aar, platform::Meddelelser *med)
{
    Kopiering k;
    k.kilde = 14;
    k.maal = 0;
    k.kilde_autonr = bruger;
    k.aar = aar;
    return opret(db, k, 0, bruger, med, [&] {
        // Each user has one journal template; a user without one starts from "automatic year,
        // highest number + 1". Two workstations of the same user may make it at the same moment.
        db.udfoer(QStringLiteral("INSERT INTO Skabelon_journaler (autonr, Journalaar, Journalnummer, IntervalStart, "
                                 "IntervalSlut) VALUES (?1, 0, 0, 1, 0) ON CONFLICT DO NOTHING"),
                  {bruger});
    });
}

qint64 nyt_materiale(db::Database &db, int bruger, qint64 journal, qint64 skabelon, qint64 nuvaerende,
                     platform::Meddelelser *med)
{
    // 0 and negative journals both mean none chosen; nothing is written.
    if (journal <= 0) {
        if (med)
            med->advarsel(QStringLiteral("Vælg først den journal, materialet skal registreres under."));
        return 0;
    }
    // Template 0 is the user's choice of a copy of the current material, not "no choice yet".
    if (skabelon == 0 && nuvaerende > 0)
        return opret(db, kopi_af(journal, 1, nuvaerende), 1, bruger, med);
    qint64 kilde = 0;
    // A remembered template is used only if its row still exists; otherwise the user is told and
    // the fallback search below runs.
    if (skabelon > 0) {
        if (db.vaerdi(QStringLiteral("SELECT 1 FROM Skabelon_materiale WHERE autonr = ?1"), {skabelon}).isValid())
            kilde = skabelon;
        else if (med)
            med->information(QStringLiteral("Den skabelon til materiale, du sidst valgte, findes ikke længere. Det nye "
                                            "materiale laves ud fra en anden skabelon."));
    }
    // With nuvaerende 0 the subquery is NULL, so no template ranks first and the order falls to
    // type letter, name and autonr. Templates of deleted types are skipped, and an empty result
    // reads as 0.
    if (kilde == 0) {
        // The first template of the current material's type, else the first template at all.
        kilde
            = db.vaerdi(
                    QStringLiteral(
                        "SELECT s.autonr FROM Skabelon_materiale s JOIN materialetyper t ON t.autonr = s.Materialetype "
                        "WHERE t.slettet = 0 ORDER BY (s.Materialetype = (SELECT Materialetype FROM Materiale "
                        "WHERE autonr = ?1)) DESC, t.typebogstav, t.betegnelse, s.autonr LIMIT 1"),
                    {nuvaerende})
                  .toLongLong();
    }
    if (kilde > 0)
        return opret(db, kopi_af(journal, 15, kilde), 1, bruger, med);
    // No template at all: a copy of the current material is the last resort.
    if (nuvaerende > 0)
        return opret(db, kopi_af(journal, 1, nuvaerende), 1, bruger, med);
    if (med)
        med->advarsel(
            QStringLiteral("Der findes ingen skabeloner til materiale, og der er intet materiale at kopiere."));
    return 0;
}

// Follows the same order as nyt_materiale, but needs no journal and gives no note about a vanished
// template. Skabelon 0 with a current collection copies it; otherwise an existing stored template
// is used, else the first one of a type that is not deleted, by letter.
qint64 ny_samling(db::Database &db, int bruger, qint64 skabelon, qint64 nuvaerende, platform::Meddelelser *med)
{
    Kopiering k;
    k.maal = 2;
    if (skabelon == 0 && nuvaerende > 0) {
        k.kilde = 2;
        k.kilde_autonr = nuvaerende;
        return opret(db, k, 2, bruger, med);
    }
    qint64 kilde = 0;
    if (skabelon > 0
        && db.vaerdi(QStringLiteral("SELECT 1 FROM Skabelon_samlinger WHERE autonr = ?1"), {skabelon}).isValid())
        kilde = skabelon;
    if (kilde == 0)
        kilde = db.vaerdi(QStringLiteral("SELECT s.autonr FROM Skabelon_samlinger s JOIN samlingstyper t ON t.autonr = "
                                         "s.Samlingstype WHERE t.slettet = 0 ORDER BY t.typebogstav, s.autonr LIMIT 1"))
                    .toLongLong();
    if (kilde > 0) {
        k.kilde = 16;
        k.kilde_autonr = kilde;
        return opret(db, k, 2, bruger, med);
    }
    if (med)
        med->advarsel(QStringLiteral("Der findes ingen skabeloner til samlinger, og der er ingen samling at kopiere."));
    return 0;
}

// Any tabel other than 4 inserts a book row. bruger 0 leaves the record without a lock holder. The
// autonr is read inside the transaction, right after the insert it belongs to.
qint64 tom_post(db::Database &db, int tabel)
{
    qint64 ny = 0;
    db.transaktion([&] {
        db.udfoer(tabel == 4 ? QStringLiteral("INSERT INTO aktorer (bruger) VALUES (0)")
                             : QStringLiteral("INSERT INTO Bogsamling (bruger) VALUES (0)"));
        ny = db.seneste_autonr();
    });
    return ny;
}

} // namespace korvo::records
