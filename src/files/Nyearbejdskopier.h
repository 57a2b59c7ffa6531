// Making the work copies of chosen sizes again at a new size. Pictures are decoded and resized
// on a pool of workers; each file's new copy is renamed into place and its row updated in one
// short transaction on the calling thread, so a failure leaves the old copy and row as they were.
#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

namespace korvo::db {
class Database;
}

namespace korvo::files {

struct Stoerrelsesantal
{
    int stoerrelse = 0; // longest side of the work copy, 0 when unknown
    int antal = 0;
};

// The work-copy sizes of the pictures with the number of files of each, smallest first.
QList<Stoerrelsesantal> arbejdskopistoerrelser(db::Database &db);

// The message for a bad new size ("" when it is 100 to 3000).
QString tjek_ny_stoerrelse(const QString &tekst);

struct Nyekopiermiljoe
{
    QString arkivmappe;
    int side = 600; // the new longest side
    int kvalitet = 70;
    int traade = 0; // workers (0: one per core)
    int rettigheder = 0; // every user's copies change: readers may not
    // Called on the calling thread before each file is placed and while it waits, with the
    // number done and the total; false stops the run there.
    std::function<bool(int, int)> fremdrift;
};

struct Nyekopierresultat
{
    int udfoert = 0; // files looked at
    int rettet = 0; // given a new work copy
    int ikke_rettet = 0; // already the right size, original missing or unreadable, or failed
    bool annulleret = false;
    QStringList fejl; // files whose new copy could not be placed
};

Nyekopierresultat ret_arbejdskopier(db::Database &db, const Nyekopiermiljoe &m, const QList<int> &stoerrelser);

// The totals as the window shows them.
QString resultattekst(const Nyekopierresultat &r);

} // namespace korvo::files
