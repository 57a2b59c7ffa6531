// Saving edited records with their log rows, one transaction each, as users do, beside a bare
// transaction with the same writes (see Gulv.h).
//   KORVO_BENCH_POSTER=N    material records in the archive, each saved once (standard 10,000)
#include "Gulv.h"
#include "db/Database.h"
#include "db/Faelles.h"
#include "demo/DemoArkiv.h"
#include "meta/Feltkatalog.h"
#include "records/Gemning.h"
#include "records/Postvindue.h"
#include "tracking/Logbog.h"

#include <QDateTime>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

using namespace korvo;

namespace {

void BM_GemPoster(benchmark::State &state)
{
    QTemporaryDir mappe;
    const QString sti = mappe.filePath(QStringLiteral("gem.korvo"));
    demo::lav_demo_database(sti, {bench::tal_fra_miljoe("KORVO_BENCH_POSTER", 10000), 1923});
    auto db = db::Database::aabn(sti);
    records::Omgivelser o;
    o.bruger = 1;
    o.rettigheder = 3;
    o.bekraeftelser = 2;
    records::Postvindue v(*db, 1, o);
    v.aabn_tabel();
    const QString kolonne = v.felt(3)->def.kolonne;

    // The floor's writes: the log row, the record and the references to it.
    db::Saetning log(*db,
                     QStringLiteral("INSERT INTO log (tabel, post, felt, af, datering, tekst, foertekst, "
                                    "foerkode) VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8)"));
    db::Saetning post(*db, QStringLiteral("UPDATE Materiale SET %1 = ?1, iok = 0 WHERE autonr = ?2").arg(kolonne));
    db::Saetning henvisninger(*db,
                              QStringLiteral("UPDATE Elementer SET Samlet_tekst = ?1 WHERE tabel = ?2 AND "
                                             "Metode = ?3 AND Hovedfelt = ?4"));
    auto skriv = [](db::Saetning &s, const QVariantList &vaerdier) {
        s.bind_alle(vaerdier);
        while (s.trin()) { }
        s.nulstil();
    };

    bench::Gulv gulv;
    int runde = 0;
    for (auto _ : state) {
        ++runde;
        v.naviger(records::Foerste);
        for (int i = 0; i < v.antal(); ++i) {
            const qint64 nr = v.aktuelt_autonr();
            const QString foer = v.felt(3)->gemt;
            const QString ny = foer + QStringLiteral(" %1").arg(runde);
            v.tekst_aendret(3, ny);
            gulv.korvo([&] {
                if (records::gem_post(v) <= 0)
                    state.SkipWithError("gem_post fejlede");
            });
            // The same values again, so the window sees no change by another.
            const QString tekst = db::henvisningstekst(*db, 1, nr);
            gulv.sqlite([&] {
                db->transaktion([&] {
                    skriv(log, {1, nr, 3, 1, QDateTime::currentDateTime(), tracking::Rettet, foer, QVariant()});
                    skriv(post, {ny, nr});
                    skriv(henvisninger, {tekst, -12, 1, nr});
                });
            });
            v.naviger(records::Naeste);
        }
        gulv.slut_iteration(state);
    }
    state.SetItemsProcessed(state.iterations() * v.antal());
    gulv.rapport(state);
}
BENCHMARK(BM_GemPoster)->Unit(benchmark::kSecond)->Iterations(1)->UseManualTime();

} // namespace

BENCHMARK_MAIN();
