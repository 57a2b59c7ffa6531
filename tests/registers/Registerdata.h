// Small registers built in code for the register tests.
#pragma once

#include "db/Database.h"
#include "support/TestDatabase.h"

namespace korvo::test {

// One material record (autonr 1) with one event (autonr 1) holding an element of kind art that
// points at hovedfelt.
inline void materiale_med_element(db::Database &db, int art, qint64 hovedfelt, qint64 post = 1)
{
    db.udfoer(QStringLiteral("INSERT INTO Materiale (autonr, Navn, Materialetype) VALUES (?1, 'Kiste', 1) "
                             "ON CONFLICT DO NOTHING"),
              {post});
    db.udfoer(QStringLiteral("INSERT INTO Begivenheder (tabel, post, art, visnummer) VALUES (1, ?1, 3, 1)"), {post});
    const qint64 begivenhed = db.seneste_autonr();
    db.udfoer(QStringLiteral("INSERT INTO Elementer (tabel, post, Hovedfelt, visnummer) VALUES (?1, ?2, ?3, 1)"),
              {art, begivenhed, hovedfelt});
}

// The full-text index of material 1.
inline QString materialets_indeks(db::Database &db, qint64 post = 1)
{
    return db.vaerdi(QStringLiteral("SELECT Begivenheder FROM Materiale WHERE autonr = ?1"), {post}).toString();
}

inline QString stempel(db::Database &db, const char *kolonne)
{
    return db.vaerdi(QStringLiteral("SELECT %1 FROM sidst_rettet").arg(QString::fromLatin1(kolonne))).toString();
}

} // namespace korvo::test
