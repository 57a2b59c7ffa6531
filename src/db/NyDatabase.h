// Making a complete new archive database: every table of the schema and the rows a first run
// needs (table names, log texts, the blank lookup entry and the reserved ones, units, place type
// 0, the change-stamp row, the version, types to start from and a first administrator).
#pragma once

#include <QString>

#include <memory>

namespace korvo::db {

class Database;

// The program version a new database is stamped with ("KorvoVersion").
QString programversion();

// Creates the file; refuses when it exists (KorvoFejl::FilFindesAllerede). The file is removed
// again when anything fails, so no half-made database is left behind.
std::unique_ptr<Database> opret_ny_database(const QString &sti);

// Tables and seed rows into an empty database (used by opret_ny_database and tests).
void byg_skema_og_grunddata(Database &db);

} // namespace korvo::db
