// Changing a material record's type: the change is logged, and its museum number is checked
// again under the new type letter.
#pragma once

#include <QList>
#include <QString>

namespace korvo::db {
class Database;
}

namespace korvo::records {

struct Typevalg
{
    qint64 autonr = 0;
    QString tekst; // letter, three blanks and name; sub-types by name
};

// The material types that are not deleted, in the type window's order.
QList<Typevalg> materialetyper(db::Database &db);

// Sets the type in one transaction and logs it (field 6, code 8, the old name and number). A
// museum number already taken under the new letter gets the next free one (logged, field 9).
// Throws KorvoFejl with a Danish message when the material or its journal is locked.
void skift_materialetype(db::Database &db, qint64 materiale, qint64 ny_type, int bruger);

} // namespace korvo::records
