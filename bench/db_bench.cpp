// Record sets over a large archive and making the demo archive itself, each beside the plain-SQLite
// way of the same work (see Gulv.h).
//   KORVO_BENCH_DB=FIL         use an existing demo archive (korvo-admin demo FIL --materiale N)
//   KORVO_BENCH_MATERIALE=N    otherwise make one of N material records (standard 500,000)
#include "Gulv.h"
#include "db/Database.h"
#include "db/Recordset.h"
#include "demo/DemoArkiv.h"
#include "records/Tabeldefinition.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <sqlite3.h>

#include <benchmark/benchmark.h>

#include <vector>

using namespace korvo;

namespace {

int antal_materiale()
{
    return bench::tal_fra_miljoe("KORVO_BENCH_MATERIALE", 500000);
}

// The archive for the record-set benchmarks, made once per run unless one is given.
const QString &stort_arkiv()
{
    static QTemporaryDir mappe;
    static const QString sti = [] {
        const QString givet = qEnvironmentVariable("KORVO_BENCH_DB");
        if (!givet.isEmpty())
            return givet;
        const QString s = mappe.filePath(QStringLiteral("stort.korvo"));
        demo::lav_demo_database(s, {antal_materiale(), 1923});
        return s;
    }();
    return sti;
}

// What the material window opens: its select and its order.
QString materialevindue()
{
    return records::basisselect(1) + records::standardorden(1);
}

// Steps the statement through once and reads every column of every row, as a bare reader does.
qint64 laes_alle_raekker(sqlite3_stmt *s)
{
    qint64 sum = 0;
    const int n = sqlite3_column_count(s);
    while (sqlite3_step(s) == SQLITE_ROW) {
        for (int i = 0; i < n; ++i) {
            switch (sqlite3_column_type(s, i)) {
            case SQLITE_INTEGER: sum += sqlite3_column_int64(s, i); break;
            case SQLITE_FLOAT: sum += qint64(sqlite3_column_double(s, i)); break;
            case SQLITE_NULL: break;
            default: sqlite3_column_text(s, i); sum += sqlite3_column_bytes(s, i);
            }
        }
    }
    sqlite3_reset(s);
    return sum;
}

// Every column of the current row, as a window that shows the record reads them.
qint64 laes_aktuel(const db::Recordset &rs)
{
    qint64 sum = 0;
    for (int i = 0; i < rs.antal_kolonner(); ++i) {
        const QVariant v = rs.vaerdi(i);
        sum += v.typeId() == QMetaType::QString ? v.toString().size() : v.toLongLong();
    }
    return sum;
}

void BM_DemoArkiv(benchmark::State &state)
{
    // Floor: plain SQLite writing the same database again (VACUUM INTO a new file).
    QTemporaryDir mappe;
    bench::Gulv gulv;
    int i = 0;
    for (auto _ : state) {
        const QString sti = mappe.filePath(QStringLiteral("demo%1.korvo").arg(i));
        const QString kopi = mappe.filePath(QStringLiteral("kopi%1.korvo").arg(i++));
        gulv.korvo([&] { demo::lav_demo_database(sti, {antal_materiale(), 1923}); });
        {
            auto db = db::Database::aabn(sti);
            gulv.sqlite([&] { db->udfoer(QStringLiteral("VACUUM INTO ?1"), {kopi}); });
        }
        gulv.slut_iteration(state);
        QFile::remove(sti);
        QFile::remove(kopi);
    }
    state.SetItemsProcessed(state.iterations() * antal_materiale());
    gulv.rapport(state);
}
BENCHMARK(BM_DemoArkiv)->Unit(benchmark::kSecond)->Iterations(1)->UseManualTime();

void BM_DynasetAabn(benchmark::State &state)
{
    // Floor: the bare ordered key query.
    auto db = db::Database::aabn(stort_arkiv());
    db::Saetning noegler(*db, QStringLiteral("SELECT autonr FROM Materiale ORDER BY Loebenummer, autonr"));
    bench::Gulv gulv;
    for (auto _ : state) {
        gulv.sqlite([&] {
            std::vector<qint64> v;
            while (noegler.trin())
                v.push_back(noegler.heltal(0));
            noegler.nulstil();
            benchmark::DoNotOptimize(v.size());
        });
        gulv.korvo([&] {
            db::Recordset rs(*db, materialevindue(), db::RecordsetArt::Dynaset);
            benchmark::DoNotOptimize(rs.antal());
        });
        gulv.slut_iteration(state);
    }
    gulv.rapport(state);
}
BENCHMARK(BM_DynasetAabn)->Unit(benchmark::kMillisecond)->UseManualTime();

// Steps a dynaset through every record and reads each, beside reading all rows of the same query
// in order in one pass. As in a window, each row is read fresh in a read transaction of its own.
void gennemloeb(benchmark::State &state, const QString &sql, const QVariantList &parametre)
{
    auto db = db::Database::aabn(stort_arkiv());
    db::Recordset rs(*db, sql, db::RecordsetArt::Dynaset, parametre);
    db::Saetning alle(*db, sql);
    alle.bind_alle(parametre);
    laes_alle_raekker(alle.handle()); // the pages in the cache for both
    bench::Gulv gulv;
    for (auto _ : state) {
        gulv.sqlite([&] { benchmark::DoNotOptimize(laes_alle_raekker(alle.handle())); });
        // Argument 1: every read in one read transaction, which shows Korvo's own cost apart from
        // SQLite's locking and journal checks at the start of each separate read.
        if (state.range(0) == 1)
            db->udfoer(QStringLiteral("BEGIN"));
        gulv.korvo([&] {
            qint64 sum = 0;
            for (rs.flyt_foerste(); !rs.eof(); rs.flyt_naeste())
                sum += laes_aktuel(rs);
            benchmark::DoNotOptimize(sum);
        });
        if (state.range(0) == 1)
            db->udfoer(QStringLiteral("COMMIT"));
        gulv.slut_iteration(state);
    }
    state.SetItemsProcessed(state.iterations() * rs.antal());
    gulv.rapport(state);
}

void BM_DynasetGennemloeb(benchmark::State &state)
{
    gennemloeb(state, materialevindue(), {});
}
BENCHMARK(BM_DynasetGennemloeb)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseManualTime();

void BM_DynasetForespoergselGennemloeb(benchmark::State &state)
{
    // A filtered query: rows are read back through the query, not the bare table.
    gennemloeb(state,
               QStringLiteral("SELECT m.* FROM Materiale m JOIN Journaler j ON j.autonr = m.Journal "
                              "WHERE j.Journalaar >= ?1 ORDER BY m.Navn"),
               {2000});
}
BENCHMARK(BM_DynasetForespoergselGennemloeb)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseManualTime();

} // namespace

BENCHMARK_MAIN();
