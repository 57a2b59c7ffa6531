// Named bookmarks of records, per user, and the rule for making one: one bookmark per user and
// record (a new name renames it), a name no other bookmark of the user in that table has.
#pragma once

#include <QString>

#include <optional>
#include <vector>

namespace korvo::db {
class Database;
}

namespace korvo::search {

struct Bogmaerke
{
    qint64 autonr = 0;
    int bruger = 0; // the owner
    int tabel = 0;
    qint64 idnummer = 0; // the record's autonr
    QString navn;
};

// The bookmarks by table and name; rows without a name are last positions, not bookmarks.
std::vector<Bogmaerke> laes_bogmaerker(db::Database &db, int bruger, bool kun_egne);

// The user's bookmark of a record, if any.
std::optional<Bogmaerke> eget_bogmaerke(db::Database &db, int bruger, int tabel, qint64 idnummer);

enum class Bogmaerkeudfald { Oprettet, Omdoebt, TomtNavn, NavnetFindes };

// The user's bookmark of the record gets the name, or a new one is made; checked again inside
// the transaction that writes.
Bogmaerkeudfald gem_bogmaerke(db::Database &db, int bruger, int tabel, qint64 idnummer, const QString &navn);

// Deletes one of the user's own bookmarks; false when it is not the user's (or gone).
bool slet_bogmaerke(db::Database &db, int bruger, qint64 autonr);

// Deletes the bookmarks of the user (and the shared ones) that point at a record.
void slet_bogmaerker_til(db::Database &db, int bruger, int tabel, qint64 idnummer);

// The texts of the making and renaming.
QString bogmaerke_spoergsmaal(bool findes);
QString bogmaerke_titel(bool findes);
QString bogmaerkeudfald_tekst(Bogmaerkeudfald u);

} // namespace korvo::search
