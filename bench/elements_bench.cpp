// Rendering one record's events and elements as HTML, and rebuilding the event index of every
// material record, each beside the plain-SQLite way of the same work (see Gulv.h).
//   KORVO_BENCH_BEGIVENHEDER=N   events on the rendered record (standard 50), each with twelve elements
//   KORVO_BENCH_POSTER=N         material records of the demo archive that is indexed (standard 100000)
#include "Gulv.h"
#include "db/Database.h"
#include "db/NyDatabase.h"
#include "db/SqlTekst.h"
#include "demo/DemoArkiv.h"
#include "elements/Gengivelse.h"
#include "elements/HtmlSkriver.h"
#include "elements/Indekstekst.h"

#include <QTemporaryDir>

#include <benchmark/benchmark.h>

using namespace korvo;

namespace {

// One material record whose events each hold one element of every kind.
std::unique_ptr<db::Database> arkiv(const QString &sti, int begivenheder)
{
    auto db = db::opret_ny_database(sti);
    db->transaktion([&] {
        db->udfoer(QStringLiteral("INSERT INTO Materiale (autonr, Journal, Loebenummer) VALUES (1, 1, 1)"));
        db->udfoer(QStringLiteral("INSERT INTO perioder (autonr, navn, tekst) VALUES (1, 'Besættelsen', "
                                  "'1940-1945')"));
        db->udfoer(QStringLiteral("INSERT INTO stednavne (autonr, navn, niveau) VALUES (1, 'Ribe', 7)"));
        db->udfoer(QStringLiteral("INSERT INTO kategorier (autonr, System, kode, Navn) VALUES (1, 1, '3.1', "
                                  "'Landbrug')"));
        db->udfoer(QStringLiteral("INSERT INTO aktorer (autonr, Navn) VALUES (1, 'Hansen & Søn')"));
        db->udfoer(QStringLiteral("INSERT INTO Bogsamling (autonr, forfatter, Titel) VALUES (1, 'Nielsen', "
                                  "'Sognets historie')"));
        db->udfoer(QStringLiteral("INSERT INTO Filer (autonr, Arbejdskopi, Original, beskrivelse) VALUES "
                                  "(1, 'arkiv\\k1.jpg', 'kirke.tif', 'Kirken')"));
        // The smallest opslag id above 1 serves as both the event type and every element's
        // relation, so the joins on opslag by art and by Relation both find a row.
        const qint64 art = db->vaerdi(QStringLiteral("SELECT min(autonr) FROM opslag WHERE autonr > 1")).toLongLong();
        // With the standard 50 this gives 50 events and 600 elements, all on material record 1 of
        // table 1.
        for (int b = 1; b <= begivenheder; ++b) {
            db->udfoer(QStringLiteral("INSERT INTO Begivenheder (tabel, post, art, visnummer, bemaerkninger) "
                                      "VALUES (1, 1, ?1, ?2, 'Fundet af: Hansen')"),
                       {art, b});
            // The id of the event just inserted; its elements point back to it through post.
            const qint64 post = db->seneste_autonr();
            // k runs from -3 down to -14, twelve kinds that match the floor query's BETWEEN -14
            // AND -3, and visnummer = -k (3 to 14) keeps the elements in the order of k.
            for (int k = -3; k >= -14; --k) {
                db->udfoer(QStringLiteral("INSERT INTO Elementer (tabel, post, Hovedfelt, Relation, Samlet_tekst, "
                                          "Sti, Bemaerkninger, visnummer) VALUES (?1, ?2, 1, ?3, 'tekst <b>', "
                                          "'https://eksempel.dk', 's. 12', ?4)"),
                           {k, post, art, -k});
            }
        }
    });
    return db;
}

// Each iteration times the same record twice: once through the plain statement below and once
// through Korvo's reading and rendering.
void BM_GengivPost(benchmark::State &state)
{
    QTemporaryDir mappe;
    const int antal = bench::tal_fra_miljoe("KORVO_BENCH_BEGIVENHEDER", 50);
    auto db = arkiv(mappe.filePath(QStringLiteral("b.korvo")), antal);
    const elements::Adgangsregel regel(3);
    elements::Gengivelsesvalg valg;
    valg.visning = elements::Visning::Komplet;
    valg.udgave = elements::Udgave::Rapport;
    // Built once outside the loop and rewound after every pass, so each timed floor pass only
    // steps and formats rows.
    db::Saetning gulvsql(*db,
                         QStringLiteral("SELECT b.autonr, o.navn, b.bemaerkninger, e.tabel, e.Samlet_tekst, e.Sti, "
                                        "e.Bemaerkninger, r.navn FROM Begivenheder b "
                                        "LEFT JOIN opslag o ON o.autonr = b.art "
                                        "LEFT JOIN Elementer e ON e.post = b.autonr AND e.tabel BETWEEN -14 AND -3 "
                                        "LEFT JOIN opslag r ON r.autonr = e.Relation "
                                        "WHERE b.tabel = 1 AND b.post = 1 ORDER BY b.visnummer, e.visnummer"));
    bench::Gulv gulv;
    qint64 tegn = 0;
    for (auto _ : state) {
        gulv.sqlite([&] {
            QString html;
            // The left joins give one row per event and element, 600 rows for 50 events; an event
            // without elements would still give one row with empty element columns.
            while (gulvsql.trin()) {
                // Columns 1 to 7 are escaped and wrapped as headings; column 0, the event id, is
                // not written.
                for (int i = 1; i < 8; ++i)
                    html += QStringLiteral("<h4>") + elements::html_tekst(db::felt_tekst(gulvsql.vaerdi(i)))
                        + QStringLiteral("</h4>");
            }
            // Rewinds the statement so that the next iteration steps through the same rows from
            // the start.
            gulvsql.nulstil();
            benchmark::DoNotOptimize(html.size());
        });
        gulv.korvo([&] {
            const auto g
                = elements::gengiv_begivenheder(elements::laes_synlige_begivenheder(*db, 1, 1, regel), regel, valg);
            // Only the last rendering's length survives the loop, and it is reported as html_tegn.
            tegn = elements::html_linjer(g).join(QLatin1Char('\n')).size();
            benchmark::DoNotOptimize(tegn);
        });
        gulv.slut_iteration(state);
    }
    state.counters["html_tegn"] = double(tegn);
    // Items are events, so the items-per-second figure is events rendered per second.
    state.SetItemsProcessed(state.iterations() * antal);
    gulv.rapport(state);
}
// With UseManualTime, Google Benchmark reports only the times set inside the loop, here through
// gulv.slut_iteration.
BENCHMARK(BM_GengivPost)->Unit(benchmark::kMillisecond)->UseManualTime();

// Rebuilding the index texts of every material record of the demo archive (its events with
// elements of every kind on one record in twenty). The floor reads the same rows in one join,
// grouped per record, and writes as many rows per record (three levels and the column) into a
// table of the same shape.
void BM_IndekserMateriale(benchmark::State &state)
{
    QTemporaryDir mappe;
    const int antal = bench::tal_fra_miljoe("KORVO_BENCH_POSTER", 100000);
    const QString sti = mappe.filePath(QStringLiteral("demo.korvo"));
    // The seed is given as 1923 beside the record count, so every run indexes the same generated
    // archive.
    demo::lav_demo_database(sti, {antal, 1923});
    auto db = db::Database::aabn(sti);
    // The floor's target table; its primary key on (tabel, post, niveau) allows one row per level,
    // which the four levels 0 to 3 per record fill.
    db->udfoer(QStringLiteral("CREATE TABLE gulvindeks (tabel INTEGER NOT NULL, post INTEGER NOT NULL, niveau INTEGER "
                              "NOT NULL, tekst TEXT NOT NULL DEFAULT '', PRIMARY KEY (tabel, post, niveau))"));
    // These counts are only reported as counters; they do not steer the work.
    const qint64 begivenheder
        = db->vaerdi(QStringLiteral("SELECT count(*) FROM Begivenheder WHERE tabel = 1")).toLongLong();
    const qint64 elementer = db->vaerdi(QStringLiteral("SELECT count(*) FROM Elementer e JOIN Begivenheder b ON "
                                                       "b.autonr = e.post WHERE b.tabel = 1 AND e.tabel < 0"))
                                 .toLongLong();
    bench::Gulv gulv;
    for (auto _ : state) {
        // Runs before both timed parts, so each starts from empty indexes; a second pass into
        // gulvindeks would otherwise collide with its primary key.
        db->udfoer(QStringLiteral("DELETE FROM begivenhedsindeks; DELETE FROM gulvindeks; "
                                  "UPDATE Materiale SET Begivenheder = NULL"));
        gulv.sqlite([&] {
            db->transaktion([&] {
                // One row per material record: its event and element texts joined with char(1),
                // grouped by the record's id.
                db::Saetning laes(
                    *db,
                    QStringLiteral("SELECT m.autonr, group_concat(concat(o.navn, ' ', e.Samlet_tekst, ' ', e.Sti, ' ', "
                                   "e.arbejdskopi, ' ', e.Bemaerkninger, ' ', r.navn), char(1)) FROM Materiale m "
                                   "LEFT JOIN Begivenheder b ON b.tabel = 1 AND b.post = m.autonr "
                                   "LEFT JOIN opslag o ON o.autonr = b.art "
                                   "LEFT JOIN Elementer e ON e.post = b.autonr AND e.tabel BETWEEN -14 AND -3 "
                                   "LEFT JOIN opslag r ON r.autonr = e.Relation GROUP BY m.autonr"));
                db::Saetning skriv(*db,
                                   QStringLiteral("INSERT INTO gulvindeks (tabel, post, niveau, tekst) "
                                                  "VALUES (1, ?1, ?2, ?3)"));
                while (laes.trin()) {
                    // A record with no events yields a group with nothing to concatenate, and its
                    // text is taken through felt_tekst like any other.
                    const QString tekst = db::felt_tekst(laes.vaerdi(1));
                    // Four rows per record, levels 0 to 3, each with the same text, so 100,000
                    // records make 400,000 inserts.
                    for (int n = 0; n < 4; ++n) {
                        skriv.bind(1, laes.heltal(0));
                        skriv.bind(2, n);
                        skriv.bind(3, tekst);
                        skriv.trin();
                        // Rewound after each row so the statement can be bound and stepped again
                        // for the next level.
                        skriv.nulstil();
                    }
                }
            });
        });
        // Only material records, table 1, are indexed, which matches the floor's tabel = 1.
        gulv.korvo([&] { elements::indekser_tabeller(*db, {1}); });
        gulv.slut_iteration(state);
    }
    state.counters["poster"] = double(antal);
    state.counters["begivenheder"] = double(begivenheder);
    state.counters["elementer"] = double(elementer);
    state.SetItemsProcessed(state.iterations() * antal);
    gulv.rapport(state);
}
// Two iterations only, as each rebuilds the index of the whole archive, 100,000 records by
// default.
BENCHMARK(BM_IndekserMateriale)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(2);

} // namespace

BENCHMARK_MAIN();
