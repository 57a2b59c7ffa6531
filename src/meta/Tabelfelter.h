// The fields of one table or element kind with its field ranges, events field and window
// design size: what a record window, the search window or a report walks for that table.
#pragma once

#include "meta/Felt.h"

#include <array>
#include <vector>

namespace korvo::meta {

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
    int art = 0; // element kind of its events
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
    explicit Tabelfelter(int tabelnummer = 0)
        : m_tabelnummer(tabelnummer)
    {
    }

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
    std::array<Feltomraade, 5> m_omraader {};
    Begivenhedsfelt m_begivenheder;
    Designstoerrelse m_design;
};

} // namespace korvo::meta
