// "Ret stednavne fra DMI og Veltrik": the report of places imported with a foreign prefix, with
// links to correct a place or to find the records that use it.
#pragma once

#include <QDateTime>
#include <QString>

#include <optional>

namespace korvo::db {
class Database;
}

namespace korvo::registers {

// The report's file name: "<user> - Stedsangivelser dd-mm-yyyy hh.nn.ss.html", with every
// character a file name cannot hold (path separators, wildcards, control characters) replaced,
// so a user name never leads the file out of the report folder.
QString stedrapportnavn(const QString &bruger, const QDateTime &tid);

// The report as HTML, or nullopt when no place needs correcting ("Der er ingen stedsangivelser at
// rette"). Names are escaped; the name in a "stedvis" link is percent-encoded.
std::optional<QString> stedrapport(db::Database &db);

} // namespace korvo::registers
