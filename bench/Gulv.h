// The floor beside each benchmark: the plain-SQLite way of doing the same work on the same file,
// timed in the same run. Machines here are noisy, so only the ratio ("forhold", Korvo's time over
// the floor's) compares between runs; "sqlite_ms" is the floor's time per iteration.
#pragma once

#include <QString>
#include <QtGlobal>

#include <benchmark/benchmark.h>

#include <chrono>

namespace korvo::bench {

// A whole number from the environment, or the standard when it is unset or not a number.
inline int tal_fra_miljoe(const char *navn, int standard)
{
    bool ok = false;
    const int n = qEnvironmentVariableIntValue(navn, &ok);
    return ok && n > 0 ? n : standard;
}

class Gulv
{
public:
    // Korvo's way: the benchmark's own (manual) time, summed until slut_iteration.
    template<class F> void korvo(F &&f) { m_denne += sekunder(f); }

    // The plain-SQLite way of the same work.
    template<class F> void sqlite(F &&f) { m_sqlite += sekunder(f); }

    // Ends one iteration of the benchmark loop: its time is Korvo's.
    void slut_iteration(benchmark::State &state)
    {
        state.SetIterationTime(m_denne);
        m_korvo += m_denne;
        m_denne = 0;
    }

    void rapport(benchmark::State &state) const
    {
        const double n = double(state.iterations());
        if (n <= 0 || m_sqlite <= 0)
            return;
        state.counters["sqlite_ms"] = 1000.0 * m_sqlite / n;
        state.counters["forhold"] = m_korvo / m_sqlite;
    }

private:
    template<class F> static double sekunder(F &f)
    {
        const auto start = std::chrono::steady_clock::now();
        f();
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }

    double m_denne = 0;
    double m_korvo = 0;
    double m_sqlite = 0;
};

} // namespace korvo::bench
