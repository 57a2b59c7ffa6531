// Cleaning the record texts: point lines left without a value go ("Slet tomme"), and a line on
// which an empty point is followed by another point keeps only the second ("Slet dobbelte").
// Each row is rewritten in its own transaction, checked again there, and logged by its own table.
#pragma once

#include "lists/Dispositionslister.h"
#include "lists/Forekomster.h"

#include <QStringList>

#include <optional>

namespace korvo::lists {

// The lines after removing the empty point lines of punkt (and their column lines); the number
// of points removed in fjernet. Blank and empty lines go too.
QStringList uden_tomme_punkter(const QStringList &linjer, const QString &punkt, const QStringList &kolonnenavne,
                               int &fjernet);
// A line "<point> <point> value" as "<point> value", the rest kept as written; nullopt when the
// line has no doubled point.
std::optional<QString> uden_dobbelt_punkt(const QString &linje, const QStringList &punkter);

struct Oprydningsresultat
{
    int rettet = 0; // points removed or lines repaired
    int poster = 0; // rows rewritten
    int laaste = 0; // rows skipped because another user has them locked
    QString afvisning; // nothing done
    // The final message.
    QString besked(const QString &efter_antal) const;
};

struct Oprydningsmiljoe
{
    int bruger = 0;
    int rettigheder = 0;
    Fremdrift fremdrift;
};

Oprydningsresultat slet_tomme(db::Database &db, const QString &punkt, const Oprydningsmiljoe &m);
Oprydningsresultat slet_dobbelte(db::Database &db, const Oprydningsmiljoe &m);
// The points "Slet dobbelte" looks for: every active list's and "Sted:" and "Kategori:".
QStringList dobbeltpunkter(db::Database &db);

QString tomme_slettet_tekst(); // " uudfyldte dispositionspunkter er nu blevet slettet"
QString dobbelte_rettet_tekst(); // " dobbelte dispositionspunkter er nu blevet rettet"

} // namespace korvo::lists
