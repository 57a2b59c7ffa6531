// The change log: one row per logged event (which record and field, what happened, who, when,
// the value before), the lists of records a deletion removed, and the value a field had at a
// given moment.
#pragma once

#include <QDateTime>
#include <QList>
#include <QMap>
#include <QString>

namespace korvo::db {
class Database;
}

namespace korvo::tracking {

enum Logkode : int {
    Laast = 3,
    LaastOp = 4,
    Oprettet = 5,
    Rettet = 8,
    Fjernet = 9, // a value removed, or (felt -1, to log_slettet) a record deleted
    Udfyldt = 10,
    Flyttet = 11,
    Gendannet = 12,
    Listeaendring = 18,
};

// Journals, material, collections, file references and every element and event are logged;
// actors, books, files, users and templates are not.
bool logges(int tabel);

// The records a deletion (or a restore) concerns, one list per TableNumber -16 … 7 (addresses
// and employments included), each number followed by "; ".
class Postlister
{
public:
    void tilfoej(int tabel, qint64 nr);
    bool tom() const { return m_lister.isEmpty(); }
    // "Slettede poster" / "Gendannede poster" and a line per table: plural caption + ": " + list.
    QString tekst(const QString &overskrift) const;
    void ryd() { m_lister.clear(); }

private:
    QMap<int, QString> m_lister;
};

struct Logpost
{
    int tabel = 0;
    qint64 post = 0;
    int felt = -1;
    int kode = 0;
    QString tekst; // before the change; empty: none
    qint64 nummer = 0; // the old number; 0: none
};

// Writes one row: to log_slettet for a deletion (mode -1, the text rebuilt from the lists),
// otherwise to log (a restore's text rebuilt the same way). Returns the text written.
QString skriv_log(db::Database &db, int mode, const Logpost &p, int bruger, const Postlister *lister = nullptr,
                  const QDateTime &nu = QDateTime::currentDateTime());

// Moves a deleted record's log rows to log_slettet2; their numbers join the list of table 7.
void log_for_slettet_post(db::Database &db, int tabel, qint64 post, Postlister &lister);

// The display text field felt of the record had at moment d.
QString vaerdi_paa_dato(db::Database &db, int tabel, qint64 post, int felt, const QDateTime &d);

} // namespace korvo::tracking
