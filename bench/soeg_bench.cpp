// Running a search on a large archive, each beside the best plain-SQLite query for the same rows
// (see Gulv.h): Korvo builds the filters (filling its scratch tables) and opens the material
// window's record set on them; the floor runs one hand-written key query in the same order.
//   KORVO_BENCH_DB=FIL         use an existing demo archive (korvo-admin demo FIL --materiale N)
//   KORVO_BENCH_MATERIALE=N    otherwise make one of N material records (standard 500,000)
#include "Gulv.h"
#include "db/Database.h"
#include "db/Recordset.h"
#include "demo/DemoArkiv.h"
#include "records/Tabeldefinition.h"
#include "search/Filterudfoersel.h"
#include "search/Kriterielager.h"

#include <QTemporaryDir>

#include <benchmark/benchmark.h>

using namespace korvo;

namespace {

const QString &arkiv()
{
    static QTemporaryDir mappe;
    static const QString sti = [] {
        QString s = qEnvironmentVariable("KORVO_BENCH_DB");
        if (s.isEmpty()) {
            s = mappe.filePath(QStringLiteral("soeg.korvo"));
            demo::lav_demo_database(s, {bench::tal_fra_miljoe("KORVO_BENCH_MATERIALE", 500000), 1923});
        }
        // The demo writes each record's event text; its index rows per access level come from it
        // here (the demo's events are all free or internal, so every level holds the same text).
        auto db = db::Database::aabn(s);
        if (!db->vaerdi(QStringLiteral("SELECT 1 FROM begivenhedsindeks LIMIT 1")).isValid()) {
            db->transaktion([&] {
                db->udfoer(QStringLiteral("INSERT INTO begivenhedsindeks (tabel, post, niveau, tekst) SELECT 1, "
                                          "m.autonr, n.niveau, m.Begivenheder FROM Materiale m, (SELECT 0 AS niveau "
                                          "UNION ALL SELECT 1 UNION ALL SELECT 2) n WHERE coalesce(m.Begivenheder, "
                                          "'') <> ''"));
            });
        }
        return s;
    }();
    return sti;
}

search::Led led(const search::Kolonne &k, search::Sammenligning s, search::Vaerdiart art, const QVariant &v)
{
    return search::Led {k, s, art, v, {}};
}

search::Betingelse en(const search::Led &l)
{
    return search::Betingelse({search::Udtryksled {search::Forbinder::Ingen, 0, false, l}});
}

// Korvo's search: the filters, then the material window's record set on them.
qint64 korvo_soegning(db::Database &db, const search::Kriterielager &lager, int rettigheder)
{
    const search::Filterresultat r = search::udfoer_filter(db, lager, {0, rettigheder});
    const records::Filter &f = r.filtre.at(1);
    QString sql = records::basisselect(1) + QStringLiteral(" WHERE ") + f.sql + records::standardorden(1);
    int n = 0;
    QString nummereret;
    for (const QChar c : sql)
        nummereret += c == QLatin1Char('?') ? QStringLiteral("?%1").arg(++n) : QString(c);
    db::Recordset rs(db, nummereret, db::RecordsetArt::Dynaset, f.parametre);
    return rs.antal();
}

qint64 gulv(db::Saetning &s)
{
    qint64 n = 0;
    while (s.trin())
        n += s.heltal(0) > 0 ? 1 : 0;
    s.nulstil();
    return n;
}

void koer(benchmark::State &state, const search::Kriterielager &lager, const QString &gulvsql,
          const QVariantList &gulvvaerdier, int rettigheder = 3)
{
    auto db = db::Database::aabn(arkiv());
    db::Saetning s(*db, gulvsql);
    s.bind_alle(gulvvaerdier);
    bench::Gulv g;
    qint64 korvo_antal = 0, gulv_antal = 0;
    for (auto _ : state) {
        g.korvo([&] { korvo_antal = korvo_soegning(*db, lager, rettigheder); });
        g.sqlite([&] { gulv_antal = gulv(s); });
        g.slut_iteration(state);
    }
    if (korvo_antal != gulv_antal)
        state.SkipWithError("Korvo og gulvet fandt ikke de samme poster");
    state.counters["poster"] = double(korvo_antal);
    g.rapport(state);
}

const search::Kolonne MaterialeNavn {QStringLiteral("Materiale"), {}, QStringLiteral("Navn")};

void BM_Navnesoegning(benchmark::State &state)
{
    search::Kriterielager lager;
    lager.begynd(1, 3);
    lager.felt(1, 3).betingelse = en(
        led(MaterialeNavn, search::Sammenligning::Moenster, search::Vaerdiart::Tekst, QStringLiteral("*skoleklasse*")));
    koer(state, lager,
         QStringLiteral("SELECT autonr FROM Materiale WHERE Navn LIKE ?1 ESCAPE '\\' ORDER BY Loebenummer, autonr"),
         {QStringLiteral("%skoleklasse%")});
}

// Material with the name and a photographing event of a given year.
void BM_Begivenhedssoegning(benchmark::State &state)
{
    search::Kriterielager lager;
    lager.begynd(1, 3);
    lager.felt(1, 3).betingelse = en(
        led(MaterialeNavn, search::Sammenligning::Moenster, search::Vaerdiart::Tekst, QStringLiteral("*skoleklasse*")));
    lager.begynd(1, 8);
    lager.begivenhedskriterium(1, -2, 3, 1)
        = en(led({QStringLiteral("Opslag"), QStringLiteral("OpslagBegivenheder0"), QStringLiteral("navn")},
                 search::Sammenligning::Lig, search::Vaerdiart::Tekst, QStringLiteral("Fotografering")));
    lager.begivenhedskriterium(1, -2, 6, 1)
        = en(led({QStringLiteral("Begivenheder"), {}, QStringLiteral("bemaerkninger")}, search::Sammenligning::Moenster,
                 search::Vaerdiart::Tekst, QStringLiteral("*ca. 19*")));
    koer(
        state, lager,
        QStringLiteral("SELECT m.autonr FROM Materiale m WHERE m.Navn LIKE ?1 ESCAPE '\\' AND m.autonr IN (SELECT "
                       "b.post FROM Begivenheder b JOIN opslag o ON o.autonr = b.art WHERE b.tabel = 1 AND o.navn = ?2 "
                       "COLLATE DANSK AND b.bemaerkninger LIKE ?3 ESCAPE '\\') ORDER BY m.Loebenummer, m.autonr"),
        {QStringLiteral("%skoleklasse%"), QStringLiteral("Fotografering"), QStringLiteral("%ca. 19%")});
}

void BM_Fritekst(benchmark::State &state)
{
    search::Kriterielager lager;
    lager.begynd(1, 8);
    lager.felt(1, 8).betingelse
        = en(led({QStringLiteral("Materiale"), {}, QStringLiteral("Begivenheder")}, search::Sammenligning::Moenster,
                 search::Vaerdiart::Tekst, QStringLiteral("*fotograferet ca. 1923*")));
    koer(state, lager,
         QStringLiteral(
             "SELECT autonr FROM Materiale WHERE autonr IN (SELECT i.post FROM begivenhedsindeks_fts f CROSS JOIN "
             "begivenhedsindeks i ON i.rowid = f.rowid WHERE begivenhedsindeks_fts MATCH ?1 AND i.tabel = 1 "
             "AND i.niveau = 0) ORDER BY Loebenummer, autonr"),
         {QStringLiteral("\"fotograferet ca 1923\"*")}, 0);
}

} // namespace

BENCHMARK(BM_Navnesoegning)->Unit(benchmark::kMillisecond)->UseManualTime();
BENCHMARK(BM_Begivenhedssoegning)->Unit(benchmark::kMillisecond)->UseManualTime();
BENCHMARK(BM_Fritekst)->Unit(benchmark::kMillisecond)->UseManualTime();

BENCHMARK_MAIN();
