/*
 * Implements the user register's list and writes on the brugere table. Each write runs inside
 * db.transaktion. There it first re-reads the acting user's right from the stored row, then
 * refuses any change that would leave no administrator who can log in, and only then writes and
 * stamps the register. A refusal sets a captured text and returns early from the lambda before any
 * write. The caller's name cache brugernavne is touched only when that text stayed empty.
 */
#include "app/Brugerregister.h"

#include "app/SletBruger.h"
#include "db/Database.h"
#include "db/Faelles.h"
#include "db/SqlTekst.h"
#include "platform/KorvoFejl.h"
#include "session/Logind.h"
#include "session/Rettigheder.h"

namespace korvo::app {

namespace {

// Administrators other than nr who can log in.
bool anden_administrator(db::Database &db, int nr)
{
    // An administrator here means rettigheder of at least 3, not hidden, with a password that is
    // neither NULL nor empty. A valid value means at least one such row exists besides nr.
    return db
        .vaerdi(QStringLiteral("SELECT 1 FROM brugere WHERE autonr <> ?1 AND skjult = 0 AND rettigheder >= 3 AND "
                               "kodeord IS NOT NULL AND kodeord <> ''"),
                {nr})
        .isValid();
}

bool kan_logge_ind_som_administrator(db::Database &db, int nr)
{
    return db
        .vaerdi(QStringLiteral("SELECT 1 FROM brugere WHERE autonr = ?1 AND skjult = 0 AND rettigheder >= 3 AND "
                               "kodeord IS NOT NULL AND kodeord <> ''"),
                {nr})
        .isValid();
}

// The last administrator who can log in must stay one.
bool sidste_administrator(db::Database &db, int nr)
{
    // Suppose user 5 is the only row with rights 3 and a password. Then
    // kan_logge_ind_som_administrator is true and anden_administrator is false, so the answer is
    // true and demoting, resetting or deleting user 5 is refused. A user without a password is
    // never the last administrator.
    return kan_logge_ind_som_administrator(db, nr) && !anden_administrator(db, nr);
}

QString sidste_administrator_tekst()
{
    return QStringLiteral("Brugeren er den eneste systemadministrator med et kodeord. Giv først en anden bruger "
                          "rettigheder som systemadministrator, ellers kan ingen længere vedligeholde brugerne.");
}

// The acting user's right, from the stored row: a change of one's own rights applies at once.
bool maa_rette(db::Database &db, int handlende)
{
    // A number of 0 or below means before log-in, so the answer depends on
    // session::brugerregister_foer_logind alone.
    if (handlende <= 0)
        return session::brugerregister_foer_logind(db);
    // A hidden or missing acting user gives an invalid value, whose toInt is 0. The right is then
    // judged for rights 0.
    const int r
        = db.vaerdi(QStringLiteral("SELECT Rettigheder FROM brugere WHERE autonr = ?1 AND skjult = 0"), {handlende})
              .toInt();
    return session::maa(r, session::Handling::Brugerregister);
}

void stempl(db::Database &db)
{
    db::Registerstempler(db).stempl(QStringLiteral("brugere"));
}

} // namespace

bool maa_aabne_brugerregister(db::Database &db, int bruger, int rettigheder)
{
    // Makes the same split as maa_rette, but uses the rights held by the session rather than the
    // stored row.
    if (bruger > 0)
        return session::maa(rettigheder, session::Handling::Brugerregister);
    return session::brugerregister_foer_logind(db);
}

QList<Brugerraekke> brugerliste(db::Database &db)
{
    QList<Brugerraekke> ud;
    // Rights default to 0. Only whether a password is non-empty leaves the query, never the
    // password itself.
    db::Saetning s(db,
                   QStringLiteral("SELECT autonr, Navn, Initialer, Bemaerkninger, coalesce(Rettigheder, 0), "
                                  "coalesce(kodeord, '') <> '' FROM brugere WHERE skjult = 0 ORDER BY autonr"));
    while (s.trin())
        ud << Brugerraekke {int(s.heltal(0)),
                            db::felt_tekst(s.vaerdi(1)),
                            db::felt_tekst(s.vaerdi(2)),
                            db::felt_tekst(s.vaerdi(3)),
                            int(s.heltal(4)),
                            s.heltal(5) != 0};
    return ud;
}

QString ny_bruger(db::Database &db, int handlende, int &nr, QHash<int, QString> &brugernavne)
{
    QString afvist;
    // On refusal nr is left unchanged. On success it holds the autonr of the inserted empty row,
    // which has rights 0.
    db.transaktion([&] {
        if (!maa_rette(db, handlende)) {
            afvist = session::ingen_rettigheder_funktion_tekst();
            return;
        }
        db.udfoer(QStringLiteral("INSERT INTO brugere (Navn, Rettigheder, skjult) VALUES ('', 0, 0)"));
        nr = int(db.seneste_autonr());
        stempl(db);
    });
    if (afvist.isEmpty())
        brugernavne.insert(nr, QString());
    return afvist;
}

QString gem_bruger(db::Database &db, int handlende, const Brugerraekke &b, QHash<int, QString> &brugernavne)
{
    // The range 0–3 is checked before any database access.
    if (b.rettigheder < 0 || b.rettigheder > 3)
        return QStringLiteral("Vælg brugerens rettigheder på listen.");
    QString afvist;
    db.transaktion([&] {
        if (!maa_rette(db, handlende)) {
            afvist = session::ingen_rettigheder_funktion_tekst();
            return;
        }
        // Only lowering the rights below 3 can remove an administrator, so saving with rights 3
        // skips the check.
        if (b.rettigheder < 3 && sidste_administrator(db, b.nr)) {
            afvist = sidste_administrator_tekst();
            return;
        }
        db.udfoer(QStringLiteral("UPDATE brugere SET Navn = ?1, Initialer = ?2, Bemaerkninger = ?3, Rettigheder = ?4 "
                                 "WHERE autonr = ?5 AND skjult = 0"),
                  {b.navn, b.initialer, b.bemaerkninger, b.rettigheder, b.nr});
        // Zero changed rows means the row is missing or hidden, because of the skjult = 0
        // condition.
        if (db.aendrede_raekker() == 0) {
            afvist = QStringLiteral("Brugeren er blevet slettet af en anden bruger.");
            return;
        }
        stempl(db);
    });
    if (afvist.isEmpty())
        brugernavne.insert(b.nr, b.navn);
    return afvist;
}

QString nulstil_kodeord(db::Database &db, int handlende, int nr)
{
    QString afvist;
    db.transaktion([&] {
        if (!maa_rette(db, handlende)) {
            afvist = session::ingen_rettigheder_funktion_tekst();
            return;
        }
        // Without a password the last administrator would open the register to anyone before log-in.
        if (sidste_administrator(db, nr)) {
            afvist = sidste_administrator_tekst();
            return;
        }
        // Stores '' rather than NULL. The administrator queries treat both as no password.
        db.udfoer(QStringLiteral("UPDATE brugere SET kodeord = '' WHERE autonr = ?1"), {nr});
        stempl(db);
    });
    return afvist;
}

QString slet_bruger_i_register(db::Database &db, int handlende, int nr, int erstatning,
                               QHash<int, QString> &brugernavne)
{
    QString afvist;
    // A KorvoFejl thrown inside the transaction, for example by slet_bruger, becomes a fixed
    // refusal text, and brugernavne is left as it was.
    try {
        db.transaktion([&] {
            if (!maa_rette(db, handlende)) {
                afvist = session::ingen_rettigheder_funktion_tekst();
                return;
            }
            if (sidste_administrator(db, nr)) {
                afvist = sidste_administrator_tekst();
                return;
            }
            slet_bruger(db, nr, erstatning);
            stempl(db);
        });
    } catch (const KorvoFejl &) {
        return QStringLiteral("Brugeren kunne ikke slettes");
    }
    if (afvist.isEmpty())
        brugernavne.remove(nr);
    return afvist;
}

} // namespace korvo::app
