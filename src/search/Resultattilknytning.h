// Adding the material a search found to a collection: a link for each material not linked to
// it yet, and a log row on the collection naming the search and what was added.
#pragma once

#include <QList>
#include <QString>

#include <functional>

namespace korvo::db {
class Database;
}

namespace korvo::search {

struct Resultatvalg
{
    qint64 samling = 0;
    qint64 relation = 0; // lookup group 6
    bool primaer = false; // given only to material without a primary collection
};

struct Resultattilknytning
{
    QList<qint64> tilfoejet; // the material linked now
    QString logtekst; // what the collection's log row says; empty when nothing was added
};

// In one transaction; throws KorvoFejl with a Danish message when the user has no rights or the
// collection is gone or locked by another user. soegning is the material query as shown in the log.
Resultattilknytning tilknyt_soegeresultat(db::Database &db, const QList<qint64> &materiale, const Resultatvalg &valg,
                                          const QString &soegning, int bruger, int rettigheder,
                                          const std::function<void(const QString &)> &status = {});

// "… yderligere poster fra materiale er blevet tilknyttet samlingen", or that there were none.
QString resultatbesked(const Resultattilknytning &r);

} // namespace korvo::search
