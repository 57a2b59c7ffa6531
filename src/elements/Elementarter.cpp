/*
 * Lists the sixteen sub-record kinds together with what their rows hang on, and answers lookups by
 * kind number. The name functions consult the table-name table only for a known kind and give the
 * empty text otherwise.
 */
#include "elements/Elementarter.h"

#include "meta/Tabelnavne.h"

#include <array>

namespace korvo::elements {

namespace {

// elementart searches this array linearly. The array is static, so the pointer it returns stays
// valid for the whole run.
constexpr std::array<Elementart, 16> Arter {{
    {Tilknytning, Ophaeng::PaaHovedpost},
    {Begivenhed, Ophaeng::PaaHovedpost},
    {Datering, Ophaeng::PaaBegivenhed},
    {Stedsangivelse, Ophaeng::PaaBegivenhed},
    {Kategori, Ophaeng::PaaBegivenhed},
    {Deltager, Ophaeng::PaaBegivenhed},
    {Medarbejder, Ophaeng::PaaBegivenhed},
    {Maal, Ophaeng::PaaBegivenhed},
    {Tekst, Ophaeng::PaaBegivenhed},
    {Boghenvisning, Ophaeng::PaaBegivenhed},
    {Webhenvisning, Ophaeng::PaaBegivenhed},
    {Posthenvisning, Ophaeng::PaaBegivenhed},
    {Nummerhenvisning, Ophaeng::PaaBegivenhed},
    {Filhenvisning, Ophaeng::PaaBegivenhed},
    {Adresse, Ophaeng::PaaHovedpost},
    {Ansaettelse, Ophaeng::PaaHovedpost},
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

QString elementtabel(int nummer)
{
    return elementart(nummer) ? meta::tabelnavn(nummer, meta::Navneform::Databasetabel) : QString();
}

bool er_begivenhedselement(int nummer)
{
    // Kind numbers are negative, so the range runs from Filhenvisning (-14) up to Datering (-3);
    // -1, -2, -15 and -16 fall outside it.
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
