// The user's date warnings: warn about datings that end in the future, and about datings that
// start before a chosen year. Kept in the user's row (brugere.fremtid, brugere.fortid).
#pragma once

#include "dating/Feltfarve.h"

#include <QString>

#include <optional>

namespace korvo::db {
class Database;
}

namespace korvo::dating {

struct DatoAdvarsler
{
    bool fremtid = false;
    double fortid = 0; // a year; 0 is no warning about early dates
};

DatoAdvarsler laes_datoadvarsler(db::Database &db, qint64 bruger);
void gem_datoadvarsler(db::Database &db, qint64 bruger, const DatoAdvarsler &advarsler);

// The year typed in the settings window: a whole number, optionally negative (BCE).
std::optional<int> aarstal(const QString &tekst);
// The year box while typing: light red when not a year, white when it is the stored year,
// light green otherwise.
Feltfarve aarsfelt_farve(const QString &tekst, double gemt_fortid);
// What "OK" in the settings window stores: fortid is the typed year when its box is ticked, else
// 0. Nothing while a ticked year is not a year, so a typing slip never turns the warning off.
std::optional<DatoAdvarsler> advarsler_fra_indtastning(bool fremtid, bool fortid_valgt, const QString &aar);

} // namespace korvo::dating
