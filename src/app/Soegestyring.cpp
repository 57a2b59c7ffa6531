/*
 * Chooses the filter that a change of search criteria runs. Tables 4, 5 and 6 and a window
 * choosing a record filter alone; every other table reruns the full filter.
 */
#include "app/Soegestyring.h"

namespace korvo::app {

bool filtreres_alene(const Soegestyring &s, int tabel)
{
    return tabel == 4 || tabel == 5 || tabel == 6 || s.vaelger_post(tabel);
}

void filtrer_efter_aendring(Soegestyring &s, int tabel)
{
    if (filtreres_alene(s, tabel))
        s.filter(tabel);
    else
        s.fuldt_filter();
}

void lampeklik(Soegestyring &s, int tabel)
{
    if (s.aktiv(tabel))
        s.slaa_fra(tabel);
    else
        s.slaa_til(tabel);
    filtrer_efter_aendring(s, tabel);
}

bool alle_kriterier_aktive(const Soegestyring &s)
{
    for (int t = 0; t <= 7; ++t)
        if (s.aktiv(t))
            return true;
    return false;
}

// If any criterion in tables 0–7 is lit, all of them go off; only when none is lit are all
// switched on. The full filter runs either way.
void alle_kriterier_klik(Soegestyring &s)
{
    const bool taendt = alle_kriterier_aktive(s);
    for (int t = 0; t <= 7; ++t) {
        if (taendt)
            s.slaa_fra(t);
        else
            s.slaa_til(t);
    }
    s.fuldt_filter();
}

} // namespace korvo::app
