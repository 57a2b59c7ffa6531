// The dating language at volume: reading and writing 1,000,000 dating texts, as a re-index or
// an import of old registers does.
#include "dating/DatoFormat.h"
#include "dating/DatoTal.h"
#include "dating/DatoTekst.h"

#include <QString>

#include <benchmark/benchmark.h>

#include <random>
#include <vector>

using namespace korvo::dating;

namespace {

// Each benchmark over the shared data handles this many values per iteration, and the
// items-processed counts are scaled by it.
constexpr int antal = 1'000'000;

// One period in the form periodetekst takes it: two date numbers, each with its own uncertainty
// flag.
struct Vaerdier
{
    double dato1, dato2;
    bool usik1, usik2;
};

// A fixed mix of the forms archivists use: years, days, ranges of years, months and days,
// uncertain and unknown sides, open ends, times and years before the common era.
const std::vector<Vaerdier> &vaerdier()
{
    // Built once, on the first call, and then shared by every benchmark. Each benchmark calls this
    // before its timed loop, so making the data is never timed. The fixed seed gives the same
    // values in every run on one standard library.
    static const std::vector<Vaerdier> v = [] {
        std::mt19937 tilfaeldig(1923);
        auto tal = [&](int fra, int til) { return std::uniform_int_distribution<int>(fra, til)(tilfaeldig); };
        std::vector<Vaerdier> ud;
        ud.reserve(antal);
        for (int i = 0; i < antal; ++i) {
            // One year in 20 falls before the common era (−1 … −3000) and the rest fall in 1500 …
            // 2024. The day is then drawn within that month's real length.
            const int aar = tal(0, 19) == 0 ? -tal(1, 3000) : tal(1500, 2024);
            const int m = tal(1, 12);
            const int d = tal(1, dage_i_maaned(m, aar));
            // One side in five is marked uncertain.
            const bool u = tal(0, 4) == 0;
            // i % 10 cycles through ten forms, so each form makes up a tenth of the data; for
            // example, i = 37 gives form 7, a day with a time on each side.
            switch (i % 10) {
            case 0: ud.push_back({dato_tal(aar), dato_tal(aar), u, u}); break;
            case 1: ud.push_back({dato_tal(aar, m, d), dato_tal(aar, m, d), u, u}); break;
            case 2: ud.push_back({dato_tal(aar), dato_tal(aar + tal(1, 80)), u, false}); break;
            case 3: ud.push_back({dato_tal(aar, 1), dato_tal(aar, tal(2, 12)), u, u}); break;
            case 4: ud.push_back({dato_tal(aar, m, 1), dato_tal(aar, m, d), u, u}); break;
            case 5: ud.push_back({dato_tal(aar), uafsluttet, false, true}); break;
            case 6: ud.push_back({ingen_dato, dato_tal(aar, m), true, u}); break;
            case 7:
                ud.push_back(
                    {dato_tal(aar, m, d, tal(0, 11), tal(0, 59)), dato_tal(aar, m, d, tal(12, 23)), false, false});
                break;
            case 8: ud.push_back({dato_tal(aar, m), dato_tal(aar + 1, m, d), u, u}); break;
            default: ud.push_back({dato_tal(aar, m, d, tal(0, 23), tal(0, 59), tal(0, 59)), 0, u, true}); break;
            }
            // Puts the two sides in order so the start is never after the end, except where the
            // end is ingen_dato.
            if (ud.back().dato2 != ingen_dato && ud.back().dato1 > ud.back().dato2)
                std::swap(ud.back().dato1, ud.back().dato2);
        }
        return ud;
    }();
    return v;
}

// The texts of the same values are written once up front, so the parsing benchmarks read exactly
// what periodetekst produces.
const std::vector<QString> &tekster()
{
    static const std::vector<QString> t = [] {
        std::vector<QString> ud;
        ud.reserve(antal);
        for (const Vaerdier &v : vaerdier())
            ud.push_back(periodetekst(v.dato1, v.usik1, v.dato2, v.usik2));
        return ud;
    }();
    return t;
}

void BM_FortolkDatotekst(benchmark::State &state)
{
    const auto &t = tekster();
    for (auto _ : state) {
        for (const QString &tekst : t)
            benchmark::DoNotOptimize(fortolk_datotekst(tekst));
    }
    // Items are dating texts: iterations × 1,000,000, so the reported rate is texts per second.
    state.SetItemsProcessed(state.iterations() * qint64(t.size()));
}
BENCHMARK(BM_FortolkDatotekst)->Unit(benchmark::kMillisecond);

void BM_Periodetekst(benchmark::State &state)
{
    const auto &v = vaerdier();
    for (auto _ : state) {
        for (const Vaerdier &x : v)
            benchmark::DoNotOptimize(periodetekst(x.dato1, x.usik1, x.dato2, x.usik2));
    }
    state.SetItemsProcessed(state.iterations() * qint64(v.size()));
}
BENCHMARK(BM_Periodetekst)->Unit(benchmark::kMillisecond);

void BM_Punkttekst(benchmark::State &state)
{
    const auto &v = vaerdier();
    for (auto _ : state) {
        for (const Vaerdier &x : v)
            benchmark::DoNotOptimize(punkttekst(x.dato1, x.usik1));
    }
    state.SetItemsProcessed(state.iterations() * qint64(v.size()));
}
BENCHMARK(BM_Punkttekst)->Unit(benchmark::kMillisecond);

// Parse, then write the canonical text: what interpreting a field does before the lookup.
void BM_FortolkOgSkriv(benchmark::State &state)
{
    const auto &t = tekster();
    for (auto _ : state) {
        for (const QString &tekst : t) {
            // The parse result is fed straight into writing, so each text is timed through both
            // halves together.
            const Fortolkning f = fortolk_datotekst(tekst);
            benchmark::DoNotOptimize(periodetekst(f.dato1, f.usik1, f.dato2, f.usik2));
        }
    }
    state.SetItemsProcessed(state.iterations() * qint64(t.size()));
}
BENCHMARK(BM_FortolkOgSkriv)->Unit(benchmark::kMillisecond);

void BM_DatoTal(benchmark::State &state)
{
    int i = 0;
    for (auto _ : state) {
        // The arguments come from the loop count so each call differs. The day stays in 1 … 28,
        // which is valid in every month; for example, i = 30 gives 1530-07-03 06:30:30.
        benchmark::DoNotOptimize(dato_tal(1500 + i % 500, 1 + i % 12, 1 + i % 28, i % 24, i % 60, i % 60));
        ++i;
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_DatoTal);

} // namespace

BENCHMARK_MAIN();
