/*
 * Deletes a user by hiding the brugere row and moving the user's references to a replacement.
 * Three kinds of reference are counted and rewritten: the bruger column of five main tables, staff
 * elements in Elementer (tabel -7, Hovedfelt the user), and the af column of log. Each is handled
 * in the plain table and in its _slettet twin. henvisninger_til_bruger gives the count that the
 * confirmation question shows, and slet_bruger uses the same count to skip the rewrite when
 * nothing refers to the user.
 */
#include "app/SletBruger.h"

#include "db/Database.h"
#include "db/SqlTekst.h"

namespace korvo::app {

namespace {

constexpr int Medarbejder = -7; // element kind of staff

// Table names are a main name plus each suffix, so the loops visit ten main tables and two each of
// Elementer and log.
const char *const hovedtabeller[] = {"Journaler", "Materiale", "Samlinger", "aktorer", "Bogsamling"};
const char *const endelser[] = {"", "_slettet"};

} // namespace

qint64 henvisninger_til_bruger(db::Database &db, int bruger)
{
    qint64 antal = 0;
    for (const char *endelse : endelser) {
        for (const char *t : hovedtabeller) {
            const QString tabel = QString::fromLatin1(t) + QString::fromLatin1(endelse);
            // Table names come only from these fixed lists and are quoted with citer_navn; only
            // the user number is bound.
            antal += db.vaerdi(QStringLiteral("SELECT count(*) FROM %1 WHERE bruger = ?1").arg(db::citer_navn(tabel)),
                               {bruger})
                         .toLongLong();
        }
        const QString e = QString::fromLatin1(endelse);
        antal += db.vaerdi(QStringLiteral("SELECT count(*) FROM %1 WHERE tabel = ?1 AND Hovedfelt = ?2")
                               .arg(db::citer_navn(QStringLiteral("Elementer") + e)),
                           {Medarbejder, bruger})
                     .toLongLong();
        antal += db.vaerdi(QStringLiteral("SELECT count(*) FROM %1 WHERE af = ?1")
                               .arg(db::citer_navn(QStringLiteral("log") + e)),
                           {bruger})
                     .toLongLong();
    }
    return antal;
}

// With no replacement name, only the deletion is asked about. Example: navn "A", erstatning_navn
// "B" and antal 3 give "…medarbejderen A og i stedet knytte medarbejderen B til de 3 poster i
// databasen?".
QString slet_bruger_spoergsmaal(const QString &navn, const QString &erstatning_navn, qint64 antal)
{
    QString t = QStringLiteral("Er du sikker på at du vil slette medarbejderen ") + navn;
    if (!erstatning_navn.isEmpty())
        t += QStringLiteral(" og i stedet knytte medarbejderen ") + erstatning_navn + QStringLiteral(" til de ")
            + QString::number(antal) + QStringLiteral(" poster i databasen");
    return t + QLatin1Char('?');
}

void slet_bruger(db::Database &db, int bruger, int erstatning)
{
    db.transaktion([&] {
        // The brugere row stays, only hidden. The moves below run in the same transaction as this
        // update.
        db.udfoer(QStringLiteral("UPDATE brugere SET skjult = 1 WHERE autonr = ?1"), {bruger});
        // The count only decides whether the rewrite runs; with zero references these updates
        // would match no rows.
        if (henvisninger_til_bruger(db, bruger) > 0) {
            for (const char *endelse : endelser) {
                const QString e = QString::fromLatin1(endelse);
                for (const char *t : hovedtabeller)
                    db.udfoer(QStringLiteral("UPDATE %1 SET bruger = ?1 WHERE bruger = ?2")
                                  .arg(db::citer_navn(QString::fromLatin1(t) + e)),
                              {erstatning, bruger});
                // Parameters bind by number: ?1 is the replacement, ?2 the deleted user, ?3 the
                // staff element kind.
                db.udfoer(QStringLiteral("UPDATE %1 SET Hovedfelt = ?1 WHERE tabel = ?3 AND Hovedfelt = ?2")
                              .arg(db::citer_navn(QStringLiteral("Elementer") + e)),
                          {erstatning, bruger, Medarbejder});
                db.udfoer(QStringLiteral("UPDATE %1 SET af = ?1 WHERE af = ?2")
                              .arg(db::citer_navn(QStringLiteral("log") + e)),
                          {erstatning, bruger});
            }
        }
        // The user's own rows go in both cases: nothing of a hidden user is ever used again.
        db.udfoer(QStringLiteral("DELETE FROM bogmaerker WHERE bruger = ?1"), {bruger});
        db.udfoer(QStringLiteral("DELETE FROM brugeroplysninger WHERE Bruger = ?1"), {bruger});
        db.udfoer(QStringLiteral("DELETE FROM Soegninger WHERE bruger = ?1"), {bruger});
        db.udfoer(QStringLiteral("DELETE FROM Skabelon_journaler WHERE autonr = ?1"), {bruger});
        db.udfoer(QStringLiteral("DELETE FROM Skabelon_materiale WHERE bruger = ?1"), {bruger});
        db.udfoer(QStringLiteral("DELETE FROM Skabelon_samlinger WHERE bruger = ?1"), {bruger});
    });
}

} // namespace korvo::app
