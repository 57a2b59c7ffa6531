// Undoing logged changes: the log and the deletion log side by side per table, each action with
// the value before and right after it, and putting values back. A restore runs in one
// transaction that checks rights, the record's lock and every uniqueness rule again, and writes
// its own log rows (code 12).
#pragma once

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QString>

#include <optional>

namespace korvo::db {
class Database;
}

namespace korvo::reports {

struct Fortrydraekke
{
    qint64 autonr = 0;
    bool sletning = false; // from log_slettet
    int tabel = 0;
    qint64 post = 0;
    int felt = -1;
    int kode = 0;
    int af = 0;
    QDateTime datering;
    QString foertekst;
    qint64 foerkode = 0;
};

// The rows of one table (every table when none), newest first.
QList<Fortrydraekke> laes_fortrydlog(db::Database &db, std::optional<int> tabel = std::nullopt);

// The columns of the view for one row.
struct Fortrydtekster
{
    QString tabel; // plural caption
    QString felt; // "Hele posten" or the field's caption
    QString haendelse;
    QString medarbejder;
    QString datering;
    QString foer;
    QString efter; // the field's value right after the action; empty for whole-record events
};
Fortrydtekster fortrydtekster(db::Database &db, const Fortrydraekke &r, const QHash<int, QString> &brugernavne,
                              const QHash<int, QString> &logopslag);
QHash<int, QString> laes_logopslag(db::Database &db);

// A change of a field of a journal, material or collection that can be put back.
bool kan_fortrydes(const Fortrydraekke &r);

struct Fortrydresultat
{
    bool udfoert = false;
    QString besked; // the refusal, or what was put back
    QList<int> felter; // the fields put back
};

// Puts back the value the field had before the logged change logautonr.
Fortrydresultat fortryd_aendring(db::Database &db, qint64 logautonr, int bruger, int rettigheder,
                                 const QDateTime &nu = QDateTime::currentDateTime());

// Puts back every field of the record changed after the moment fra to its value at fra.
Fortrydresultat fortryd_efter(db::Database &db, int tabel, qint64 post, const QDateTime &fra, int bruger,
                              int rettigheder, const QDateTime &nu = QDateTime::currentDateTime());

} // namespace korvo::reports
