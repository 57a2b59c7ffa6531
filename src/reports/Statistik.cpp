/*
 * Counts the records created per month from the change log and presents the counts as an HTML page
 * and as bar-chart series. laes_statistik groups log rows by year, month, event code and table.
 * statistik_html and diagramdata both consume that list in its order, and both label months
 * through maaned_og_aar, so page headings and chart categories read alike.
 */
#include "reports/Statistik.h"

#include "dating/DatoFormat.h"
#include "db/Database.h"
#include "db/SqlTekst.h"
#include "elements/HtmlSkriver.h"
#include "meta/Tabelnavne.h"
#include "reports/Rapportskriver.h"

#include <QHash>
#include <QMap>

namespace korvo::reports {

namespace {

QString maaned_og_aar(int maaned, int aar)
{
    return dating::maanedsnavn(maaned) + QLatin1Char(' ') + QString::number(aar);
}

} // namespace

QList<Statistikraekke> laes_statistik(db::Database &db)
{
    // Year and month are cut from characters 1–4 and 6–7 of datering. Only record-level entries
    // (felt -1) with codes 5, 6 or 15 and tables 0 or above are counted, sorted by year, month,
    // code descending, then table.
    db::Saetning s(db,
                   QStringLiteral("SELECT CAST(substr(datering, 1, 4) AS INTEGER) AS aar, "
                                  "CAST(substr(datering, 6, 2) AS INTEGER) AS maaned, tekst, tabel, "
                                  "count(autonr) AS antal FROM log WHERE felt = -1 AND tekst IN (5, 6, 15) "
                                  "AND tabel >= 0 AND datering IS NOT NULL GROUP BY 1, 2, tekst, tabel "
                                  "ORDER BY 1, 2, tekst DESC, tabel"));
    QList<Statistikraekke> ud;
    while (s.trin())
        ud << Statistikraekke {int(s.heltal(0)), int(s.heltal(1)), int(s.heltal(2)), int(s.heltal(3)),
                               int(s.heltal(4))};
    return ud;
}

QString statistikfilnavn(const QDate &dag)
{
    return QStringLiteral("statistik_") + dag.toString(QStringLiteral("yyyyMMdd")) + QStringLiteral(".html");
}

QString statistik_html(db::Database &db, const QList<Statistikraekke> &raekker, int rettigheder, int bruger,
                       const QString &diagram)
{
    // The event names are read afresh on each call.
    QHash<int, QString> haendelser;
    {
        db::Saetning s(db, QStringLiteral("SELECT autonr, navn FROM logopslag"));
        while (s.trin())
            haendelser.insert(int(s.heltal(0)), db::felt_tekst(s.vaerdi(1)).trimmed());
    }
    QString ud = html_start(QStringLiteral("Statistik"), rettigheder, bruger);
    ud += QStringLiteral("<h1 class=\"statistik\">Statistik over nyoprettede poster</h1>\n");
    // The picture is linked only when it is named and there are rows to show.
    if (!diagram.isEmpty() && !raekker.isEmpty())
        ud += QStringLiteral("<p><img src=\"%1\" alt=\"Søjlediagram over nyoprettede poster pr. måned\"></p>\n")
                  .arg(elements::html_tekst(diagram));
    const Statistikraekke *forrige = nullptr;
    for (const Statistikraekke &r : raekker) {
        // A change of year or month starts a new heading; within a month, a <br> separates groups
        // with different event codes. This relies on laes_statistik's order, and unsorted rows
        // would repeat headings.
        if (!forrige || forrige->aar != r.aar || forrige->maaned != r.maaned)
            ud += QStringLiteral("<h2 class=\"maaned\">") + elements::html_tekst(maaned_og_aar(r.maaned, r.aar))
                + QStringLiteral("</h2>\n");
        else if (forrige->kode != r.kode)
            ud += QStringLiteral("<br>\n");
        ud += QStringLiteral("<p>%1 poster i tabellen <b>%2</b> %3</p>\n")
                  .arg(r.antal)
                  .arg(elements::html_tekst(meta::tabelnavn(r.tabel, meta::Navneform::Flertal)),
                       elements::html_tekst(haendelser.value(r.kode)));
        // forrige points into raekker, which stays valid because the list is not changed inside
        // the loop.
        forrige = &r;
    }
    return ud + html_slut();
}

Diagramdata diagramdata(const QList<Statistikraekke> &raekker)
{
    Diagramdata d;
    QMap<int, int> kategori; // aar * 100 + maaned -> index
    for (const Statistikraekke &r : raekker) {
        // maaned is below 100, so year × 100 + month is unique per month. Categories follow first
        // appearance, which is chronological for sorted rows.
        const int noegle = r.aar * 100 + r.maaned;
        if (!kategori.contains(noegle)) {
            kategori.insert(noegle, int(d.kategorier.size()));
            d.kategorier << maaned_og_aar(r.maaned, r.aar);
        }
    }
    QMap<int, int> serie; // tabel -> index
    // Series follow the first appearance of each table. Each series starts with zeros for every
    // category, which works because the first loop has already fixed all the categories.
    for (const Statistikraekke &r : raekker) {
        if (!serie.contains(r.tabel)) {
            serie.insert(r.tabel, int(d.serier.size()));
            d.serier << Diagramserie {meta::tabelnavn(r.tabel, meta::Navneform::Flertal),
                                      QList<int>(d.kategorier.size(), 0)};
        }
        // Counts for different event codes of the same table and month are added into one bar.
        d.serier[serie.value(r.tabel)].antal[kategori.value(r.aar * 100 + r.maaned)] += r.antal;
    }
    return d;
}

} // namespace korvo::reports
