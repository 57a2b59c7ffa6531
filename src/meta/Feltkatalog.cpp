/*
 * Builds the read-only field catalogue once and answers lookups by table number. The constructor
 * makes one Tabelfelter slot for every number from FoersteTabelnummer to SidsteTabelnummer. It
 * then fills the slots named in katalogdata::tabeller() and katalogdata::elementarter() with
 * sorted Felt lists, field ranges and design sizes. tabel() turns a number into a slot index and
 * answers out-of-range numbers with the shared empty m_ingen. tabelnumre() and
 * soegevinduets_begivenhedsfelt() are read-only queries over that same singleton.
 */
#include "meta/Feltkatalog.h"

#include "meta/FeltkatalogData.h"
#include "meta/Tabelnavne.h"

#include <algorithm>

namespace korvo::meta {

namespace {

// Copies a constant row into a Felt, turning each C string from UTF-8 into a QString. The
// three-way Knapper value becomes two flags: Ingen gives neither button, Plus gives only plusknap,
// and PlusMinus gives both.
Felt lav_felt(const katalogdata::Feltraekke &r)
{
    using katalogdata::Knapper;
    Felt f;
    f.nummer = r.nummer;
    f.kolonne = QString::fromUtf8(r.kolonne);
    f.overskrift = QString::fromUtf8(r.overskrift);
    f.kort_overskrift = QString::fromUtf8(r.kort_overskrift);
    f.type = r.type;
    f.kraevet = r.kraevet;
    f.kilde = QString::fromUtf8(r.kilde);
    f.opslagskolonne = QString::fromUtf8(r.opslagskolonne);
    f.gruppe = r.gruppe;
    f.soegekvalifikator = QString::fromUtf8(r.soegekvalifikator);
    f.listeart = r.listeart;
    f.plusknap = r.knapper != Knapper::Ingen;
    f.minusknap = r.knapper == Knapper::PlusMinus;
    return f;
}

// Sorts by field number after conversion, so callers get ascending numbers whatever order the rows
// are typed in. For example, rows typed 3, 1, 2 come out 1, 2, 3. std::sort is not stable, so rows
// that share a number keep no defined order.
std::vector<Felt> lav_felter(std::span<const katalogdata::Feltraekke> raekker)
{
    std::vector<Felt> felter;
    felter.reserve(raekker.size());
    for (const auto &r : raekker)
        felter.push_back(lav_felt(r));
    std::sort(felter.begin(), felter.end(), [](const Felt &a, const Felt &b) { return a.nummer < b.nummer; });
    return felter;
}

} // namespace

// A function-local static is initialised exactly once, on the first call; C++ makes that
// initialisation thread-safe.
const Feltkatalog &Feltkatalog::instans()
{
    static const Feltkatalog katalog;
    return katalog;
}

Feltkatalog::Feltkatalog()
{
    // Every number in the range gets a slot first, so indeks() stays valid for numbers that no
    // data row mentions.
    for (int t = FoersteTabelnummer; t <= SidsteTabelnummer; ++t)
        m_tabeller.emplace_back(t);

    for (const auto &r : katalogdata::tabeller()) {
        // at() throws std::out_of_range if a data row's number lies outside the range, instead of
        // writing past the vector.
        Tabelfelter &t = m_tabeller.at(indeks(r.tabel));
        t.m_felter = lav_felter(r.felter);
        t.m_omraader = {r.data, r.form, r.soeg, r.rapport, r.sortering};
        t.m_begivenheder = r.begivenheder;
        t.m_design = r.design;
    }
    for (const auto &r : katalogdata::elementarter()) {
        Tabelfelter &t = m_tabeller.at(indeks(r.art));
        t.m_felter = lav_felter(r.felter);
        // An element kind whose search range is empty searches its data range. For example, kind
        // -1 has only {3, 6} and so searches 3..6, while kind -3 searches {3, 8]. Report and sort
        // ranges stay empty, and m_begivenheder is not set for element kinds.
        const Feltomraade soeg = r.soeg.tom() ? r.omraade : r.soeg;
        t.m_omraader = {r.omraade, r.omraade, soeg, Feltomraade {}, Feltomraade {}};
        t.m_design = r.design;
    }
}

std::size_t Feltkatalog::indeks(int t)
{
    // The lowest number, FoersteTabelnummer, maps to index 0 and each next number to the next
    // index; callers must check the range first.
    return static_cast<std::size_t>(t - FoersteTabelnummer);
}

const Tabelfelter &Feltkatalog::tabel(int t) const
{
    // Numbers outside the range get the empty m_ingen rather than an error, so callers can test
    // tom() instead of handling a failure.
    if (t < FoersteTabelnummer || t > SidsteTabelnummer)
        return m_ingen;
    return m_tabeller[indeks(t)];
}

std::vector<int> Feltkatalog::tabelnumre() const
{
    std::vector<int> numre;
    // The two loops give main tables 0 upward, then element kinds from -1 downward, which is not
    // numeric order.
    for (int t = 0; t <= SidsteTabelnummer; ++t) {
        if (!tabel(t).tom())
            numre.push_back(t);
    }
    for (int t = -1; t >= FoersteTabelnummer; --t) {
        if (!tabel(t).tom())
            numre.push_back(t);
    }
    return numre;
}

const Feltkatalog &feltvariable()
{
    return Feltkatalog::instans();
}

int soegevinduets_begivenhedsfelt(int t)
{
    // Only tables 0, 1, 2, 4 and 5 read their events field from the catalogue. Every other number
    // returns 0 without a lookup, even templates that have an events field.
    switch (t) {
    case 0:
    case 1:
    case 2:
    case 4:
    case 5: return Feltkatalog::instans().tabel(t).begivenhedsfelt().felt;
    default: return 0;
    }
}

} // namespace korvo::meta
