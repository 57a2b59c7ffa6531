// Measurement units: the unit editor's checks and writes, and the conversion of a typed
// measurement into its group's base unit.
#pragma once

#include <QList>
#include <QString>

#include <optional>

namespace korvo::db {
class Database;
}
namespace korvo::platform {
class Meddelelser;
}

namespace korvo::registers {

struct Maaleenhed
{
    qint64 autonr = 0;
    QString navn;
    int gruppe = 0;
    double faktor = 1;
    bool grundenhed = false;
};
std::optional<Maaleenhed> laes_enhed(db::Database &db, qint64 autonr);
// The base units (one per group); for an existing unit only its own group's.
QList<Maaleenhed> grundenheder(db::Database &db, std::optional<int> gruppe = std::nullopt);
QString systemenhed_tekst(); // "Denne måleenhed er en systemenhed og kan derfor ikke redigeres."

// A number in the Danish format, the whole text or nothing: "12abc" and "" are no numbers.
std::optional<double> laes_dansk_tal(const QString &tekst);

struct Enhedsforslag
{
    qint64 autonr = 0; // 0 for a new unit
    QString navn;
    int gruppe = 0; // a new unit's group
    QString faktor; // as typed
};
// "OK" of the unit editor: the stored unit's number, or 0 when refused (message shown). A name
// that another unit has is refused for a new and a renamed unit alike.
qint64 gem_enhed(db::Database &db, const Enhedsforslag &f, int rettigheder, platform::Meddelelser &med);

// A typed measurement converted with a stored unit, or "Ugyldigt mål".
QString omregn(db::Database &db, const QString &tekst, qint64 enhed);

} // namespace korvo::registers
