/*
 * Checks how opdel_kriterium splits typed text into terms. Each case writes its expected terms as
 * connector text, the bracketed term and its start offset, and the test formats the real terms the
 * same way, so a mismatch shows as a difference between two string lists.
 */
#include "search/Kriterieopdeling.h"

#include "Kriteriedata.h"

#include <gtest/gtest.h>

namespace korvo::search::test {
namespace {

struct Opdeling
{
    std::string navn;
    const char *tekst;
    // Each term as connector + "[" + term + "]@" + start.
    std::vector<const char *> led;
};

void PrintTo(const Opdeling &o, std::ostream *os)
{
    *os << o.navn;
}

class Kriterieopdeling : public ::testing::TestWithParam<Opdeling>
{
};

TEST_P(Kriterieopdeling, GiverLedMedForbindere)
{
    const Opdeling &o = GetParam();
    QStringList fundet;
    // start is the offset in the typed text. In "Hansen and Søn", "Hansen" takes six characters
    // and " and " five more, so Søn starts at 11.
    for (const Kriterieled &l : opdel_kriterium(QString::fromUtf8(o.tekst)))
        fundet << QStringLiteral("%1[%2]@%3").arg(l.forbinder_tekst(), l.tekst).arg(l.start);
    QStringList forventet;
    for (const char *l : o.led)
        forventet << QString::fromUtf8(l);
    EXPECT_EQ(fundet, forventet);
}

// A connector counts only with a space before it: "and so on" stays one term while " and kirke"
// drops the "and" and starts kirke at 5. Text before "not" is lost, and the second "and" in "a and
// and b" becomes part of the term.
INSTANTIATE_TEST_SUITE_P(
    Kriterier, Kriterieopdeling,
    ::testing::Values(Opdeling {"Tom", "", {}}, Opdeling {"EtTegn", "a", {"[a]@0"}},
                      Opdeling {"EtLed", "kirke", {"[kirke]@0"}},
                      Opdeling {"Og", "Hansen and Søn", {"[Hansen]@0", " and [Søn]@11"}},
                      Opdeling {"Eller", "a or b or c", {"[a]@0", " or [b]@5", " or [c]@10"}},
                      Opdeling {"StoreBogstaver", "a OR b AnD c", {"[a]@0", " or [b]@5", " and [c]@11"}},
                      Opdeling {"IkkeForrest", "not =Hansen", {"not [=Hansen]@4"}},
                      Opdeling {"OgIkke", "a and not b", {"[a]@0", " and not [b]@10"}},
                      Opdeling {"EllerIkke", "a or not b", {"[a]@0", " or not [b]@9"}},
                      Opdeling {"ForbinderForrestIgnoreres", " and kirke", {"[kirke]@5"}},
                      Opdeling {"TekstFoerNotTabes", "abc not def", {"not [def]@8"}},
                      Opdeling {"NotMedMellemrumForan", " not x", {"not [x]@5"}},
                      Opdeling {"OrdIndeIOrd", "Andersen or Nordby", {"[Andersen]@0", " or [Nordby]@12"}},
                      Opdeling {"OrdForrestErTekst", "and so on", {"[and so on]@0"}},
                      Opdeling {"ForbinderSidst", "kirke and ", {"[kirke]@0"}},
                      Opdeling {"DobbeltForbinder", "a and and b", {"[a]@0", " and [and b]@6"}},
                      Opdeling {"NotAlene", "not", {"[not]@0"}}),
    Raekkenavn {});

} // namespace
} // namespace korvo::search::test
