// The disposition lists of an archive: one row of lister per point ("Placering:"), its level
// names and the number N of its entry table "Liste_" + N. Deleting a list only sets its status
// to 0; the entry table stays, and several points may share one table.
#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace korvo::db {
class Database;
}

namespace korvo::lists {

struct Liste
{
    qint64 nr = 0; // the entry table is "Liste_" + nr
    QString punkt; // always ends with ":"
    int status = 1; // 0 deleted, 1 active, 2 locked
    QStringList felter {QString(), QString(), QString(), QString()}; // level names 1–4

    bool laast() const { return status == 2; }
    // The level names up to the first empty one.
    QStringList kolonnenavne() const;
};

// A typed point made ready to store: trimmed, one trailing colon taken off, then ":" added.
// Holds the refusal instead when nothing is left or a colon remains.
struct Punkt
{
    QString punkt;
    QString afvisning;
};
Punkt normaliser_punkt(const QString &indtastet);

QString liste_slettet_tekst(); // "Desværre, listen er blevet slettet af en anden bruger"
QString tabelnavn_for(qint64 nr); // "Liste_" + nr

// The active lists (status above 0), ordered by point.
QList<Liste> aktive_lister(db::Database &db);
// The active list of a point (case ignored); nullopt when it has been deleted or renamed.
std::optional<Liste> find_liste(db::Database &db, const QString &punkt);

// Creates the entry table: with 0 the next free number (inside the caller's transaction, so two
// workstations never take one), else that number. Returns the number.
qint64 opret_listetabel(db::Database &db, qint64 nr = 0);

struct Listedefinition
{
    QString punkt; // as typed
    QStringList felter; // up to four level names
    qint64 knyt_til = 0; // share the entry table of this list number; 0 for a table of its own
};

// Creates a list in one transaction. A deleted list of the same point gives its row to the new
// one. Returns the new list, or the refusal in afvisning.
struct Listesvar
{
    Liste liste;
    QString afvisning;
};
Listesvar opret_liste(db::Database &db, const Listedefinition &d, int rettigheder);
// Renames a list and changes its level names. A deleted list that held the new point gives it up.
Listesvar ret_liste(db::Database &db, const QString &punkt, const Listedefinition &d, int rettigheder);
// Sets the status to 0. Returns the refusal, empty when done.
QString slet_liste(db::Database &db, const QString &punkt, int rettigheder);

} // namespace korvo::lists
