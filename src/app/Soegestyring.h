// What the window bar asks of the search: whether a table's criteria are switched on, switching
// them off or on, and running the filters. The search module provides it; until then the main
// window has none and the lamps stay dark.
#pragma once

namespace korvo::app {

class Soegestyring
{
public:
    virtual ~Soegestyring() = default;
    // A search criterion of the table takes part in the filter (its lamp is lit).
    virtual bool aktiv(int tabel) const = 0;
    // Switches off every criterion of the table.
    virtual void slaa_fra(int tabel) = 0;
    // Switches on the criteria of the fields whose header holds a criterion text.
    virtual void slaa_til(int tabel) = 0;
    // The single-table filter (actors, books, all files) and the full filter.
    virtual void filter(int tabel) = 0;
    virtual void fuldt_filter() = 0;
    // The table's window is choosing a record for another window (its panel offers "OK").
    virtual bool vaelger_post(int /*tabel*/) const { return false; }
};

// Actors, books and all files, and a window choosing a record, filter by themselves; the
// others take part in the full filter.
bool filtreres_alene(const Soegestyring &s, int tabel);
// Runs the filter a change of table's criteria calls for.
void filtrer_efter_aendring(Soegestyring &s, int tabel);

// A lamp click on window button 0–10: flip the table's criteria, then run its filter.
void lampeklik(Soegestyring &s, int tabel);
// The all-criteria lamp: lit when any table 0–7 has a criterion switched on.
bool alle_kriterier_aktive(const Soegestyring &s);
// A click on it: all criteria of tables 0–7 off when it is lit, else on; then the full filter.
void alle_kriterier_klik(Soegestyring &s);

} // namespace korvo::app
