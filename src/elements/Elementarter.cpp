#include "elements/Elementarter.h"

#include "meta/Tabelnavne.h"

#include <array>

namespace korvo::elements {

namespace {

constexpr std::array<Elementart, 16> Arter {{
    {Tilknytning, "Tilknytninger", Ophaeng::PaaHovedpost},
    {Begivenhed, "Begivenheder", Ophaeng::PaaHovedpost},
    {Datering, "Elementer", Ophaeng::PaaBegivenhed},
    {Stedsangivelse, "Elementer", Ophaeng::PaaBegivenhed},
    {Kategori, "Elementer", Ophaeng::PaaBegivenhed},
    {Deltager, "Elementer", Ophaeng::PaaBegivenhed},
    {Medarbejder, "Elementer", Ophaeng::PaaBegivenhed},
    {Maal, "Elementer", Ophaeng::PaaBegivenhed},
    {Tekst, "Elementer", Ophaeng::PaaBegivenhed},
    {Boghenvisning, "Elementer", Ophaeng::PaaBegivenhed},
    {Webhenvisning, "Elementer", Ophaeng::PaaBegivenhed},
    {Posthenvisning, "Elementer", Ophaeng::PaaBegivenhed},
    {Nummerhenvisning, "Elementer", Ophaeng::PaaBegivenhed},
    {Filhenvisning, "Elementer", Ophaeng::PaaBegivenhed},
    {Adresse, "Adresser", Ophaeng::PaaHovedpost},
    {Ansaettelse, "Elementer", Ophaeng::PaaHovedpost},
}};

} // namespace

const Elementart *elementart(int nummer)
{
    for (const Elementart &a : Arter) {
        if (a.nummer == nummer)
            return &a;
    }
    return nullptr;
}

bool er_begivenhedselement(int nummer)
{
    return nummer >= Filhenvisning && nummer <= Datering;
}

QString overskrift(int nummer)
{
    return elementart(nummer) ? meta::elementartsnavn(nummer) : QString();
}

QString ental(int nummer)
{
    return elementart(nummer) ? meta::tabelnavn(nummer, meta::Navneform::Ental) : QString();
}

QString flertal(int nummer)
{
    return elementart(nummer) ? meta::tabelnavn(nummer, meta::Navneform::Flertal) : QString();
}

} // namespace korvo::elements
