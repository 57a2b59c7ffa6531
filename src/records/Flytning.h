// Moving a material record to another journal.
#pragma once

#include <QList>
#include <QString>

namespace korvo::db {
class Database;
}

namespace korvo::records {

struct Journalvalg
{
    qint64 autonr = 0;
    int aar = 0;
    qint64 nummer = 0;
};

// The journal years, and the unlocked journals of one year, for the move dialog.
QList<int> journalaar(db::Database &db);
QList<Journalvalg> ulaaste_journaler(db::Database &db, int aar);

// Moves the material to the journal in one transaction and logs it. The running number stays
// unless the journal already uses it (then the journal's highest + 1). Throws KorvoFejl with a
// Danish message when the move is not allowed (rights, locks). Returns the new running number.
qint64 flyt_materiale(db::Database &db, qint64 materiale, qint64 til_journal, int bruger, int rettigheder);

} // namespace korvo::records
