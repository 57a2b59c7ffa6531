// Actors: how much refers to one, merging duplicates into the one kept, and finding likely
// duplicates of a name before a new actor is made.
#pragma once

#include "records/Sletning.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace korvo::db {
class Database;
}

namespace korvo::records {

struct Aktoerhenvisninger
{
    int deltagelser = 0; // participant elements naming the actor (they move to the kept one)
    int samlinger = 0; // collections among the records those elements belong to
    int adresser = 0; // the actor's own rows, deleted with a merged actor
    int ansaettelser = 0;
    int begivenheder = 0;
};

Aktoerhenvisninger tael_henvisninger(db::Database &db, qint64 aktoer);

struct Sammenlaegning
{
    int sammenlagt = 0; // merged actors, the kept one not counted
    QStringList sprunget_over; // names of actors locked by another user, left as they were
};

// Merges every actor of andre (the kept one skipped) into bevar, one transaction per merged
// actor: its participant elements are logged (field 3) and point at bevar, it is deleted with its
// events, addresses and employments, and the records whose events named it are indexed again.
// Throws KorvoFejl with a Danish message when bevar is 0 or gone, or the user may not change
// records; an actor locked by another user is skipped and named in the result.
Sammenlaegning slaa_aktoerer_sammen(db::Database &db, qint64 bevar, const QList<qint64> &andre, int bruger,
                                    int rettigheder, const Indekser &indekser = elements::indekser_post);

// A name folded for comparison: lower case, æ ø å as ae oe aa, accents off, punctuation and
// runs of blanks as one blank.
QString fold_navn(const QString &navn);
// Edits (insert, delete, replace, swap of neighbours) between two texts.
int redigeringsafstand(const QString &a, const QString &b);

struct Dubletforslag
{
    qint64 autonr = 0;
    QString navn;
    QString titel;
    int afstand = 0; // 0: the same name when folded
};

// Actors whose name is the same as navn when folded, or within a small edit distance (1 for
// names of 4 to 8 letters, 2 from 9), closest first; undtagen (the actor being typed) left out.
QList<Dubletforslag> mulige_dubletter(db::Database &db, const QString &navn, qint64 undtagen = 0, int hoejst = 8);

} // namespace korvo::records
