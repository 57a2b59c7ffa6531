// Numbers that must be unique: a journal's number within its year, a material's running number
// within its journal, a collection's number within its type letter.
#pragma once

#include <QList>
#include <QString>

namespace korvo::db {
class Database;
}

namespace korvo::records {

class Postvindue;
struct Feltvisning;

// A collection number as typed: the collection type's letter followed by the number, or the
// number alone. Tom is a text without a number yet (nothing, or the letter alone); Afvist is
// anything else: another letter, a sign, 0, not a whole number.
struct Samlingsnummer
{
    enum class Art { Tom, Nummer, Afvist };
    Art art = Art::Tom;
    qint64 nummer = 0;
};
Samlingsnummer tolk_samlingsnummer(const QString &tekst, const QString &typebogstav);

// True when the number typed in the field is used by another record.
bool nummer_optaget(Postvindue &v, const Feltvisning &f);

// The same rules on the stored rows, inside the save's transaction after its write: the field
// number of a unique number this record now shares with another record, or 0. Only the fields
// the save wrote (skrevne) are looked at, so old duplicates never block saving other fields.
int optaget_efter_skrivning(db::Database &db, int tabel, qint64 autonr, const QList<int> &skrevne);

} // namespace korvo::records
