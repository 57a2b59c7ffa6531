// The hierarchy texts of places and categories as the event index stores them. They are built
// from the full register, never from a user's own view (hidden levels, hidden codes), so a
// free-text search finds the same records whoever saved them last.
#pragma once

#include <QList>
#include <QString>

namespace korvo::db {
class Database;
}

namespace korvo::elements {

// "Verdensdel" … "Lokalitet" for levels 1 … 8, else empty.
QString stedniveaunavn(int niveau);

// The keys of a place's path: the ancestors in its kode (".1.57.") followed by the place.
QList<qint64> stedsti(const QString &kode, qint64 sted);

// The places above a place, the most specific first, each group of one level and type once with
// its names joined by ", ", then the last topographic and place numbers on the path. Entries are
// separated by one blank. Deleted places are left out.
QString stedets_indekshierarki(db::Database &db, qint64 sted);

// A category's code as a label: cut at NUL, one trailing "." dropped, two blanks after; "0" and
// an empty code give an empty label.
QString kodeetiket(const QString &kode);

// The categories above a category (the system root excluded), nearest first, each as code label
// + name + " ", followed by the system's name. Empty for a number no row has.
QString kategoriens_indekshierarki(db::Database &db, qint64 kategori);

} // namespace korvo::elements
