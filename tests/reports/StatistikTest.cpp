/*
 * Checks the monthly count of newly created records. laes_statistik reads creation rows from the
 * log and groups them by year, month and table. The same rows then feed statistik_html, which
 * writes the report page, and diagramdata, which builds the chart, so both show the same counts. A
 * demo archive serves as a larger check against the tables' own row counts.
 */
#include "Rapportarkiv.h"

#include "db/Database.h"
#include "demo/DemoArkiv.h"
#include "reports/Statistik.h"
#include "tracking/Logbog.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <map>
#include <set>

using namespace korvo;
using namespace korvo::reports;
using korvo::test::Rapportarkiv;

TEST(Statistik, TaellerNyePosterPrMaanedOgTabel)
{
    test::TestDatabase d;
    auto &db = d.db();
    // Writes one log row for record 1 with the given table, field and code, stamped with t rather
    // than the current time, so the month each row lands in is fixed.
    const auto log = [&](int tabel, int felt, int kode, const QDateTime &t) {
        tracking::Logpost p {tabel, 1, felt, kode, {}, 0};
        tracking::skriv_log(db, 0, p, 1, nullptr, t);
    };
    const QDateTime marts(QDate(2024, 3, 3), QTime(10, 0));
    const QDateTime april(QDate(2024, 4, 30), QTime(23, 59, 59));
    log(1, -1, tracking::Oprettet, marts);
    log(1, -1, tracking::Oprettet, marts.addDays(1));
    log(0, -1, tracking::Oprettet, marts);
    log(1, -1, tracking::Oprettet, april);
    log(1, 3, tracking::Oprettet, april); // a field row: not a new record
    log(1, -1, tracking::Rettet, april); // not a creation
    log(-4, -1, tracking::Oprettet, april); // an element

    const QList<Statistikraekke> r = laes_statistik(db);
    // Traced from the rows above: March gives 1 for table 0 and 2 for table 1, and April gives 1
    // for table 1 even at its last second. The field row, the Rettet row and the negative table
    // are left out.
    EXPECT_EQ(r, (QList<Statistikraekke> {{2024, 3, 5, 0, 1}, {2024, 3, 5, 1, 2}, {2024, 4, 5, 1, 1}}));

    const QString html = statistik_html(db, r, 1, 1);
    // Month headings use lower-case Danish month names, and table 1 is shown by its name
    // Materiale.
    EXPECT_TRUE(html.contains(QStringLiteral("<h2 class=\"maaned\">marts 2024</h2>"))) << html.toStdString();
    EXPECT_TRUE(html.contains(QStringLiteral("2 poster i tabellen <b>Materiale</b>"))) << html.toStdString();

    const Diagramdata dd = diagramdata(r);
    // There is one category per month in time order, and each table gets a series with 0 where it
    // had no creations, as table 0 has in April.
    EXPECT_EQ(dd.kategorier, QStringList({QStringLiteral("marts 2024"), QStringLiteral("april 2024")}));
    ASSERT_EQ(dd.serier.size(), 2);
    EXPECT_EQ(dd.serier[0].navn, QStringLiteral("Journaler"));
    EXPECT_EQ(dd.serier[0].antal, QList<int>({1, 0}));
    EXPECT_EQ(dd.serier[1].antal, QList<int>({2, 1}));
}

TEST(Statistik, UdenOprettelserSkrivesTitlenAlligevel)
{
    test::TestDatabase d;
    // An empty database still gives the page title, and the page has no image tag even though a
    // chart file name is passed.
    const QString html = statistik_html(d.db(), laes_statistik(d.db()), 1, 1, QStringLiteral("diagram.png"));
    EXPECT_TRUE(html.contains(QStringLiteral("Statistik over nyoprettede poster")));
    EXPECT_FALSE(html.contains(QStringLiteral("<img"))); // no chart of nothing
    EXPECT_TRUE(diagramdata({}).tom());
}

// A demo archive is registered as users would have done it: every journal, material and
// collection has its creation row, spread over the years, material after its journal.
TEST(Statistik, DemoarkivetHarOprettelserAtTaelle)
{
    QTemporaryDir mappe;
    const QString sti = mappe.filePath(QStringLiteral("demo.korvo"));
    demo::lav_demo_database(sti, {80, 1923});
    auto db = db::Database::aabn(sti);
    std::map<int, int> pr_tabel;
    std::set<std::pair<int, int>> maaneder;
    for (const Statistikraekke &r : laes_statistik(*db)) {
        EXPECT_EQ(r.kode, 5);
        pr_tabel[r.tabel] += r.antal;
        maaneder.insert({r.aar, r.maaned});
    }
    // The table names are also SQL table names, so each table's summed creations must equal its
    // row count.
    for (const auto &[tabel, navn] : {std::pair {0, "Journaler"}, {1, "Materiale"}, {2, "Samlinger"}})
        EXPECT_EQ(pr_tabel[tabel],
                  db->vaerdi(QStringLiteral("SELECT count(*) FROM %1").arg(QLatin1String(navn))).toInt())
            << navn;
    EXPECT_GT(maaneder.size(), 10u);
    // Pairs each material's log row with its journal's table-0 log row; a material row dated
    // before it would be counted here, and there must be none.
    EXPECT_EQ(db->vaerdi(QStringLiteral("SELECT count(*) FROM log l JOIN Materiale m ON m.autonr = l.post JOIN log j "
                                        "ON j.tabel = 0 AND j.post = m.Journal WHERE l.tabel = 1 AND l.datering < "
                                        "j.datering"))
                  .toInt(),
              0);
    EXPECT_EQ(
        db->vaerdi(QStringLiteral("SELECT count(*) FROM log WHERE af NOT IN (SELECT autonr FROM Brugere)")).toInt(), 0);
}
