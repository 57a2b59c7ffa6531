// The user register: who may open it, the users it lists, and its writes (a new user, a saved
// user, a reset password, a deletion). It never leaves the archive without an administrator who
// can log in, checks that again inside each write, and stamps every change so that other
// workstations reload their lists of users.
#pragma once

#include <QHash>
#include <QList>
#include <QString>

namespace korvo::db {
class Database;
}

namespace korvo::app {

// An administrator after log-in; before log-in (bruger 0) only while no administrator has a
// password, so that a first administrator can be made.
bool maa_aabne_brugerregister(db::Database &db, int bruger, int rettigheder);

struct Brugerraekke
{
    int nr = 0;
    QString navn;
    QString initialer;
    QString bemaerkninger;
    int rettigheder = 0;
    bool har_kodeord = false;
};

// The users that are not hidden, by number.
QList<Brugerraekke> brugerliste(db::Database &db);

// Each write answers the refusal text, empty when it was done. handlende is the user at the
// register (0 before log-in); the right to use it is checked again inside each write, from the
// stored row. brugernavne is changed only after the write was committed.
QString ny_bruger(db::Database &db, int handlende, int &nr, QHash<int, QString> &brugernavne);
QString gem_bruger(db::Database &db, int handlende, const Brugerraekke &b, QHash<int, QString> &brugernavne);
QString nulstil_kodeord(db::Database &db, int handlende, int nr);
QString slet_bruger_i_register(db::Database &db, int handlende, int nr, int erstatning,
                               QHash<int, QString> &brugernavne);

} // namespace korvo::app
