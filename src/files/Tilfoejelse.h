// Adding files to the file register and attaching them to a record. Work copies and icons are
// made beside the archive under temporary names before the transaction; inside it the row is
// added and the copies are linked into place without overwriting, so a failure anywhere leaves
// neither a row nor a file behind.
#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

namespace korvo::db {
class Database;
}

namespace korvo::files {

struct Tilfoejelsesmiljoe
{
    QString arkivmappe;
    int kvalitet = 70; // JPEG quality of work copies
    int billedmax = 600; // longest side of work copies
    int kopi_andre = 0; // work copies of other files: 0 never, 1 always, k >= 2 ask above 10^(k+3) bytes
    int rettigheder = 0;
    int bruger = 0;
    // Yes/No question before a large file is copied; asked while no transaction is open.
    std::function<bool(const QString &)> spoerg;
    // Pictures are converted by this many workers at once (0: one per core).
    int traade = 0;
    // Engine threads per picture (0: the cores shared among the workers).
    int motortraade = 0;
    // Called on the calling thread while the pictures are converted, with the number done and
    // the total; false stops the drop before the next file (files added before stay added).
    std::function<bool(int, int)> fremdrift;
};

struct Tilfoejelsesresultat
{
    QList<qint64> nye_filer;
    QList<qint64> nye_henvisninger; // elements of kind -14
    QStringList fandtes; // already registered (add only)
    QStringList allerede_knyttet; // already attached to the record
    QStringList samme_indhold; // new files whose content another registered file already has
    QString stop; // why the drop stopped early; files added before stay added
    bool afbrudt = false; // stopped by fremdrift
};

// Adds the files (absolute paths, in drop order) to the register; with tabel >= 0 each is also
// attached to record post of that table (an existing registered file is attached too).
Tilfoejelsesresultat tilfoej_filer(db::Database &db, const Tilfoejelsesmiljoe &m, const QStringList &stier,
                                   int tabel = -1, qint64 post = 0);

// The message of the noted paths ("" when there is nothing to report).
QString tilfoejelsesbesked(const Tilfoejelsesresultat &r);

// The registered files with this content fingerprint, lowest number first.
QList<qint64> filer_med_indhold(db::Database &db, const QString &fingeraftryk);

} // namespace korvo::files
