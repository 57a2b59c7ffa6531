// The Danish like() against SQLite's own LIKE: the same query over the same names of the same
// file in the same run. Machines here are noisy, so the ratio ("forhold") is what compares.
#include "db/Database.h"
#include "demo/DemoArkiv.h"

#include <QTemporaryDir>

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <array>
#include <chrono>
#include <string>

using namespace korvo;

namespace {

const QString &arkiv()
{
    static QTemporaryDir mappe;
    static const QString sti = [] {
        const QString s = mappe.filePath(QStringLiteral("like.korvo"));
        demo::lav_demo_database(s, {200000, 1923});
        return s;
    }();
    return sti;
}

// What a search of the name field sends: a word anywhere, a word first, æ/ø/å, a '_', two
// words, and the longest text a criterion box takes.
const std::array<std::string, 6> Moenstre
    = {"%kirke%", "kaffe%", "%mølle%", "%s_by%", "%protokol%sang%", "%" + std::string(1998, 'k') + "%"};

class Optaelling
{
public:
    Optaelling(sqlite3 *db, const char *moenster)
    {
        sqlite3_prepare_v2(db, "SELECT count(*) FROM Materiale WHERE Navn LIKE ?1 ESCAPE '\\'", -1, &m_stmt, nullptr);
        sqlite3_bind_text(m_stmt, 1, moenster, -1, SQLITE_STATIC);
    }
    ~Optaelling() { sqlite3_finalize(m_stmt); }
    Optaelling(const Optaelling &) = delete;
    Optaelling &operator=(const Optaelling &) = delete;

    // Seconds for one run of the statement; the count in antal.
    double koer(sqlite3_int64 &antal)
    {
        const auto start = std::chrono::steady_clock::now();
        if (sqlite3_step(m_stmt) == SQLITE_ROW)
            antal = sqlite3_column_int64(m_stmt, 0);
        sqlite3_reset(m_stmt);
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }

private:
    sqlite3_stmt *m_stmt = nullptr;
};

void BM_LikeNavne(benchmark::State &state)
{
    const char *moenster = Moenstre.at(std::size_t(state.range(0))).c_str();
    auto korvo = db::Database::aabn(arkiv());
    // A plain connection on the same file: SQLite's own LIKE (ASCII case only).
    sqlite3 *ren = nullptr;
    sqlite3_open_v2(arkiv().toUtf8().constData(), &ren, SQLITE_OPEN_READONLY, nullptr);
    double tid_korvo = 0, tid_sqlite = 0;
    sqlite3_int64 antal_korvo = 0, antal_sqlite = 0;
    {
        Optaelling k(korvo->handle(), moenster);
        Optaelling s(ren, moenster);
        k.koer(antal_korvo); // both files' pages in the cache before timing
        s.koer(antal_sqlite);
        for (auto _ : state) {
            tid_korvo += k.koer(antal_korvo);
            tid_sqlite += s.koer(antal_sqlite);
        }
    }
    sqlite3_close(ren);
    const auto n = double(state.iterations());
    state.SetLabel(std::string(moenster).substr(0, 20));
    state.counters["korvo_ms"] = tid_korvo / n * 1000;
    state.counters["sqlite_ms"] = tid_sqlite / n * 1000;
    state.counters["forhold"] = tid_sqlite > 0 ? tid_korvo / tid_sqlite : 0;
    state.counters["fund_korvo"] = double(antal_korvo);
    state.counters["fund_sqlite"] = double(antal_sqlite);
}
BENCHMARK(BM_LikeNavne)->DenseRange(0, int(Moenstre.size()) - 1)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
