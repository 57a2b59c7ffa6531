// Deleting a record: it and everything that hangs on it move into the "_slettet" shadow tables,
// their log rows into log_slettet2, the deletion is logged in log_slettet and derived data is
// brought up to date, all in one transaction. Archive files of a deleted file are renamed with
// ".slettet" inside that transaction, and renamed back when it rolls back.
#pragma once

#include "elements/Indekstekst.h"
#include "tracking/Logbog.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <utility>

namespace korvo::db {
class Database;
}
namespace korvo::platform {
class Meddelelser;
}

namespace korvo::records {

// Rebuilds the event index text of one record (tabel, autonr).
using Indekser = std::function<void(db::Database &, int tabel, qint64 autonr)>;

struct Sletteopgave
{
    int tabel = 0; // main table 0–6 (3: a file reference), or element kind -1 … -16
    qint64 autonr = 0;
    int bruger = 0; // writes the deletion row
    int rettigheder = 0;
    QString arkivmappe = {}; // the file archive; empty: archive files are left alone
    Indekser indekser = elements::indekser_post; // records that lost events or elements are indexed again
};

struct Sletteresultat
{
    bool slettet = false;
    tracking::Postlister lister; // every row moved, per TableNumber (7: log rows)
    QString tekst; // the text written to log_slettet
    QList<std::pair<int, qint64>> mistede; // records left standing that lost events or elements
    QList<qint64> filer; // files whose reference count was recomputed
    QList<qint64> slettede_filer; // deleted file records, whose archive files are renamed
    QStringList omdoebt; // archive files renamed
    QString fejl; // why nothing was deleted (a refusal or an error)
};

// The question before a deletion: "Er du sikker på at du vil slette denne post i tabellen …?".
QString slettespoergsmaal(int tabel);

// The record remover: deletes without asking, in one transaction (a savepoint inside the
// caller's). Throws KorvoFejl when refused (locked, gone) or failed, an archive file that cannot
// be renamed included; nothing is changed then, on disk or in the database. Inside a caller's
// transaction the renamed files (omdoebt) are the caller's to rename back should it roll back.
Sletteresultat fjern_post(db::Database &db, const Sletteopgave &o);

// Appends ".slettet" to the work copy, the original's other copies and the icon of each file in
// the archive; answers the paths that could not be renamed (the renamed ones go to omdoebt).
QStringList omdoeb_slettede_filer(const QString &arkivmappe, const QList<qint64> &filer,
                                  QStringList *omdoebt = nullptr);
// Takes ".slettet" off the files omdoeb_slettede_filer renamed; answers those it could not.
QStringList omdoeb_tilbage(const QStringList &omdoebt);

// The delete button: asks by the confirmation level (0 and 1 ask, 2 not), deletes with
// fjern_post and tells the user of a refusal or a failure; a busy database asks Retry/Cancel.
// True when deleted; resultat (when given) says what went.
bool slet_post(db::Database &db, const Sletteopgave &o, int bekraeftelser, platform::Meddelelser *meddelelser,
               Sletteresultat *resultat = nullptr);

// The row to show after a deletion at 0-based position gammel, with antal rows left: the same
// position, or the new last row when the last was deleted; -1 when none is left.
int position_efter_sletning(int gammel, int antal);

} // namespace korvo::records
