/*
 * Session bookkeeping in the database: user names by number, the program title from the
 * registration setting, and the logon row written at log-in and closed at log-out together with
 * the user's bookmark.
 */
#include "session/SessionState.h"

#include "db/Database.h"
#include "db/SqlTekst.h"

#include <QDateTime>
#include <QRegularExpression>

namespace korvo::session {

QHash<int, QString> laes_brugernavne(db::Database &db)
{
    QHash<int, QString> navne;
    // Number 0 is named "System" first; hidden users are left out of the map.
    navne.insert(0, QStringLiteral("System"));
    db::Saetning s(db, QStringLiteral("SELECT autonr, navn FROM brugere WHERE skjult = 0 ORDER BY autonr DESC"));
    while (s.trin())
        navne.insert(int(s.heltal(0)), db::felt_tekst(s.vaerdi(1)));
    return navne;
}

QString laes_programtitel(db::Database &db)
{
    const QVariant v
        = db.vaerdi(QStringLiteral("SELECT Indstilling FROM brugeroplysninger WHERE Type = 'Registreret bruger' "
                                   "ORDER BY Bruger, Autonr LIMIT 1"));
    // No registration row gives "Ikke registreret"; otherwise only the first line of the text is
    // used.
    if (!v.isValid())
        return QStringLiteral("Ikke registreret");
    QString t = db::felt_tekst(v);
    const qsizetype brud = t.indexOf(QRegularExpression(QStringLiteral("[\r\n]")));
    if (brud >= 0)
        t.truncate(brud);
    return t;
}

int registrer_logon(db::Database &db, int bruger, const QString &maskine, const QDateTime &nu)
{
    db.udfoer(QStringLiteral("INSERT INTO logon (logind, maskine, Bruger) VALUES (?1, ?2, ?3)"), {nu, maskine, bruger});
    // The new row's number is what registrer_logud needs to close this logon.
    return int(db.seneste_autonr());
}

void registrer_logud(db::Database &db, int logonnr, int bruger, int tabel, qint64 idnummer, const QDateTime &nu)
{
    db.transaktion([&] {
        db.udfoer(QStringLiteral("UPDATE logon SET logud = ?1 WHERE Autonr = ?2"), {nu, logonnr});
        // Inside one transaction: when no logon row matched or tabel is negative, the bookmark is
        // left alone; otherwise the user's bookmark without a description is updated, or inserted
        // when none exists.
        if (db.aendrede_raekker() == 0 || tabel < 0)
            return;
        db.udfoer(
            QStringLiteral("UPDATE bogmaerker SET tabel = ?2, idnummer = ?3 WHERE bruger = ?1 AND beskrivelse IS NULL"),
            {bruger, tabel, idnummer});
        if (db.aendrede_raekker() == 0)
            db.udfoer(QStringLiteral("INSERT INTO bogmaerker (bruger, tabel, idnummer) VALUES (?1, ?2, ?3)"),
                      {bruger, tabel, idnummer});
    });
}

} // namespace korvo::session
