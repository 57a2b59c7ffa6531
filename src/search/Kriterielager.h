// The stores of the search conditions: per table and field the condition built from its boxes
// (SearchCriteria), per record table, element kind and field the conditions of the event search
// (EventCriteria), and the conditions that field headers show as tooltips. Also how one
// translated box is composed into them.
#pragma once

#include "search/Betingelse.h"
#include "search/Kriterieboks.h"
#include "search/Kriterietolkning.h"

#include <array>
#include <map>
#include <tuple>
#include <utility>
#include <vector>

namespace korvo::search {

struct Feltkriterium
{
    bool aktiv = false; // takes part in the filter (the lamp of the field header)
    Betingelse betingelse; // built from the field's boxes
    Betingelse linkforespoergsel; // fields searched through a scratch table: what filled it
};

class Kriterielager
{
public:
    const Feltkriterium &felt(int tabel, int felt) const;
    Feltkriterium &felt(int tabel, int felt);
    // Empties the condition and the link query; the active flag stays.
    void toem(int tabel, int felt);
    // Switches a field on with an empty condition and link query and empties its header's
    // tooltip, as a new search of the field starts.
    void begynd(int tabel, int felt);
    // Every field off; the conditions are kept so a lamp can switch them on again.
    void sluk_alle();
    // The fields that hold something, in ascending order.
    std::vector<std::pair<int, int>> felter() const;

    // Event search: cell 1 as built from the boxes, cell 0 as last handed to the event search.
    const Betingelse &begivenhedskriterium(int tabel, int art, int felt, int celle) const;
    Betingelse &begivenhedskriterium(int tabel, int art, int felt, int celle);
    void toem_begivenhedskriterium(int tabel, int art, int felt);
    // The (kind, field) pairs of a record table whose cell 1 holds a condition, in order.
    std::vector<std::pair<int, int>> begivenhedsfelter(int tabel) const;

    const Betingelse &overskriftstip(int tabel, int felt) const;
    Betingelse &overskriftstip(int tabel, int felt);

private:
    std::map<std::pair<int, int>, Feltkriterium> m_felter;
    std::map<std::tuple<int, int, int>, std::array<Betingelse, 2>> m_begivenheder;
    std::map<std::pair<int, int>, Betingelse> m_tips;
};

// The field the search window was opened for.
struct Soegefelt
{
    int tabel = 0;
    int felt = 0;

    friend bool operator==(const Soegefelt &, const Soegefelt &) = default;
};

enum class Soegeart { Almindelig, Begivenheder };

// Composes the condition of one box into the stores and updates the tooltip, as the window does
// for each box in box order. Each box's condition is one part, joined with a field's other
// parts by "and": in parentheses in the SQL, so its own "or" stays inside it.
void saml_kriterium(Kriterielager &lager, const Soegefelt &aabnet, Soegeart art, const Kriterieboks &boks,
                    const Betingelse &betingelse);

// Translates a box's checked text and composes it. An invalid text composes nothing.
Tolkning parsning(Kriterielager &lager, const Soegefelt &aabnet, Soegeart art, const Kriterieboks &boks,
                  const QString &tekst, const Kriterielister &lister);

} // namespace korvo::search
