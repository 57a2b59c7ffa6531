// The file check: finds registered originals that are no longer where the register says, finds
// them again under the search roots by their content fingerprint, merges duplicate folders and
// duplicate files, and lists what is still wrong. Paths are compared in C++, never in SQL.
#pragma once

#include <QList>
#include <QString>

#include <functional>

namespace korvo::db {
class Database;
}

namespace korvo::files {

// opryd_filer.status
enum Oprydstatus : int { IkkeUndersoegt = 0, IkkeFundet = 1, IkkeBilledfil = 2, Forskellig = 3, Identisk = 4 };
QString statusnavn(int status);

// Whether sti is mappe itself or lies below it, component by component and with case counted.
// Both are absolute; a final "/" does not matter.
bool ligger_i(const QString &mappe, const QString &sti);

struct Oprydningsmiljoe
{
    QString arkivmappe; // the archive; merged files' work copies and icons get ".slettet" there
    int rettigheder = 0;
    int bruger = 0;
    // Progress: a line for the status box; ny_linje false rewrites the running line. False stops
    // the run before the next file (what is done so far stays done).
    std::function<bool(const QString &, bool ny_linje)> fremdrift;
};

struct Soegerod
{
    qint64 autonr = 0;
    QString sti; // ends in "/"; row 1 is "Filer tilknyttet Korvo"
    QString disk;
};

QList<Soegerod> soegeroedder(db::Database &db);

// Adds a folder to search; returns "" or why it was refused (already listed, inside a listed
// root, not a folder, no rights).
QString tilfoej_soegerod(db::Database &db, const QString &mappe, int rettigheder);
// Removes a root; returns "" or why not.
QString fjern_soegerod(db::Database &db, qint64 autonr, int rettigheder);

struct Forberedelse
{
    int fingeraftryk_laest = 0; // registered files that got their fingerprint now
    int mappesaet = 0; // sets of duplicate folders merged
    int filsaet = 0; // sets of duplicate files with at least one merge
    QList<qint64> sammenlagte; // files merged into another
};

// On opening: fingerprints of registered files that lack one, duplicate folders and duplicate
// files merged. Throws KorvoFejl when the user may not change files.
Forberedelse forbered_oprydning(db::Database &db, const Oprydningsmiljoe &m);

struct Problem
{
    qint64 fil = 0;
    QString mappe;
    QString navn;
    int status = 0;
    qint64 henv = 0;
};

struct Kontrolresultat
{
    int nye_matches = 0;
    int ok = 0;
    int ikke_undersoegt = 0, ikke_fundet = 0, ikke_billedfiler = 0, forskellige = 0;
    QList<Problem> problemer; // by folder and name
    bool afbrudt = false;
    int problemer_ialt() const { return ikke_undersoegt + ikke_fundet + ikke_billedfiler + forskellige; }
};

// "Kontrollér stier": scans the roots, checks every registered file where the register says,
// and repoints each missing one to an unclaimed file with the same content (the same name
// preferred). Every repoint is logged (name and folder, code 8).
Kontrolresultat kontroller_stier(db::Database &db, const Oprydningsmiljoe &m);

// The status of the last check and the files that still have problems, without scanning.
Kontrolresultat oprydningsstatus(db::Database &db);

// The numbers joined by " or ", a criterion for the number field of the all-files window.
QString id_kriterium(const QList<Problem> &problemer);

} // namespace korvo::files
