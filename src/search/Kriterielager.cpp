/*
 * Keeps the search window's criteria in maps. There is one criterion per (table, field), one set
 * of event cells per (table, element kind, field), and one heading tip per (table, field); only
 * cell 1 of the event cells is cleared or listed. Const lookups of an absent key return shared
 * empty objects, while non-const lookups create the entry. That is why felter() skips entries that
 * are neither switched on nor hold a condition. saml_kriterium routes a parsed condition into the
 * right entry and keeps the opened field's tip in step.
 */
#include "search/Kriterielager.h"

namespace korvo::search {

namespace {

const Feltkriterium IntetFelt;
const Betingelse IngenBetingelse;

// The collection number is searched by the type letter (pseudo-field 0) and the number.
constexpr Soegefelt Samlingsnummer {2, 2};
// A file reference's path field gathers the criteria of all the boxes of its window.
constexpr Soegefelt Filsti {3, 3};

} // namespace

const Feltkriterium &Kriterielager::felt(int tabel, int felt) const
{
    const auto it = m_felter.find({tabel, felt});
    return it == m_felter.end() ? IntetFelt : it->second;
}

Feltkriterium &Kriterielager::felt(int tabel, int felt)
{
    return m_felter[{tabel, felt}];
}

// Keeps aktiv, so a switched-on field stays on with no condition; an absent key stays absent.
void Kriterielager::toem(int tabel, int felt)
{
    const auto it = m_felter.find({tabel, felt});
    if (it == m_felter.end())
        return;
    it->second.betingelse = {};
    it->second.linkforespoergsel = {};
}

// Unlike toem, this resets the whole criterion and drops the field's heading tip before switching
// it on.
void Kriterielager::begynd(int tabel, int felt)
{
    Feltkriterium &f = this->felt(tabel, felt);
    f = Feltkriterium {};
    f.aktiv = true;
    m_tips.erase({tabel, felt});
}

void Kriterielager::sluk_alle()
{
    for (auto &[noegle, f] : m_felter)
        f.aktiv = false;
}

std::vector<std::pair<int, int>> Kriterielager::felter() const
{
    std::vector<std::pair<int, int>> ud;
    for (const auto &[noegle, f] : m_felter) {
        if (f.aktiv || !f.betingelse.tom() || !f.linkforespoergsel.tom())
            ud.push_back(noegle);
    }
    return ud;
}

const Betingelse &Kriterielager::begivenhedskriterium(int tabel, int art, int felt, int celle) const
{
    const auto it = m_begivenheder.find({tabel, art, felt});
    // at() throws std::out_of_range for a cell outside the entry.
    return it == m_begivenheder.end() ? IngenBetingelse : it->second.at(std::size_t(celle));
}

Betingelse &Kriterielager::begivenhedskriterium(int tabel, int art, int felt, int celle)
{
    return m_begivenheder[{tabel, art, felt}].at(std::size_t(celle));
}

void Kriterielager::toem_begivenhedskriterium(int tabel, int art, int felt)
{
    const auto it = m_begivenheder.find({tabel, art, felt});
    if (it != m_begivenheder.end())
        it->second[1] = {};
}

std::vector<std::pair<int, int>> Kriterielager::begivenhedsfelter(int tabel) const
{
    std::vector<std::pair<int, int>> ud;
    for (const auto &[noegle, celler] : m_begivenheder) {
        if (std::get<0>(noegle) == tabel && !celler[1].tom())
            ud.emplace_back(std::get<1>(noegle), std::get<2>(noegle));
    }
    return ud;
}

const Betingelse &Kriterielager::overskriftstip(int tabel, int felt) const
{
    const auto it = m_tips.find({tabel, felt});
    return it == m_tips.end() ? IngenBetingelse : it->second;
}

Betingelse &Kriterielager::overskriftstip(int tabel, int felt)
{
    return m_tips[{tabel, felt}];
}

void saml_kriterium(Kriterielager &lager, const Soegefelt &aabnet, Soegeart art, const Kriterieboks &boks,
                    const Betingelse &betingelse)
{
    const Soegefelt egen {boks.tabel, boks.felt};
    Betingelse &tip = lager.overskriftstip(aabnet.tabel, aabnet.felt);

    if (art == Soegeart::Begivenheder) {
        // Boxes on element kinds fill the event criteria; the free-text box its events field.
        Betingelse &maal = boks.tabel < 0 ? lager.begivenhedskriterium(aabnet.tabel, boks.tabel, boks.felt, 1)
                                          : lager.felt(boks.tabel, boks.felt).betingelse;
        maal = og(maal, betingelse);
        tip = og(tip, betingelse);
        return;
    }

    // A box other than the opened field starts from an empty condition, while the opened field's
    // own box adds to what it already holds.
    if (!(egen == aabnet))
        lager.toem(egen.tabel, egen.felt);

    // The type-letter box (pseudo-field 0) replaces the number field's condition instead of being
    // combined with it.
    if (aabnet == Samlingsnummer && egen == Soegefelt {2, 0}) {
        lager.felt(2, 2).betingelse = betingelse;
    } else if (aabnet == Filsti && egen.tabel == Filsti.tabel) {
        Betingelse &sti = lager.felt(3, 3).betingelse;
        sti = og(sti, betingelse);
    } else {
        Betingelse &maal = lager.felt(egen.tabel, egen.felt).betingelse;
        maal = og(maal, betingelse);
    }

    // Element-kind boxes are added to the tip. Table 0 fields 1 and 2, opened from table 0, keep a
    // tip of their own. Otherwise the tip shows the opened field's whole condition.
    if (egen.tabel < 0)
        tip = og(tip, betingelse);
    else if (aabnet.tabel == 0 && egen.tabel == 0 && (egen.felt == 1 || egen.felt == 2))
        lager.overskriftstip(0, egen.felt) = lager.felt(0, egen.felt).betingelse;
    else
        tip = lager.felt(aabnet.tabel, aabnet.felt).betingelse;
}

Tolkning parsning(Kriterielager &lager, const Soegefelt &aabnet, Soegeart art, const Kriterieboks &boks,
                  const QString &tekst, const Kriterielister &lister)
{
    Tolkning t = tolk_kriterium(boks, tekst, lister);
    // An empty box still empties its field when that is not the field the window was opened for.
    if (t.gyldig())
        saml_kriterium(lager, aabnet, art, boks, t.betingelse);
    return t;
}

} // namespace korvo::search
