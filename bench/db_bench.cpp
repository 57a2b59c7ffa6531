// Record sets over a large archive and making the demo archive itself.
#include "db/Database.h"
#include "db/Recordset.h"
#include "demo/DemoArkiv.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

using namespace korvo;

namespace {

// One 500,000-material archive for the record-set benchmarks, made once per run.
const QString &stort_arkiv()
{
    static QTemporaryDir mappe;
    static const QString sti = [] {
        const QString s = mappe.filePath(QStringLiteral("stort.korvo"));
        demo::lav_demo_database(s, {500000, 1923});
        return s;
    }();
    return sti;
}

void BM_DemoArkiv(benchmark::State &state)
{
    QTemporaryDir mappe;
    int i = 0;
    for (auto _ : state) {
        const QString sti = mappe.filePath(QStringLiteral("demo%1.korvo").arg(i++));
        demo::lav_demo_database(sti, {int(state.range(0)), 1923});
        state.PauseTiming();
        QFile::remove(sti);
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_DemoArkiv)->Arg(500000)->Unit(benchmark::kSecond)->Iterations(1);

void BM_DynasetAabn(benchmark::State &state)
{
    auto db = db::Database::aabn(stort_arkiv());
    for (auto _ : state) {
        db::Recordset rs(*db, QStringLiteral("SELECT * FROM Materiale ORDER BY Journal, Loebenummer"),
                         db::RecordsetArt::Dynaset);
        benchmark::DoNotOptimize(rs.antal());
    }
}
BENCHMARK(BM_DynasetAabn)->Unit(benchmark::kMillisecond);

void BM_DynasetGennemloeb(benchmark::State &state)
{
    auto db = db::Database::aabn(stort_arkiv());
    db::Recordset rs(*db, QStringLiteral("SELECT * FROM Materiale ORDER BY Journal, Loebenummer"),
                     db::RecordsetArt::Dynaset);
    for (auto _ : state) {
        qint64 sum = 0;
        for (rs.flyt_foerste(); !rs.eof(); rs.flyt_naeste())
            sum += rs.vaerdi(2).toLongLong();
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * rs.antal());
}
BENCHMARK(BM_DynasetGennemloeb)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_DynasetForespoergselGennemloeb(benchmark::State &state)
{
    // A filtered query: rows are read back through the query, not the bare table.
    auto db = db::Database::aabn(stort_arkiv());
    db::Recordset rs(*db,
                     QStringLiteral("SELECT m.* FROM Materiale m JOIN Journaler j ON j.autonr = m.Journal "
                                    "WHERE j.Journalaar >= ?1 ORDER BY m.Navn"),
                     db::RecordsetArt::Dynaset, {2000});
    for (auto _ : state) {
        qint64 n = 0;
        for (rs.flyt_foerste(); !rs.eof(); rs.flyt_naeste())
            n += rs.tekst(3).size();
        benchmark::DoNotOptimize(n);
    }
    state.SetItemsProcessed(state.iterations() * rs.antal());
}
BENCHMARK(BM_DynasetForespoergselGennemloeb)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace

BENCHMARK_MAIN();
