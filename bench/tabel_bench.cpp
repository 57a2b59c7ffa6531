// The material window's table view on a large archive, beside plain SQLite (see Gulv.h).
//   BM_AabnTabelvisning: the window's record set opened, the table made and its first page shown;
//     the floor runs the same key query and reads the same page by key.
//   BM_Bladring: 100 pages spread over the whole selection, every cell read; the floor reads the
//     same rows by key with one prepared statement. "ms_pr_side" is Korvo's time per page.
// Both report the process's resident memory afterwards ("rss_mb").
//   KORVO_BENCH_DB=FIL         use an existing demo archive (korvo-admin demo FIL --materiale N)
//   KORVO_BENCH_MATERIALE=N    otherwise make one of N material records (standard 500,000)
#include "Gulv.h"
#include "db/Database.h"
#include "demo/DemoArkiv.h"
#include "records/Postvindue.h"
#include "records/Tabeldefinition.h"
#include "records/Tabelmodel.h"

#include <QFile>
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
            s = mappe.filePath(QStringLiteral("tabel.korvo"));
            demo::lav_demo_database(s, {bench::tal_fra_miljoe("KORVO_BENCH_MATERIALE", 500000), 1923});
        }
        return s;
    }();
    return sti;
}

double rss_mb()
{
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray &linje : f.readAll().split('\n'))
        if (linje.startsWith("VmRSS:"))
            return linje.mid(6).trimmed().split(' ').value(0).toDouble() / 1024.0;
    return 0;
}

// Every cell of the rows [fra, til).
qint64 laes_celler(const records::Tabelmodel &m, int fra, int til)
{
    qint64 n = 0;
    for (int r = fra; r < til; ++r)
        for (int k = 0; k < m.columnCount(); ++k)
            n += m.data(m.index(r, k)).toString().size();
    return n;
}

// The floor: the window's key query, then rows by key.
struct Gulvlaeser
{
    explicit Gulvlaeser(db::Database &db)
        : raekke(db, QStringLiteral("SELECT * FROM Materiale WHERE autonr = ?1"))
    {
        db::Saetning k(db,
                       QStringLiteral("SELECT autonr FROM (") + records::basisselect(1) + records::standardorden(1)
                           + QLatin1Char(')'));
        while (k.trin())
            noegler.push_back(k.heltal(0));
    }
    qint64 laes(int fra, int til)
    {
        qint64 n = 0;
        for (int r = fra; r < til && r < int(noegler.size()); ++r) {
            raekke.bind(1, noegler[size_t(r)]);
            if (raekke.trin())
                for (int k = 0; k < raekke.antal_kolonner(); ++k)
                    n += raekke.vaerdi(k).toString().size();
            raekke.nulstil();
        }
        return n;
    }
    db::Saetning raekke;
    std::vector<qint64> noegler;
};

void BM_AabnTabelvisning(benchmark::State &state)
{
    auto db = db::Database::aabn(arkiv());
    bench::Gulv g;
    int antal = 0;
    for (auto _ : state) {
        g.korvo([&] {
            records::Postvindue v(*db, 1, {});
            v.aabn_tabel();
            records::Tabelmodel m(v);
            benchmark::DoNotOptimize(laes_celler(m, 0, records::Tabelmodel::Sidestoerrelse));
            antal = m.rowCount();
        });
        g.sqlite([&] {
            Gulvlaeser l(*db);
            benchmark::DoNotOptimize(l.laes(0, records::Tabelmodel::Sidestoerrelse));
        });
        g.slut_iteration(state);
    }
    state.counters["poster"] = antal;
    state.counters["rss_mb"] = rss_mb();
    g.rapport(state);
}

void BM_Bladring(benchmark::State &state)
{
    auto db = db::Database::aabn(arkiv());
    records::Postvindue v(*db, 1, {});
    v.aabn_tabel();
    records::Tabelmodel m(v);
    Gulvlaeser l(*db);
    const int sider = 100;
    const int skridt = std::max(1, m.rowCount() / sider);
    bench::Gulv g;
    double korvo_s = 0;
    for (auto _ : state) {
        // A new model each round, so every page is read from the database.
        records::Tabelmodel ny(v);
        const auto start = std::chrono::steady_clock::now();
        g.korvo([&] {
            for (int s = 0; s < sider; ++s)
                benchmark::DoNotOptimize(laes_celler(ny, s * skridt, s * skridt + records::Tabelmodel::Sidestoerrelse));
        });
        korvo_s += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        g.sqlite([&] {
            for (int s = 0; s < sider; ++s)
                benchmark::DoNotOptimize(l.laes(s * skridt, s * skridt + records::Tabelmodel::Sidestoerrelse));
        });
        g.slut_iteration(state);
    }
    state.counters["ms_pr_side"] = 1000.0 * korvo_s / double(state.iterations()) / sider;
    state.counters["rss_mb"] = rss_mb();
    g.rapport(state);
}

} // namespace

BENCHMARK(BM_AabnTabelvisning)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_Bladring)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK_MAIN();
