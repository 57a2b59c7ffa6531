// Moving the originals of chosen folders into another folder. A file is first placed at the target
// beside the source (a hard link, or a verified copy across file systems), never over an existing
// name; then the register and the log change in one transaction; only after the commit is the
// source name removed. A kill at any point leaves the register pointing at a file that exists.
#pragma once

#include <QList>
#include <QString>

#include <functional>

namespace korvo::db {
class Database;
}

namespace korvo::files {

struct Flyttemappe
{
    qint64 autonr = 0;
    QString sti; // ends in "/"
    QString disk;
    int antal = 0; // registered files in it
};

// Every folder of the register by path, with its number of files.
QList<Flyttemappe> flyttemapper(db::Database &db);

enum class Flyttrin { Lagt, IndeITransaktion, Gemt, Fjernet };

struct Flytmiljoe
{
    QString arkivmappe; // the report goes to its "Rapporter"
    int rettigheder = 0;
    int bruger = 0;
    // The folder being moved now and the file; false stops before the next file.
    std::function<bool(const QString &mappe, const QString &fil)> fremdrift;
    // Called after each step of one file's move; tests stop the process there.
    std::function<void(Flyttrin)> efter_trin;
};

struct Flytresultat
{
    int flyttet = 0;
    int mangler = 0;
    QString afvist; // the choice was refused before anything moved
    QString fejl; // the run stopped at this error; files moved before stay moved
    QString rapport; // path of the HTML report ("" when none was written)
    QString html;
};

// Moves the originals registered in the folders kilder into folder maal.
Flytresultat flyt_originaler(db::Database &db, const Flytmiljoe &m, QList<qint64> kilder, qint64 maal);

// Places fra at mappe + navn without replacing anything: when the name is taken, the next free
// name + "_Korvo_" + j + extension. Answers the name used, or "" with fejl set.
QString laeg_ved_siden(const QString &fra, const QString &mappe, const QString &navn, QString &fejl);

} // namespace korvo::files
