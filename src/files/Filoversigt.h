// Reading the file register for the file windows, and changing a file's access level.
#pragma once

#include <QList>
#include <QString>
#include <QStringList>

namespace korvo::db {
class Database;
}

namespace korvo::files {

struct Filraekke
{
    qint64 autonr = 0;
    qint64 henvisning = 0; // the element of kind -14 that shows it (file references only)
    QString original;
    QString mappe; // the original's folder, ending in "/"
    QString disk;
    QString arbejdskopi; // relative to the archive; "" when there is none
    QString beskrivelse;
    int filtype = 0;
    int adgang = 0;
    int arbkopi_str = 0;
    QString original_sti() const { return mappe + original; }
};

// The entries of the access list of files, index = level.
const QStringList &filadgange();

// Every registered file, by number.
QList<Filraekke> alle_filer(db::Database &db);

// The file references of the record, in the order of their events and display numbers.
QList<Filraekke> filhenvisninger(db::Database &db, int tabel, qint64 post);

// Sets file fil's access level and logs the old one; false when the file is gone or the level
// is not 0 to 4 or the user may not make changes.
bool skift_adgang(db::Database &db, qint64 fil, int adgang, int rettigheder, int bruger);

} // namespace korvo::files
