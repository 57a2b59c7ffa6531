// Collections and the museum numbers they give: the change of a collection's type, which takes
// the material whose primary collection it is along to the new letter (and a new number when
// the old one is taken there), and the museum number a material gets from its primary link.
#pragma once

#include "records/Typeskift.h"

#include <QString>

namespace korvo::db {
class Database;
}

namespace korvo::records {

struct Samlingstypeskift
{
    bool skiftet = false; // false: the chosen type was the present one
    QString gammelt_bogstav, nyt_bogstav;
    qint64 gammelt_nummer = 0, nyt_nummer = 0;
    int materiale = 0; // material records whose museum number followed
};

// The collection types that are not deleted, by letter and name ("A   Arkivfonds").
QList<Typevalg> samlingstyper(db::Database &db);

// Gives the collection the type ny_type in one transaction and logs it (field 1). Under a new
// letter the collection keeps its number unless another collection has it there, then it gets
// the highest + 1 (logged, field 2). Only the material whose primary link is this collection
// follows. Throws KorvoFejl with a Danish message when the collection is locked by another
// user, gone, or the type does not exist.
Samlingstypeskift skift_samlingstype(db::Database &db, qint64 samling, qint64 ny_type, int bruger);

// The museum number of a material from its primary collection link, inside the caller's
// transaction: the collection's letter and number, and the running number kept unless another
// material with the same type letter has it under that collection (then the highest + 1).
// Without a primary link the museum number is cleared. Changes are logged (field 9).
void foelg_primaer_samling(db::Database &db, qint64 materiale, int bruger);

// The museum number as shown: A12B3; empty when the running number is 0.
QString museumsnummer_tekst(const QString &sagsbogstav, qint64 sagsnr, const QString &typebogstav, qint64 museumsnr);

} // namespace korvo::records
