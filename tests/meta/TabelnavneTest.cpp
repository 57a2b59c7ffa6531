/*
 * Pins the names tabelnavn gives a table number in its four forms, for ordinary tables (0 and up)
 * and element kinds (negative numbers). It also checks rules across the whole range: tables 8 to
 * 11 have no database table, only two element kinds have a short name, and unknown forms give
 * empty text. Further tests check that the event kind from begivenhedsart_for_tabel agrees with
 * the catalogue's event-list field, and that elementartsnavn names kinds -1 to -16.
 */
#include "meta/Tabelnavne.h"
#include "meta/Feltkatalog.h"

#include <gtest/gtest.h>

using namespace korvo::meta;

namespace {

struct Navne
{
    const char *navn;
    int t;
    const char *databasetabel;
    const char *flertal;
    const char *ental;
    const char *kort;
};

// Lets gtest print a case by its name in failure messages instead of the struct's raw bytes.
void PrintTo(const Navne &n, std::ostream *os)
{
    *os << n.navn;
}

class TabelnavnTest : public ::testing::TestWithParam<Navne>
{
};

TEST_P(TabelnavnTest, GiverDeFireNavne)
{
    const Navne &n = GetParam();
    EXPECT_EQ(tabelnavn(n.t, Navneform::Databasetabel), QString::fromUtf8(n.databasetabel));
    EXPECT_EQ(tabelnavn(n.t, Navneform::Flertal), QString::fromUtf8(n.flertal));
    EXPECT_EQ(tabelnavn(n.t, Navneform::Ental), QString::fromUtf8(n.ental));
    EXPECT_EQ(tabelnavn(n.t, Navneform::Kort), QString::fromUtf8(n.kort));
    // The int overload must agree with the enum overload for each form 0 to 3.
    for (int form = 0; form <= 3; ++form)
        EXPECT_EQ(tabelnavn(n.t, form), tabelnavn(n.t, static_cast<Navneform>(form)));
}

// Table 12 reads the log table but has no singular name; -29 has no names at all, and 17 lies past
// the last table, so both give four empty texts.
INSTANTIATE_TEST_SUITE_P(
    Tabelnumre, TabelnavnTest,
    ::testing::Values(
        Navne {"Journaler", 0, "Journaler", "Journaler", "Journal", "Jour"},
        Navne {"FilhenvisningerIElementtabellen", 3, "elementer", "Fil-henvisninger", "Fil", "Filer"},
        Navne {"AktoererMedOe", 4, "aktorer", "Aktører", "Aktør", "Akt"},
        Navne {"LogIAlleFireFormer", 7, "Log", "Log", "Log", "Log"},
        Navne {"HjaelpUdenTabel", 11, "", "Hjælp", "", "Hj"}, Navne {"FortrydLaeserLog", 12, "Log", "Fortryd", "", ""},
        Navne {"SkabelonSamlinger", 16, "Skabelon_samlinger", "Skabelon til samlinger", "Skabelon til samlinger", ""},
        Navne {"Tilknytninger", -1, "Tilknytninger", "Samlingstilknytninger", "Samlingstilknytning", "Tilknyt"},
        Navne {"Maal", -8, "Elementer", "Mål", "Mål", ""},
        Navne {"Litteratur", -10, "Elementer", "Litteraturhenvisninger", "Bog-henvisning", "Litt"},
        Navne {"BegivenhederTilAktoer", -20, "Begivenheder", "Begivenheder til aktør", "Begivenhed til aktør", ""},
        Navne {"SidsteAdresser", -28, "Adresser", "Adresser", "Adresse", ""},
        Navne {"LinknummerUdenNavne", -29, "", "", "", ""}, Navne {"EfterSidste", 17, "", "", "", ""}),
    [](const auto &p) { return std::string(p.param.navn); });

TEST(Tabelnavne, ProgramomraaderHarIngenDatabasetabel)
{
    for (int t = 0; t <= SidsteTabelnummer; ++t) {
        // Tables 8 to 11 have no database table; every other number up to the last has one.
        const bool programomraade = t >= 8 && t <= 11;
        EXPECT_EQ(tabelnavn(t, Navneform::Databasetabel).isEmpty(), programomraade) << t;
    }
}

TEST(Tabelnavne, KunTilknytningerOgLitteraturHarKortNavnBlandtElementarterne)
{
    for (int t = -1; t >= FoersteTabelnummer; --t) {
        EXPECT_FALSE(tabelnavn(t, Navneform::Flertal).isEmpty()) << t;
        // Every element kind has a plural name, but only -1 and -10 have a short one.
        EXPECT_EQ(tabelnavn(t, Navneform::Kort).isEmpty(), t != -1 && t != -10) << t;
    }
}

TEST(Tabelnavne, UkendtNavneformGiverTomTekst)
{
    EXPECT_EQ(tabelnavn(0, -1), QString());
    EXPECT_EQ(tabelnavn(0, 4), QString());
}

// The event kind of a table, its event list in the catalogue and the kind's own name must agree.
TEST(Tabelnavne, BegivenhedsartPasserMedKatalogetsBegivenhedsliste)
{
    // Counts the tables that have an event kind; exactly 8 are expected, each with a kind from -24
    // to -17 whose database table is Begivenheder.
    int med_begivenheder = 0;
    for (int t = 0; t <= SidsteTabelnummer; ++t) {
        const int art = begivenhedsart_for_tabel(t);
        const Begivenhedsfelt bf = Feltkatalog::instans().tabel(t).begivenhedsfelt();
        // Checked before the skip, so tables without events must also get kind 0 from the
        // catalogue.
        EXPECT_EQ(bf.art, art) << t;
        if (art == 0)
            continue;
        ++med_begivenheder;
        EXPECT_GE(art, -24) << t;
        EXPECT_LE(art, -17) << t;
        EXPECT_EQ(tabelnavn(art, Navneform::Databasetabel), QStringLiteral("Begivenheder")) << t;
        const Felt *f = Feltkatalog::instans().felt(t, bf.felt);
        ASSERT_NE(f, nullptr) << t;
        EXPECT_EQ(f->type, Felttype::Begivenhedsliste) << t;
        EXPECT_EQ(f->listeart, art) << t;
    }
    EXPECT_EQ(med_begivenheder, 8);
    EXPECT_EQ(begivenhedsart_for_tabel(0), -17);
    EXPECT_EQ(begivenhedsart_for_tabel(16), -24);
    EXPECT_EQ(begivenhedsart_for_tabel(3), 0);
    EXPECT_EQ(begivenhedsart_for_tabel(-2), 0);
}

TEST(Elementartsnavne, NavngiverArterneMinus1TilMinus16)
{
    EXPECT_EQ(elementartsnavn(-1), QStringLiteral("Tilknytning"));
    EXPECT_EQ(elementartsnavn(-8), QStringLiteral("Mål"));
    EXPECT_EQ(elementartsnavn(-10), QStringLiteral("Bog"));
    EXPECT_EQ(elementartsnavn(-16), QStringLiteral("Ansættelse"));
    for (int art = -1; art >= -16; --art)
        EXPECT_FALSE(elementartsnavn(art).isEmpty()) << art;
    EXPECT_EQ(elementartsnavn(0), QString());
    EXPECT_EQ(elementartsnavn(-17), QString());
}

} // namespace
