#include "dating/DatoTal.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdlib>

namespace korvo::dating {

namespace {

constexpr std::int64_t ti_mia = 10'000'000'000; // 10^10: the fraction has ten digits

} // namespace

double dato_tal(int aar, int maaned, int dag, int time, int minut, int sekund)
{
    const std::int64_t broek = std::int64_t(maaned) * 100'000'000 + std::int64_t(dag) * 1'000'000
        + std::int64_t(time) * 10'000 + std::int64_t(minut) * 100 + sekund;
    const std::int64_t n = std::int64_t(aar) * ti_mia + broek;

    // Canonical decimal text "[-]<int>.<10 digits>", read back by from_chars, which rounds
    // correctly; arithmetic like aar + maaned / 100.0 + … would round several times.
    char tekst[40];
    char *p = tekst;
    const std::uint64_t absolut = n < 0 ? std::uint64_t(-n) : std::uint64_t(n);
    if (n < 0)
        *p++ = '-';
    p = std::to_chars(p, tekst + sizeof tekst, absolut / ti_mia).ptr;
    *p++ = '.';
    std::uint64_t rest = absolut % ti_mia;
    for (int i = 9; i >= 0; --i) {
        p[i] = char('0' + rest % 10);
        rest /= 10;
    }
    p += 10;
    double vaerdi = 0;
    std::from_chars(tekst, p, vaerdi);
    return vaerdi;
}

DatoDele del_dato_tal(double dato)
{
    DatoDele d;
    // Far beyond any year (or not a number): nothing to decode, and no overflow on the way.
    if (!std::isfinite(dato) || std::fabs(dato) >= 1e9)
        return d;
    double aar = std::floor(dato);
    std::int64_t broek = std::llround((dato - aar) * double(ti_mia));
    if (broek >= ti_mia) { // noise just below the next whole year
        aar += 1;
        broek = 0;
    }
    d.aar = int(aar);
    d.maaned = int(broek / 100'000'000);
    d.dag = int(broek / 1'000'000 % 100);
    d.time = int(broek / 10'000 % 100);
    d.minut = int(broek / 100 % 100);
    d.sekund = int(broek % 100);
    // Trailing zeros dropped, then made even: 2 digits month, 4 day, 6-10 a time.
    if (broek == 0)
        d.cifre = 0;
    else if (broek % 100'000'000 == 0)
        d.cifre = 2;
    else if (broek % 1'000'000 == 0)
        d.cifre = 4;
    else
        d.cifre = 10;
    return d;
}

bool samme_dato_tal(double a, double b)
{
    return std::fabs(a - b) < dato_tolerance;
}

int dage_i_maaned(int maaned, int aar)
{
    switch (maaned) {
    case 2: {
        const int n = aar < 0 ? -aar - 1 : aar;
        const bool skud = (n % 4 == 0 && n % 100 != 0) || n % 400 == 0;
        return skud ? 29 : 28;
    }
    case 4:
    case 6:
    case 9:
    case 11: return 30;
    default: return 31;
    }
}

double dato_tal_for(const QDateTime &tidspunkt)
{
    const QDate d = tidspunkt.date();
    const QTime t = tidspunkt.time();
    return dato_tal(d.year(), d.month(), d.day(), t.hour(), t.minute(), t.second());
}

double dato_tal_nu()
{
    return dato_tal_for(QDateTime::currentDateTime());
}

} // namespace korvo::dating
