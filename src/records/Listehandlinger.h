// What the element-list menu offers beyond editing and moving a line: the record a line leads
// to ("Gå til denne post", "Vis denne …"), and deleting the line's row with its dependants.
#pragma once

#include <QString>

#include <optional>

namespace korvo::db {
class Database;
}
namespace korvo::platform {
class Meddelelser;
}

namespace korvo::records {

struct Postmaal
{
    int tabel = 0;
    qint64 autonr = 0;
    bool operator==(const Postmaal &) const = default;
};

// The window a line of kind art is shown in by "Vis denne …": collections for collection links,
// actors for participants, books for literature references, the file-reference window for file
// references; -1 for the other kinds.
int visningstabel(int art);
// "Vis denne " and the singular caption of that window's table, in lower case; empty for none.
QString vis_denne_tekst(int art);
// The record that line (art, autonr) shows in its window: the link's collection, the
// participant's actor, the reference's book; for a file reference the referenced file, by which
// the file-reference window finds the reference. Nothing when the row or its target has gone.
std::optional<Postmaal> vis_denne_maal(db::Database &db, int art, qint64 autonr);
// The record a record reference (-12) points at: its table (-2 for an event) and number.
std::optional<Postmaal> henvisningsmaal(db::Database &db, qint64 autonr);

// "Slet" in the list menu: asks by the confirmation level, then deletes the row with its
// dependants in one transaction that checks rights and the owner's lock again. True when deleted.
bool slet_linje(db::Database &db, int art, qint64 autonr, int bruger, int rettigheder, int bekraeftelser,
                platform::Meddelelser *meddelelser);

} // namespace korvo::records
