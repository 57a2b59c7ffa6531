// Record locks: who may lock and unlock, the questions asked, and the lock itself, taken with
// one update that checks the previous owner so two workstations never both hold it.
#pragma once

#include <QString>

namespace korvo::db {
class Database;
}

namespace korvo::tracking {

struct Laaseforespoergsel
{
    int tabel = 0;
    qint64 autonr = 0;
    int bruger = 0; // who presses the button
    int rettigheder = 0;
    bool snavset = false; // the record has unsaved changes
    bool materiale_snavset = false; // for a journal: the material window has
    bool filhenvisninger_snavset = false; // the file references of this record have
};

struct Laasevurdering
{
    bool tilladt = false;
    QString besked; // the refusal, when not allowed
    QString titel;
    QString spoergsmaal; // the confirmation, when allowed
    int fra = 0; // the owner now
    int til = 0; // the owner after the change
};

Laasevurdering vurder_laasning(db::Database &db, const Laaseforespoergsel &f);

// Changes the owner from fra to til in one update; false when the row no longer had fra (another
// workstation was quicker) or is gone. Writes the log row (3 locked, 4 unlocked).
bool skift_laas(db::Database &db, int tabel, qint64 autonr, int fra, int til, int bruger);

// The text when a lock could not be taken because another workstation changed it first.
QString laas_ombestemt_tekst();

} // namespace korvo::tracking
