// Making a complete new archive database: every table of the schema and the rows a first run
// needs (table names, log texts, the blank lookup entry and the reserved ones, units, place type
// 0, the change-stamp row, the version, types to start from and a first administrator).
#pragma once

#include <QString>

#include <memory>
#include <span>

namespace korvo::db {

class Database;

// The program version a new database is stamped with ("KorvoVersion").
QString programversion();

struct Enhedsfroe
{
    int autonr;
    const char *navn;
    int gruppe;
    bool grundenhed;
    double faktor;
};

// The duration units (group 6, base: seconds) at the fixed numbers 25–30 that the event editor
// writes a normalised duration with; composite units carry a negative factor.
std::span<const Enhedsfroe> varighedsenheder();

// Series 7 is the system's own: material numbers unique within a collection.
inline constexpr int FastNummerserie = 7;
QString fast_nummerserie_beskrivelse();

// Creates the file; refuses when it exists (KorvoFejl::FilFindesAllerede). The file is removed
// again when anything fails, so no half-made database is left behind.
std::unique_ptr<Database> opret_ny_database(const QString &sti);

// Tables and seed rows into an empty database (used by opret_ny_database and tests).
void byg_skema_og_grunddata(Database &db);

} // namespace korvo::db
