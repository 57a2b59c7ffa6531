// The export of the published collections and their material: a web database (SQLite, three
// tables), the same rows as data files the static site reads, and the list of pictures to
// send. Only what a guest may see goes out: level-0 events without remarks, files of level 0
// (picture and thumbnail) and level 1 (thumbnail only).
#pragma once

#include <QDate>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

namespace korvo::db {
class Database;
}

namespace korvo::web {

struct Webindstillinger;

// The file names an export writes into its folder.
inline constexpr const char *Webdatabase = "korvointernet.sqlite";
inline constexpr const char *Datafil = "korvodata.js";
inline constexpr const char *Datamappe = "data";
inline constexpr const char *Eksportdatofil = "eksportdato.inc";
// Material per data file of the site: a record page loads one, a search all of them in turn.
inline constexpr int MaterialePrDel = 2000;

// filer.Upload: what of a file is on the server.
enum Uploadbit : int { IkonSendt = 1, BilledeSendt = 2 };

struct Uploadpost
{
    qint64 fil = 0;
    QString navn; // the file's name on the server
    QString mappe; // its group folder ("12"), below the site's folder
    int art = IkonSendt; // the Upload bit it sets (or, for a removal, clears)
    QString lokal; // the file in the work-copy folder (empty for a removal)
    friend bool operator==(const Uploadpost &, const Uploadpost &) = default;
};

struct Eksport
{
    QString mappe; // the export folder (with a trailing "/")
    int samlinger = 0;
    int materiale = 0;
    QStringList filer; // written into mappe, relative, in sending order (the database last)
    QList<Uploadpost> upload; // pictures to send: for each file the picture before the thumbnail
    QList<Uploadpost> fjern; // sent before, no longer public: to delete from the server
};

struct Eksportmiljoe
{
    QString webmappe; // the local web folder
    QString arbejdskopimappe; // the archive's work copies
    QString programtitel;
    QDate idag = QDate::currentDate();
    std::function<void(const QString &)> status;
};

// While an export runs, the marker table i_samlinger exists in the archive. Made by an atomic
// CREATE, so of two workstations only one gets it; dropped again however the export ends.
class Eksportlaas
{
public:
    // Throws KorvoFejl with the refusal when another export is running.
    explicit Eksportlaas(db::Database &db);
    ~Eksportlaas();
    Eksportlaas(const Eksportlaas &) = delete;
    Eksportlaas &operator=(const Eksportlaas &) = delete;

private:
    db::Database &m_db;
};
bool eksport_koerer(db::Database &db);

// "<yyyy_mm_dd>" under the web folder, or with "_1", "_2" … when that exists; created.
QString ny_eksportmappe(const QString &webmappe, const QDate &idag);

// Builds the export folder: the web database, the site's data files, the date file; reads which
// pictures are to be sent or deleted. Writes nothing into the archive.
Eksport byg_eksport(db::Database &db, const Webindstillinger &w, const Eksportmiljoe &m);

} // namespace korvo::web
