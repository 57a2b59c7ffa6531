// Users are never removed: deleting one hides the row and hands every reference to another user
// (or to System, 0), in the tables and their shadows alike, in one transaction.
#pragma once

#include <QString>

namespace korvo::db {
class Database;
}

namespace korvo::app {

// Rows that name the user: locks of the main records, staff elements and log rows, shadows included.
qint64 henvisninger_til_bruger(db::Database &db, int bruger);

// The confirmation question of the delete-user window.
QString slet_bruger_spoergsmaal(const QString &navn, const QString &erstatning_navn, qint64 antal);

// Hides the user, moves the references to erstatning (0 = System) and removes the user's own
// bookmarks, setting rows, saved searches and templates. Throws KorvoFejl; nothing changes then.
void slet_bruger(db::Database &db, int bruger, int erstatning);

} // namespace korvo::app
