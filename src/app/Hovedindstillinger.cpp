/*
 * Writes single settings to a user's row in brugere and keeps one shared title row in
 * brugeroplysninger. It also finds, for a record of table 0, 1 or 2, the record of the organising
 * table that leads to it.
 */
#include "app/Hovedindstillinger.h"

#include "db/Database.h"

#include <algorithm>

namespace korvo::app {

void gem_organisering(db::Database &db, int bruger, int organisering)
{
    // Organisering 2 is stored as 1, and every other value as 0.
    db.udfoer(QStringLiteral("UPDATE brugere SET modus = ?1 WHERE autonr = ?2"), {organisering == 2 ? 1 : 0, bruger});
}

void gem_bekraeftelser(db::Database &db, int bruger, int niveau)
{
    // Levels outside 0–2 are clamped, so 5 is stored as 2.
    db.udfoer(QStringLiteral("UPDATE brugere SET Bekraeftelser = ?1 WHERE autonr = ?2"),
              {std::clamp(niveau, 0, 2), bruger});
}

void gem_hjaelpen_flytter_med(db::Database &db, int bruger, bool til)
{
    db.udfoer(QStringLiteral("UPDATE brugere SET HjaelpenFlytterMed = ?1 WHERE autonr = ?2"), {til ? 1 : 0, bruger});
}

std::optional<QString> ny_programtitel(const QString &svar, const QString &nuvaerende)
{
    const QString t = svar.trimmed();
    if (t.isEmpty() || t == nuvaerende)
        return std::nullopt;
    return t;
}

void gem_programtitel(db::Database &db, const QString &titel)
{
    // The lookup and the write share one transaction. When several rows have the type, the one
    // with the lowest Bruger and then Autonr is changed.
    db.transaktion([&] {
        const QVariant nr = db.vaerdi(QStringLiteral(
            "SELECT Autonr FROM brugeroplysninger WHERE Type = 'Registreret bruger' ORDER BY Bruger, Autonr LIMIT 1"));
        if (nr.isValid())
            db.udfoer(QStringLiteral("UPDATE brugeroplysninger SET Indstilling = ?1 WHERE Autonr = ?2"), {titel, nr});
        else
            db.udfoer(
                QStringLiteral(
                    "INSERT INTO brugeroplysninger (Type, Bruger, Indstilling) VALUES ('Registreret bruger', 0, ?1)"),
                {titel});
    });
}

qint64 organiserende_post(db::Database &db, int organisering, int tabel, qint64 autonr)
{
    if (autonr <= 0)
        return 0;
    // The top table is 2 when organised by collections and 0 otherwise.
    const int top = organisering == 2 ? 2 : 0;
    if (tabel == top)
        return autonr;
    // Besides the top table, only material (table 1) can lead upward. A record of any other table
    // gives 0.
    if (tabel != 1)
        return 0;
    // Organised by journals, the material's Journal field is used, so tabel 1 with autonr 17 gives
    // the journal of material 17. Organised by collections, its first table-1 link by visnummer
    // and then autonr is used.
    const QVariant v = top == 0
        ? db.vaerdi(QStringLiteral("SELECT Journal FROM Materiale WHERE autonr = ?1"), {autonr})
        : db.vaerdi(
            QStringLiteral(
                "SELECT Samling FROM Tilknytninger WHERE tabel = 1 AND post = ?1 ORDER BY visnummer, autonr LIMIT 1"),
            {autonr});
    return v.isValid() ? v.toLongLong() : 0;
}

} // namespace korvo::app
