// The numbered upgrade steps that bring an older database up to the program's version. Each
// step tests before it changes, so running it twice changes nothing.
#pragma once

#include "db/Version.h"

#include <QString>
#include <QStringList>

#include <functional>

namespace korvo::db {

class Database;

// Builds the event index (every record's text per access level) of the whole archive. The
// events module above supplies it; the database layer only knows when it must run.
using Begivenhedsindeksering = std::function<void(Database &, const std::function<void(const QString &)> &status)>;

struct Opgraderingsmiljoe
{
    QString webmappe; // the database's folder + "web/"
    QString konfigurationsmappe; // the program's "konfiguration" folder
    // Status line: "Opdaterer databasen til 2.1.22" and the like.
    std::function<void(const QString &)> status;
    // Longest side in pixels of a work copy (path relative to the archive), 0 when unknown.
    std::function<int(const QString &)> arbejdskopi_stoerrelse;
    Begivenhedsindeksering byg_begivenhedsindeks;
};

struct Opgraderingsresultat
{
    QStringList koerte_trin; // versions of the steps that ran
    QStringList fejl; // statements that failed; the run went on past them
    // Things left as they were on purpose that the administrator should know (for the log).
    QStringList bemaerkninger;
    bool stemplet = false; // the database now carries the program's version
};

// Runs every step above fra, in version order (2.0 steps only for 2.0 databases), then stamps
// the database with the program's version.
Opgraderingsresultat opgrader(Database &db, const Version &fra, const Opgraderingsmiljoe &miljoe);

} // namespace korvo::db
