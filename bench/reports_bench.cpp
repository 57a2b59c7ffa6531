// A report of every material record of a demo archive (fields, events with their elements, log),
// beside the plain-SQLite way of the same work: one join over the same rows, each value escaped
// into a line of HTML (see Gulv.h).
//   KORVO_BENCH_POSTER=N   material records of the demo archive (standard 10000)
#include "Gulv.h"
#include "db/Database.h"
#include "db/SqlTekst.h"
#include "demo/DemoArkiv.h"
#include "elements/HtmlSkriver.h"
#include "reports/Rapportskriver.h"

#include <QTemporaryDir>
#include <QTextStream>

#include <benchmark/benchmark.h>

using namespace korvo;

namespace {

void BM_RapportOmMateriale(benchmark::State &state)
{
    QTemporaryDir mappe;
    const int antal = bench::tal_fra_miljoe("KORVO_BENCH_POSTER", 10000);
    const QString sti = mappe.filePath(QStringLiteral("demo.korvo"));
    demo::lav_demo_database(sti, {antal, 1923});
    auto db = db::Database::aabn(sti);
    QList<qint64> poster;
    {
        db::Saetning s(*db, QStringLiteral("SELECT autonr FROM Materiale ORDER BY autonr"));
        while (s.trin())
            poster << s.heltal(0);
    }
    reports::Rapportvalg valg;
    valg.tabel = 1;
    // All of these parts are switched on, so Korvo's report covers names, descriptions, remarks,
    // types and log rows alongside what the floor joins.
    valg.navn = valg.beskrivelse = valg.bemaerkninger = valg.typer = valg.log = true;
    reports::Rapportmiljoe m;
    m.rettigheder = 3;
    m.brugernavne = {{1, QStringLiteral("Administrator")}};

    bench::Gulv gulv;
    qint64 tegn = 0;
    for (auto _ : state) {
        gulv.sqlite([&] {
            QString html;
            QTextStream ud(&html);
            // The floor is a single query joining materials to their type, events, event kind
            // names, elements and relation names, ordered so each record's events and elements
            // come in display order.
            db::Saetning s(
                *db,
                QStringLiteral("SELECT m.autonr, m.Navn, m.Beskrivelse, m.Bemaerkninger, t.betegnelse, o.navn, "
                               "b.bemaerkninger, e.Samlet_tekst, e.Sti, e.Bemaerkninger, r.navn FROM Materiale m "
                               "LEFT JOIN materialetyper t ON t.autonr = m.Materialetype "
                               "LEFT JOIN Begivenheder b ON b.tabel = 1 AND b.post = m.autonr "
                               "LEFT JOIN opslag o ON o.autonr = b.art "
                               "LEFT JOIN Elementer e ON e.post = b.autonr AND e.tabel BETWEEN -16 AND -1 "
                               "LEFT JOIN opslag r ON r.autonr = e.Relation "
                               "ORDER BY m.autonr, b.visnummer, e.visnummer"));
            while (s.trin()) {
                // Columns 1 to 10 are written, each as one h3 line; column 0, autonr, serves only
                // the ordering.
                for (int i = 1; i < 11; ++i)
                    ud << "<h3>" << elements::html_tekst(db::felt_tekst(s.vaerdi(i))) << "</h3>\n";
            }
            // Flushing moves the stream's buffer into html before its size is used.
            ud.flush();
            benchmark::DoNotOptimize(html.size());
        });
        gulv.korvo([&] {
            QString html;
            QTextStream ud(&html);
            reports::skriv_rapport(*db, valg, poster, m, ud);
            ud.flush();
            // tegn keeps the size of the last Korvo report, which is then reported as html_tegn.
            tegn = html.size();
            benchmark::DoNotOptimize(tegn);
        });
        gulv.slut_iteration(state);
    }
    state.counters["html_tegn"] = double(tegn);
    // Items are records reported per iteration, so two iterations over 10,000 records give 20,000.
    state.SetItemsProcessed(state.iterations() * antal);
    gulv.rapport(state);
}
// With UseManualTime the loop's own clock is not used; the reported time is the manual time set
// for the state, which is left to gulv.
BENCHMARK(BM_RapportOmMateriale)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(2);

} // namespace

BENCHMARK_MAIN();
