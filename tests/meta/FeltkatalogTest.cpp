/*
 * Tests Feltkatalog, a single shared instance that maps each table number to its fields and to
 * ranges of field numbers per purpose: data, form, search, report and sort. A parameterised suite
 * runs structural rules over every table number the catalogue reports. The other tests pin the set
 * of tables and particular fields: hidden captions, required flags, period parts, element areas,
 * sources and buttons, and the search window's event field. Negative numbers stand for element
 * kinds, the others for main tables.
 */
#include "meta/Feltkatalog.h"
#include "meta/FasteLister.h"
#include "meta/Tabelnavne.h"

#include <gtest/gtest.h>

#include <set>

using namespace korvo::meta;

namespace {

// Shorthand for the shared catalogue instance.
const Feltkatalog &katalog()
{
    return Feltkatalog::instans();
}

// All five area kinds, so the loops below cover each one.
constexpr Omraadeart AlleOmraader[]
    = {Omraadeart::Data, Omraadeart::Form, Omraadeart::Soeg, Omraadeart::Rapport, Omraadeart::Sortering};

std::string tabelnavn_til_test(int t)
{
    // gtest names may not hold a minus sign, so -3 becomes Element3 and 3 becomes Tabel3.
    return t < 0 ? "Element" + std::to_string(-t) : "Tabel" + std::to_string(t);
}

// Structural rules every catalogued table must keep; one test per table so a typing error
// points at its table.
class KatalogTabelTest : public ::testing::TestWithParam<int>
{
protected:
    // The table for the current parameter, as a reference into the shared catalogue.
    const Tabelfelter &tabel() const { return katalog().tabel(GetParam()); }
};

TEST_P(KatalogTabelTest, FeltnumreErStigendeOgFelt0HarIngenPost)
{
    EXPECT_FALSE(tabel().tom());
    EXPECT_EQ(tabel().felt(0), nullptr);
    // Starting at 0 also proves that no field is numbered 0 or below, since each number must
    // exceed the one before.
    int forrige = 0;
    for (const Felt &f : tabel().felter()) {
        EXPECT_GT(f.nummer, forrige);
        // felt(nr) must return the very element held in felter(), not a copy.
        EXPECT_EQ(tabel().felt(f.nummer), &f);
        forrige = f.nummer;
    }
}

TEST_P(KatalogTabelTest, OmraaderRammerKunKatalogiseredeFelterOgKunSorteringKanStartePaa0)
{
    for (Omraadeart art : AlleOmraader) {
        const Feltomraade o = tabel().omraade(art);
        // An empty area needs no further check.
        if (o.tom())
            continue;
        // Only the sort area may start at field 0; the autonr test below ties this to sorting on
        // autonr.
        if (art == Omraadeart::Sortering) {
            EXPECT_GE(o.foerste, 0);
            continue;
        }
        EXPECT_GE(o.foerste, 1) << static_cast<int>(art);
        // Every number from foerste to sidste must be catalogued, so felter_i's size equals the
        // length of the range: foerste 3 and sidste 5 give 3 fields.
        for (int nr = o.foerste; nr <= o.sidste; ++nr)
            EXPECT_NE(tabel().felt(nr), nullptr) << "område " << static_cast<int>(art) << " felt " << nr;
        EXPECT_EQ(tabel().felter_i(art).size(), static_cast<std::size_t>(o.sidste - o.foerste + 1));
    }
    // Whatever the area, felter_i never yields field 0.
    for (Omraadeart art : AlleOmraader) {
        for (const Felt *f : tabel().felter_i(art))
            EXPECT_NE(f->nummer, 0);
    }
}

TEST_P(KatalogTabelTest, AttributterHaengerSammen)
{
    for (const Felt &f : tabel().felter()) {
        SCOPED_TRACE("felt " + std::to_string(f.nummer));
        // Lists of elements say which kind they show; nothing else has a list kind.
        if (fyldes_fra_elementtabel(f.type)) {
            // A negative listeart names an element kind and must resolve to a database table name.
            EXPECT_LT(f.listeart, 0);
            EXPECT_FALSE(tabelnavn(f.listeart, Navneform::Databasetabel).isEmpty());
        } else {
            EXPECT_EQ(f.listeart, 0);
        }
        // A minus button only comes together with a plus button.
        if (f.minusknap) {
            EXPECT_TRUE(f.plusknap);
        }
        // Grouped fields must be lookups; the source is compared without regard to case.
        if (f.gruppe != 0) {
            EXPECT_EQ(f.kilde.compare(QStringLiteral("Opslag"), Qt::CaseInsensitive), 0);
        }
        // A fixed list must be non-empty or be the number-series list, which is empty without a
        // database. Such a field has no lookup column, while any other field with a source needs
        // one.
        if (const auto liste = f.fast_liste()) {
            EXPECT_TRUE(*liste == NummerserieListe || !fast_liste(*liste).empty()) << *liste;
            EXPECT_TRUE(f.opslagskolonne.isEmpty());
        } else if (!f.kilde.isEmpty()) {
            EXPECT_FALSE(f.opslagskolonne.isEmpty());
        }
    }
}

// One instance per catalogued table, named by tabelnavn_til_test.
INSTANTIATE_TEST_SUITE_P(AlleTabeller, KatalogTabelTest, ::testing::ValuesIn(Feltkatalog::instans().tabelnumre()),
                         [](const auto &p) { return tabelnavn_til_test(p.param); });

TEST(Feltkatalog, HarFelterForHovedtabellerneOgElementarterne)
{
    // Main tables 0 to 7 and 12 to 16, then element kinds -1 to -16, in this order.
    const std::vector<int> forventet {0,  1,  2,  3,  4,  5,  6,  7,   12,  13,  14,  15,  16,  -1, -2,
                                      -3, -4, -5, -6, -7, -8, -9, -10, -11, -12, -13, -14, -15, -16};
    EXPECT_EQ(katalog().tabelnumre(), forventet);
    // feltvariable() hands out the same instance.
    EXPECT_EQ(&feltvariable(), &katalog());
    // Numbers in the gaps and past the ends give an empty table with no fields and no areas,
    // rather than failing.
    for (int t : {8, 9, 10, 11, -17, -26, -28, -29, 17}) {
        EXPECT_TRUE(katalog().tabel(t).tom()) << t;
        EXPECT_EQ(katalog().felt(t, 1), nullptr) << t;
        EXPECT_TRUE(katalog().tabel(t).omraade(Omraadeart::Form).tom()) << t;
    }
}

TEST(Feltkatalog, SorteringEfterAutonrKunHvorSorteringsomraadetStarterPaa0)
{
    std::set<int> med_autonr;
    for (int t : katalog().tabelnumre()) {
        if (katalog().tabel(t).sorterer_efter_autonr())
            med_autonr.insert(t);
    }
    // Exactly these four tables sort on autonr.
    EXPECT_EQ(med_autonr, (std::set<int> {2, 4, 5, 7}));
    // Field 0 stays out of the walk even then: the caller adds autonr itself.
    for (const Felt *f : katalog().tabel(2).felter_i(Omraadeart::Sortering))
        EXPECT_GE(f->nummer, 1);
    // Table 2 sorts on four catalogued fields besides autonr.
    EXPECT_EQ(katalog().tabel(2).felter_i(Omraadeart::Sortering).size(), 4u);
}

TEST(Feltkatalog, FelterUdenOverskriftOgSkjulteFelterFaarIngenOverskrift)
{
    struct Tilfaelde
    {
        int t;
        int felt;
        bool vises;
    };
    // Each case names a table, a field and whether it gets a caption.
    for (const Tilfaelde c :
         {Tilfaelde {-11, 6, false}, Tilfaelde {13, 3, false}, Tilfaelde {-1, 7, false}, Tilfaelde {-12, 6, false},
          Tilfaelde {3, 9, false}, Tilfaelde {-12, 7, true}, Tilfaelde {12, 8, true}}) {
        const Felt *f = katalog().felt(c.t, c.felt);
        ASSERT_NE(f, nullptr) << c.t << "/" << c.felt;
        EXPECT_EQ(f->vises(), c.vises) << c.t << "/" << c.felt;
    }
}

// One required-field case: the stored flag and whether the field must actually be filled in.
struct Kravtilfaelde
{
    const char *navn;
    int t;
    int felt;
    bool kraevet;
    bool skal_udfyldes;
};

void PrintTo(const Kravtilfaelde &k, std::ostream *os)
{
    *os << k.navn;
}

class KraevetFeltTest : public ::testing::TestWithParam<Kravtilfaelde>
{
};

TEST_P(KraevetFeltTest, FlagetGaelderKunForType2Og3OgNegativeTyper)
{
    const Kravtilfaelde &k = GetParam();
    const Felt *f = katalog().felt(k.t, k.felt);
    ASSERT_NE(f, nullptr);
    // kraevet is read as stored, while skal_udfyldes also depends on the type. The first and fifth
    // cases below carry the flag, yet need not be filled.
    EXPECT_EQ(f->kraevet, k.kraevet);
    EXPECT_EQ(f->skal_udfyldes(), k.skal_udfyldes);
}

INSTANTIATE_TEST_SUITE_P(Felter, KraevetFeltTest,
                         ::testing::Values(Kravtilfaelde {"MaterialeNavnFritekst", 1, 3, true, false},
                                           Kravtilfaelde {"MaterialetypePosttype", 1, 6, true, true},
                                           Kravtilfaelde {"JournalaarIdentnummer", 0, 1, true, true},
                                           Kravtilfaelde {"FilensAdgangValgliste", 6, 5, true, true},
                                           Kravtilfaelde {"TekstelementFritekst", -9, 7, true, false},
                                           Kravtilfaelde {"MaalevaerdiNegativType", -8, 8, true, true},
                                           Kravtilfaelde {"AktoerNavnetekst", 4, 2, true, true},
                                           Kravtilfaelde {"SkabelonJournalaarIkkeKraevet", 14, 1, false, false},
                                           Kravtilfaelde {"DateringsmetodeIkkeKraevet", -3, 6, false, false}),
                         [](const auto &p) { return std::string(p.param.navn); });

TEST(Felttype, KraevetTjekkesForType2Og3OgAlleNegative)
{
    const Felttype alle[] = {Felttype::Skjult,
                             Felttype::Fritekst,
                             Felttype::Aarstal,
                             Felttype::Valgliste,
                             Felttype::Tal,
                             Felttype::Identnummer,
                             Felttype::Bruger,
                             Felttype::Samlingsnummer,
                             Felttype::Posttype,
                             Felttype::Periode,
                             Felttype::Registerpost,
                             Felttype::Nummerserienummer,
                             Felttype::TekstEfterHaendelse,
                             Felttype::Loghaendelse,
                             Felttype::Begivenhedsliste,
                             Felttype::Navnetekst,
                             Felttype::Posthenvisning,
                             Felttype::Elementliste,
                             Felttype::HenvisningensBegivenhed,
                             Felttype::Fil,
                             Felttype::Maalevaerdi,
                             Felttype::Beregnet};
    // kode gives each type's number; the check must hold exactly for codes 2 and 3 and for every
    // negative code.
    for (Felttype type : alle) {
        const int k = kode(type);
        EXPECT_EQ(kraevet_tjekkes_for(type), k == 2 || k == 3 || k < 0) << k;
    }
}

TEST(Feltkatalog, PeriodensStartOgSlutVisesFraPeriodenOgGemmesIkke)
{
    const Tabelfelter &dateringer = katalog().tabel(-3);
    // Field 3 is the period; fields 7 and 8 are its start and end.
    const Felt *periode = dateringer.felt(3);
    ASSERT_NE(periode, nullptr);
    for (const auto &[nr, kolonne] : {std::pair {7, "dato1"}, std::pair {8, "dato2"}}) {
        const Felt *f = dateringer.felt(nr);
        ASSERT_NE(f, nullptr);
        // Start and end read the period's own column and source, each through its own lookup
        // column, dato1 or dato2.
        EXPECT_EQ(f->kolonne, periode->kolonne);
        EXPECT_EQ(f->kilde, periode->kilde);
        EXPECT_EQ(f->opslagskolonne, QString::fromLatin1(kolonne));
        // They belong to the search area but not to the data area.
        EXPECT_FALSE(dateringer.omraade(Omraadeart::Data).indeholder(nr));
        EXPECT_TRUE(dateringer.omraade(Omraadeart::Soeg).indeholder(nr));
    }
}

TEST(Feltkatalog, ElementarterDelerEtOmraadeMedSoegningForSigHvorDetAfviger)
{
    const Tabelfelter &kategorier = katalog().tabel(-5);
    // The areas of one element kind need not line up: here data starts at 3 and search at 1.
    EXPECT_EQ(kategorier.omraade(Omraadeart::Data).foerste, 3);
    EXPECT_EQ(kategorier.omraade(Omraadeart::Form).sidste, 5);
    EXPECT_EQ(kategorier.omraade(Omraadeart::Soeg).foerste, 1);
    EXPECT_TRUE(kategorier.omraade(Omraadeart::Rapport).tom());
    EXPECT_TRUE(kategorier.omraade(Omraadeart::Sortering).tom());
    EXPECT_EQ(katalog().tabel(-6).omraade(Omraadeart::Soeg).sidste, 6);
}

TEST(Feltkatalog, KildeOgKnapperLaesesSomSkrevet)
{
    const Felt *maaleenhed = katalog().felt(-8, 6);
    ASSERT_NE(maaleenhed, nullptr);
    // Source, search qualifier and buttons come back exactly as catalogued, non-ASCII letters
    // included.
    EXPECT_EQ(maaleenhed->kilde, QStringLiteral("Måleenheder"));
    EXPECT_EQ(maaleenhed->soegekvalifikator, QStringLiteral("Måleenhed0"));
    EXPECT_TRUE(maaleenhed->plusknap);
    EXPECT_TRUE(maaleenhed->minusknap);

    const Felt *relation = katalog().felt(3, 4);
    ASSERT_NE(relation, nullptr);
    // A field in group 12 with a lookup qualifier and no minus button.
    EXPECT_EQ(relation->gruppe, 12);
    EXPECT_EQ(relation->soegekvalifikator, QStringLiteral("OpslagHen"));
    EXPECT_FALSE(relation->minusknap);

    const Felt *serie = katalog().felt(-13, 3);
    ASSERT_NE(serie, nullptr);
    // Field 3 uses fixed list 4; field 4 of the same table uses none.
    EXPECT_EQ(serie->fast_liste(), std::optional<int>(4));
    EXPECT_EQ(katalog().felt(-13, 4)->fast_liste(), std::nullopt);
}

struct Soegebegivenhed
{
    int t;
    int felt;
};

TEST(Feltkatalog, SoegevinduetsBegivenhedsfeltKunForDeFemHovedtabeller)
{
    // Only tables 0, 1, 2, 4 and 5 have an event field in the search window. Table 3, the later
    // tables, element kinds and unknown numbers give 0.
    for (const auto c : {Soegebegivenhed {0, 4}, Soegebegivenhed {1, 8}, Soegebegivenhed {2, 7}, Soegebegivenhed {4, 5},
                         Soegebegivenhed {5, 9}, Soegebegivenhed {3, 0}, Soegebegivenhed {14, 0},
                         Soegebegivenhed {16, 0}, Soegebegivenhed {-2, 0}, Soegebegivenhed {99, 0}})
        EXPECT_EQ(soegevinduets_begivenhedsfelt(c.t), c.felt) << c.t;
    // Templates keep their event list in the catalogue all the same.
    EXPECT_EQ(katalog().tabel(14).begivenhedsfelt().felt, 6);
}

} // namespace
