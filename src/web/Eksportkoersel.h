// The command "Eksportér til Internet" from start to end: fetch the site's files when the program
// carries newer ones, refuse while the set-up must be checked or another export runs, build the
// export, and with automatic upload send it and report.
#pragma once

#include "web/Ftp.h"
#include "web/Upload.h"
#include "web/Webeksport.h"

#include <QDate>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

namespace korvo::db {
class Database;
}
namespace korvo::platform {
class Meddelelser;
}

namespace korvo::web {

class Kodeordsfil;
struct Webindstillinger;

struct Webmiljoe
{
    db::Database *db = nullptr;
    platform::Meddelelser *meddelelser = nullptr;
    QString webmappe; // the database's folder + "web/"
    QString programfilmappe; // the site's files as the program carries them
    QString arbejdskopimappe;
    QString programtitel;
    Kodeordsfil *kodeord = nullptr;
    std::function<std::unique_ptr<Ftpklient>()> ny_ftp = ny_curl_klient;
    std::function<void(const QString &)> status;
    std::function<QDate()> idag = [] { return QDate::currentDate(); };
};

struct Eksportrapport
{
    Eksport eksport;
    bool uploadet = false;
    Uploadresultat upload;
};

// Writes "variable.inc" and "variable.js" into the local web folder.
void skriv_indstillingsfiler(const Webindstillinger &w, const QString &webmappe);

// The set-up window's "OK" with automatic upload: writes the settings files, sends the program
// files (all when the program carries newer ones than the server has, else the settings files)
// and records what was sent. The result holds the message when it failed.
Uploadresultat send_opsaetning(const Webmiljoe &m, const Webindstillinger &w, Ftpklient &ftp);

// Runs the export with its messages; nothing when it was refused or failed (the user was told).
std::optional<Eksportrapport> eksporter_til_internet(const Webmiljoe &m);

} // namespace korvo::web
