/*
 * Reads, saves and deletes rows of the bogmaerker table through statements with bound values, and
 * supplies the texts for making or renaming a bookmark. Rows with an empty or null description are
 * left out of every read and of the bulk delete. gem_bogmaerke calls eget_bogmaerke inside its
 * transaction to choose between renaming and inserting.
 */
#include "search/Bogmaerker.h"

#include "db/Database.h"

namespace korvo::search {

std::vector<Bogmaerke> laes_bogmaerker(db::Database &db, int bruger, bool kun_egne)
{
    std::vector<Bogmaerke> ud;
    db::Saetning s(db,
                   QStringLiteral("SELECT autonr, bruger, tabel, idnummer, beskrivelse FROM bogmaerker WHERE "
                                  "coalesce(beskrivelse, '') <> '' AND (?1 = 0 OR bruger = ?2) "
                                  "ORDER BY tabel, beskrivelse COLLATE DANSK, autonr"));
    // With kun_egne false, ?1 is 0 and the OR admits every user's bookmarks; with kun_egne true
    // only rows of bruger pass.
    s.bind(1, kun_egne ? 1 : 0);
    s.bind(2, bruger);
    while (s.trin())
        ud.push_back({s.heltal(0), int(s.heltal(1)), int(s.heltal(2)), s.heltal(3), s.vaerdi(4).toString()});
    return ud;
}

std::optional<Bogmaerke> eget_bogmaerke(db::Database &db, int bruger, int tabel, qint64 idnummer)
{
    // If several named rows exist for the record, the one with the lowest autonr is returned.
    db::Saetning s(db,
                   QStringLiteral("SELECT autonr, beskrivelse FROM bogmaerker WHERE bruger = ?1 AND tabel = ?2 "
                                  "AND idnummer = ?3 AND coalesce(beskrivelse, '') <> '' ORDER BY autonr LIMIT 1"));
    s.bind_alle({bruger, tabel, idnummer});
    if (!s.trin())
        return std::nullopt;
    return Bogmaerke {s.heltal(0), bruger, tabel, idnummer, s.vaerdi(1).toString()};
}

Bogmaerkeudfald gem_bogmaerke(db::Database &db, int bruger, int tabel, qint64 idnummer, const QString &navn)
{
    // A name of only spaces counts as empty; any other name is stored as given, untrimmed.
    if (navn.trimmed().isEmpty())
        return Bogmaerkeudfald::TomtNavn;
    Bogmaerkeudfald u = Bogmaerkeudfald::Oprettet;
    // The name check and the write share one transaction. The check also covers the record's own
    // bookmark, so saving its current name again gives NavnetFindes.
    db.transaktion([&] {
        // Letter case counts: "Kirke" and "kirke" are two names.
        if (db.vaerdi(QStringLiteral("SELECT 1 FROM bogmaerker WHERE bruger = ?1 AND tabel = ?2 AND "
                                     "beskrivelse = ?3 COLLATE BINARY"),
                      {bruger, tabel, navn})
                .isValid()) {
            u = Bogmaerkeudfald::NavnetFindes;
            return;
        }
        if (const std::optional<Bogmaerke> b = eget_bogmaerke(db, bruger, tabel, idnummer)) {
            db.udfoer(QStringLiteral("UPDATE bogmaerker SET beskrivelse = ?1 WHERE autonr = ?2"), {navn, b->autonr});
            u = Bogmaerkeudfald::Omdoebt;
        } else {
            db.udfoer(QStringLiteral("INSERT INTO bogmaerker (bruger, tabel, idnummer, beskrivelse) VALUES (?1, ?2, "
                                     "?3, ?4)"),
                      {bruger, tabel, idnummer, navn});
        }
    });
    return u;
}

bool slet_bogmaerke(db::Database &db, int bruger, qint64 autonr)
{
    bool slettet = false;
    db.transaktion([&] {
        db.udfoer(QStringLiteral("DELETE FROM bogmaerker WHERE autonr = ?1 AND bruger = ?2"), {autonr, bruger});
        // This is read inside the transaction, right after the DELETE, so the count is that
        // statement's. It is zero when autonr belongs to another user or is gone.
        slettet = db.aendrede_raekker() > 0;
    });
    return slettet;
}

void slet_bogmaerker_til(db::Database &db, int bruger, int tabel, qint64 idnummer)
{
    db.transaktion([&] {
        // Owner 0 is matched as well as the user; unnamed rows, which are last positions, are
        // kept.
        db.udfoer(QStringLiteral("DELETE FROM bogmaerker WHERE bruger IN (?1, 0) AND tabel = ?2 AND idnummer = ?3 "
                                 "AND coalesce(beskrivelse, '') <> ''"),
                  {bruger, tabel, idnummer});
    });
}

QString bogmaerke_spoergsmaal(bool findes)
{
    return findes ? QStringLiteral("Du har allerede et bogmærke til den aktuelle post - skriv det nye navn i feltet "
                                   "herunder, hvis du ønsker at omdøbe bogmærket. ")
                  : QStringLiteral("Hvad skal det nye bogmærke hedde?");
}

QString bogmaerke_titel(bool findes)
{
    return findes ? QStringLiteral("Omdøb bogmærke til den aktuelle post")
                  : QStringLiteral("Opret bogmærke til den aktuelle post");
}

QString bogmaerkeudfald_tekst(Bogmaerkeudfald u)
{
    switch (u) {
    case Bogmaerkeudfald::TomtNavn: return QStringLiteral("Du skal give bogmærket et navn.");
    case Bogmaerkeudfald::NavnetFindes: return QStringLiteral("Du har allerede et bogmærke med det navn");
    // Oprettet and Omdoebt have no message and give the empty string.
    default: return {};
    }
}

} // namespace korvo::search
