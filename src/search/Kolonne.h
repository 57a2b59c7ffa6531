// A column as a search condition names it: the table, the name the table is joined under, and
// the column. Repeated joins give a table another name; that is a property of the column, so
// nothing ever rewrites the text of a condition to rename a table.
#pragma once

#include <QString>

namespace korvo::search {

struct Kolonne
{
    QString tabel; // as the schema or the catalogue writes it
    QString alias; // the name the table is joined under; empty: the table's own name
    QString navn;

    const QString &kvalifikator() const { return alias.isEmpty() ? tabel : alias; }
    // "Materiale.Navn", as users see it in tooltips and the log.
    QString vis() const { return kvalifikator() + QLatin1Char('.') + navn; }
    // "\"Materiale\".\"Navn\"". Throws KorvoFejl for anything that is not an identifier.
    QString sql() const;

    friend bool operator==(const Kolonne &, const Kolonne &) = default;
};

} // namespace korvo::search
