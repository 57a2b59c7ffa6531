// Free numbers for a field whose typed number is taken: the numbers in use from a start upwards
// are read per kind of field, and the gaps between them (then the numbers after the last) are
// proposed.
#pragma once

#include <QList>
#include <QString>
#include <QVariantList>

namespace korvo::db {
class Database;
}

namespace korvo::numbering {

inline constexpr int HoejstAntalForslag = 50;

// The free numbers from start (below 1 counts as 1) to slut (0 = no upper end), given the used
// numbers in ascending order (duplicates allowed). At most antal; never past the largest qint64.
QList<qint64> ledige_numre(const QList<qint64> &brugte, qint64 start, qint64 slut, int antal = HoejstAntalForslag);

enum class Nummerkilde {
    Journalaar, // within {journal number}
    Journalnummer, // within {journal year}
    Loebenummer, // within {journal autonr}
    Museumsnummer, // within {sagsnr, sagsbogstav, material type letter}
    Samlingsnummer, // within {collection type letter}
    Serienummer, // within {series autonr}
};

// The numbers in use from start (to slut when it is above 0), ascending, without the field's own
// stored value (gemt) — for a series number, without the element being edited (gemt is then that
// element's autonr).
QList<qint64> brugte_numre(db::Database &db, Nummerkilde kilde, const QVariantList &inden_for, qint64 start,
                           qint64 slut, qint64 gemt);

// The dialog's texts.
QString find_nummer_forklaring();
QString ingen_ledige_tekst();

} // namespace korvo::numbering
