// Saving edited records with their log rows, one transaction each, as users do.
#include "db/Database.h"
#include "demo/DemoArkiv.h"
#include "meta/Feltkatalog.h"
#include "records/Gemning.h"
#include "records/Postvindue.h"

#include <QTemporaryDir>

#include <benchmark/benchmark.h>

using namespace korvo;

namespace {

void BM_GemPoster(benchmark::State &state)
{
    QTemporaryDir mappe;
    const QString sti = mappe.filePath(QStringLiteral("gem.korvo"));
    demo::lav_demo_database(sti, {int(state.range(0)), 1923});
    auto db = db::Database::aabn(sti);
    records::Omgivelser o;
    o.bruger = 1;
    o.rettigheder = 3;
    o.bekraeftelser = 2;
    records::Postvindue v(*db, 1, o);
    v.aabn_tabel();
    int runde = 0;
    for (auto _ : state) {
        ++runde;
        v.naviger(records::Foerste);
        for (int i = 0; i < v.antal(); ++i) {
            v.tekst_aendret(3, v.felt(3)->gemt + QStringLiteral(" %1").arg(runde));
            if (records::gem_post(v) <= 0)
                state.SkipWithError("gem_post fejlede");
            v.naviger(records::Naeste);
        }
    }
    state.SetItemsProcessed(state.iterations() * v.antal());
    state.counters["lograekker"] = db->vaerdi(QStringLiteral("SELECT count(*) FROM log")).toDouble();
}
BENCHMARK(BM_GemPoster)->Arg(10000)->Unit(benchmark::kSecond)->Iterations(1);

} // namespace

BENCHMARK_MAIN();
