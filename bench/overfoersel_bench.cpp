// Taking the 500,000-material demo archive out to CSV and bringing it in again, beside plain
// SQLite reading every row of every table (the floor an export cannot go below).
#include "db/Database.h"
#include "db/Overfoersel.h"
#include "demo/DemoArkiv.h"

#include <QDir>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <sqlite3.h>

using namespace korvo;

namespace {

// One temporary directory for the whole run, holding the archive, every export and every imported
// copy. Being a function-local static, it is made on first use and removed only when the program
// exits.
QTemporaryDir &mappe()
{
    static QTemporaryDir m;
    return m;
}

int materialer()
{
    const QByteArray n = qgetenv("KORVO_BENCH_MATERIALE");
    // Unset or empty gives 500,000; a value that toInt cannot read gives 0 materials.
    return n.isEmpty() ? 500000 : n.toInt();
}

const QString &arkiv()
{
    // Built on the first call only, so all three benchmarks share one archive and only the first
    // pays for making it.
    static const QString sti = [] {
        const QString s = mappe().filePath(QStringLiteral("stort.korvo"));
        demo::lav_demo_database(s, {materialer(), 1923});
        return s;
    }();
    return sti;
}

// Sums the rows written across the table reports, which is the item count of one export or import.
qint64 raekker(const QList<db::Tabelrapport> &r)
{
    qint64 n = 0;
    for (const db::Tabelrapport &t : r)
        n += t.skrevet;
    return n;
}

void BM_RaaLaesning(benchmark::State &state)
{
    auto db = db::Database::aabn_til_laesning(arkiv());
    QStringList tabeller;
    // The table names are read once, before the timed loop.
    db::Saetning t(*db, QStringLiteral("SELECT name FROM sqlite_master WHERE type='table'"));
    while (t.trin())
        tabeller << t.vaerdi(0).toString();
    qint64 n = 0;
    for (auto _ : state) {
        for (const QString &navn : tabeller) {
            db::Saetning s(*db, QStringLiteral("SELECT * FROM \"%1\"").arg(navn));
            while (s.trin()) {
                for (int i = 0; i < s.antal_kolonner(); ++i)
                    benchmark::DoNotOptimize(sqlite3_column_text(s.handle(), i));
                ++n;
            }
        }
    }
    state.SetItemsProcessed(n);
}
BENCHMARK(BM_RaaLaesning)->Unit(benchmark::kSecond)->Iterations(1);

void BM_Eksport(benchmark::State &state)
{
    int i = 0;
    qint64 n = 0;
    // Each iteration gets its own target directory (ud0, ud1, ...), so no export writes over an
    // earlier one.
    for (auto _ : state)
        n += raekker(db::eksporter(arkiv(), mappe().filePath(QStringLiteral("ud%1").arg(i++)), db::Eksportformat::Csv));
    state.SetItemsProcessed(n);
}
BENCHMARK(BM_Eksport)->Unit(benchmark::kSecond)->Iterations(1);

void BM_Import(benchmark::State &state)
{
    const QString kilde = mappe().filePath(QStringLiteral("kilde"));
    // The CSV source is exported once, outside the timed loop, and is reused whenever a directory
    // named kilde already exists.
    if (!QDir(kilde).exists())
        db::eksporter(arkiv(), kilde, db::Eksportformat::Csv);
    int i = 0;
    qint64 n = 0;
    for (auto _ : state)
        n += raekker(db::importer(kilde, mappe().filePath(QStringLiteral("ind%1.korvo").arg(i++))).tabeller);
    state.SetItemsProcessed(n);
}
BENCHMARK(BM_Import)->Unit(benchmark::kSecond)->Iterations(1);

} // namespace

BENCHMARK_MAIN();
