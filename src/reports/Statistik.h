// The monthly count of new records (journals, material, collections, file references) from the
// change log, as rows, as an HTML page and as the series of a bar chart.
#pragma once

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

namespace korvo::db {
class Database;
}

namespace korvo::reports {

struct Statistikraekke
{
    int aar = 0;
    int maaned = 0;
    int kode = 0; // the log's event code (5 created, 6 and 15 where the log has them)
    int tabel = 0;
    int antal = 0;
    friend bool operator==(const Statistikraekke &, const Statistikraekke &) = default;
};

QList<Statistikraekke> laes_statistik(db::Database &db);

// "statistik_yyyymmdd.html"
QString statistikfilnavn(const QDate &dag);

// The page: title, a heading per month, a line per count. diagram names a picture of the chart
// beside the page; empty for none.
QString statistik_html(db::Database &db, const QList<Statistikraekke> &raekker, int rettigheder, int bruger,
                       const QString &diagram = {});

// The chart's data: one bar set per table, one category per month ("marts 2024").
struct Diagramserie
{
    QString navn; // the table's plural caption
    QList<int> antal; // per category
};
struct Diagramdata
{
    QStringList kategorier;
    QList<Diagramserie> serier;
    bool tom() const { return kategorier.isEmpty(); }
};
Diagramdata diagramdata(const QList<Statistikraekke> &raekker);

} // namespace korvo::reports
