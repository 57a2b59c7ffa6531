// The field catalogue: for every table and element kind, the fields a record window, the table
// view, the search window, the element editor, the save routine and the reports walk, with their
// attributes and the table's field ranges. Built once from constant data, read-only afterwards.
#pragma once

#include "meta/Felttype.h"

#include <QString>

#include <array>
#include <optional>
#include <vector>

namespace korvo::meta {

// One field, addressed by (TableNumber, field number). The field number is the column's position
// in the row as the record window reads it; position 0 is autonr and has no entry.
struct Felt
{
    int nummer = 0;
    QString kolonne;        // several fields of an element kind may name the same column
    QString overskrift;     // empty: the field is never shown
    QString kort_overskrift;
    Felttype type = Felttype::Fritekst;
    bool kraevet = false;   // only counts where kraevet_tjekkes_for(type)
    QString kilde;          // a register table, or one digit naming a fixed list
    QString opslagskolonne; // the column of the kilde table that is shown
    int gruppe = 0;         // lookup group when kilde is "Opslag"; 0 for none
    QString soegekvalifikator;
    int listeart = 0;       // element kind shown by list fields (types -13 and -17)
    bool plusknap = false;
    bool minusknap = false;

    // False for fields without a caption and for hidden fields: they never get a header.
    bool vises() const { return !overskrift.isEmpty() && type != Felttype::Skjult; }
    // True when the save check refuses the record while this field is empty.
    bool skal_udfyldes() const { return kraevet && kraevet_tjekkes_for(type); }
    // The fixed list this field chooses from, when its source is a single digit.
    std::optional<int> fast_liste() const;
};

// A pair (first, last) of field numbers; an unset range is empty.
struct Feltomraade
{
    int foerste = 0;
    int sidste = -1;

    bool tom() const { return sidste < foerste; }
    bool indeholder(int felt) const { return felt >= foerste && felt <= sidste; }
};

enum class Omraadeart { Data, Form, Soeg, Rapport, Sortering };

struct Begivenhedsfelt
{
    int felt = 0; // field number of the event list; 0 for none
    int art = 0;  // element kind of its events
};

// Design size of the window in twips (15 twips = 1 pixel at 96 dpi); 0 where none is given.
struct Designstoerrelse
{
    int bredde = 0;
    int hoejde = 0;
};

class Tabelfelter
{
public:
    explicit Tabelfelter(int tabelnummer = 0) : m_tabelnummer(tabelnummer) {}

    int tabelnummer() const { return m_tabelnummer; }
    bool tom() const { return m_felter.empty(); }
    // The catalogued fields in number order; gaps are numbers without an entry.
    const std::vector<Felt> &felter() const { return m_felter; }
    // nullptr for a number without an entry, always for 0.
    const Felt *felt(int nummer) const;

    Feltomraade omraade(Omraadeart art) const;
    // The entries within a range, in order. Numbers without an entry are skipped, so field 0
    // is never reached; a sort range that starts at 0 says so through sorterer_efter_autonr().
    std::vector<const Felt *> felter_i(Omraadeart art) const;
    // The sort range starts at 0: autonr is offered as the first sort key.
    bool sorterer_efter_autonr() const;

    Begivenhedsfelt begivenhedsfelt() const { return m_begivenheder; }
    Designstoerrelse designstoerrelse() const { return m_design; }

private:
    friend class Feltkatalog;

    int m_tabelnummer;
    std::vector<Felt> m_felter;
    std::array<Feltomraade, 5> m_omraader{};
    Begivenhedsfelt m_begivenheder;
    Designstoerrelse m_design;
};

class Feltkatalog
{
public:
    // The catalogue, built on first use from the constant tables (thread-safe).
    static const Feltkatalog &instans();

    // The fields of table t; empty for numbers without fields (8 to 11, -17 and below, and
    // the search's link numbers).
    const Tabelfelter &tabel(int t) const;
    const Felt *felt(int t, int nummer) const { return tabel(t).felt(nummer); }
    // The table numbers that have fields: main tables ascending, then element kinds -1 down.
    std::vector<int> tabelnumre() const;

private:
    Feltkatalog();
    static std::size_t indeks(int t);

    std::vector<Tabelfelter> m_tabeller; // indexed by t + 28
    Tabelfelter m_ingen;
};

// The events field the search window uses: 4 for table 0, 8 for 1, 7 for 2, 5 for 4, 9 for 5,
// and 0 for every other table (templates included).
int soegevinduets_begivenhedsfelt(int t);

} // namespace korvo::meta
