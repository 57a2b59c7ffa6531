/*
 * Works out what an element-list line leads to, and deletes a line. visningstabel maps a line kind
 * to the table of its window, and vis_denne_tekst builds the menu caption from it. vis_denne_maal
 * checks in the database that the line's target still exists. henvisningsmaal reads where a record
 * reference points, and slet_linje passes the deletion on to slet_post.
 */
#include "records/Listehandlinger.h"

#include "db/Database.h"
#include "elements/Elementarter.h"
#include "meta/Tabelnavne.h"
#include "records/Sletning.h"

namespace korvo::records {

// The kinds not listed answer -1, which makes vis_denne_tekst empty and vis_denne_maal answer
// nothing.
int visningstabel(int art)
{
    switch (art) {
    case elements::Tilknytning: return 2;
    case elements::Deltager: return 4;
    case elements::Boghenvisning: return 5;
    case elements::Filhenvisning: return 3;
    default: return -1;
    }
}

QString vis_denne_tekst(int art)
{
    const int t = visningstabel(art);
    if (t < 0)
        return {};
    return QStringLiteral("Vis denne ") + meta::tabelnavn(t, meta::Navneform::Ental).toLower();
}

std::optional<Postmaal> vis_denne_maal(db::Database &db, int art, qint64 autonr)
{
    const int t = visningstabel(art);
    if (t < 0)
        return std::nullopt;
    // The target must still be there: a stale menu would otherwise go to an empty window.
    const QString sql = art == elements::Tilknytning
        ? QStringLiteral("SELECT s.autonr FROM Tilknytninger l JOIN Samlinger s ON s.autonr = l.Samling "
                         "WHERE l.autonr = ?1")
        : QStringLiteral("SELECT m.autonr FROM Elementer e JOIN %1 m ON m.autonr = e.Hovedfelt "
                         "WHERE e.autonr = ?1 AND e.tabel = ?2")
              .arg(art == elements::Deltager            ? QStringLiteral("aktorer")
                       : art == elements::Boghenvisning ? QStringLiteral("Bogsamling")
                                                        : QStringLiteral("Filer"));
    // A collection link is found by autonr alone; an element query also binds the kind, so the row
    // must be of that kind.
    const QVariant v = art == elements::Tilknytning ? db.vaerdi(sql, {autonr}) : db.vaerdi(sql, {autonr, art});
    // A missing row, a missing target or a non-positive number all answer nothing.
    if (!v.isValid() || v.toLongLong() <= 0)
        return std::nullopt;
    return Postmaal {t, v.toLongLong()};
}

std::optional<Postmaal> henvisningsmaal(db::Database &db, qint64 autonr)
{
    // Metode holds the target's table and Hovedfelt its number; a non-positive Hovedfelt means no
    // target.
    db::Saetning s(db, QStringLiteral("SELECT Metode, Hovedfelt FROM Elementer WHERE autonr = ?1 AND tabel = ?2"));
    s.bind_alle({autonr, elements::Posthenvisning});
    if (!s.trin() || s.heltal(1) <= 0)
        return std::nullopt;
    return Postmaal {int(s.heltal(0)), s.heltal(1)};
}

bool slet_linje(db::Database &db, int art, qint64 autonr, int bruger, int rettigheder, int bekraeftelser,
                platform::Meddelelser *meddelelser)
{
    // The remaining two members of the request are left at their defaults.
    return slet_post(db, {art, autonr, bruger, rettigheder, {}, {}}, bekraeftelser, meddelelser);
}

} // namespace korvo::records
