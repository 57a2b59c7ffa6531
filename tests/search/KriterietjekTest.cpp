// The checks of each box type: the message and the text that gets selected.
#include "search/Kriterietolkning.h"

#include "Kriteriedata.h"
#include "support/Meddelelsesoptager.h"

#include <gtest/gtest.h>

namespace korvo::search::test {
namespace {

// The five fixed messages that the cases below expect. A case either names one of these or spells
// out its own list message with the offending word and the list's entries.
const char *Bogstaver = "Bogstaver kan ikke benyttes ved søgning i talfelter.";
const char *Tal = "Et talfelt kan kun søges med tal, eventuelt med =, <>, <, <=, > eller >= foran, eller med null.";
const char *Datoer = "Kun gyldige datoer, tegnene >, < og = samt 'or' eller 'and' må benyttes";
const char *MindreEnd = "Operatoren < (mindre end) kan ikke bruges ved søgning i tekstfelter.";
const char *StoerreEnd = "Operatoren > (større end) kan ikke bruges ved søgning i tekstfelter.";

// One case of the parameterized check: a box, the text typed in it and, for a refused text, the
// message and the selection as a character start and length. For example, "12 abc 3" selects from
// 3 for 3, which is the word abc.
struct Tjek
{
    std::string navn;
    Kriterieboks boks;
    const char *tekst;
    const char *besked; // nullptr: the text may be used
    // Start and length stay 0 for accepted texts, where they are never compared.
    int start = 0;
    int laengde = 0;
};

// gtest prints a parameter with this, so a failing case is shown by its name only.
void PrintTo(const Tjek &t, std::ostream *os)
{
    *os << t.navn;
}

// Each box is built once and shared by the cases of its type, so cases of one type differ only in
// the typed text.
std::vector<Tjek> tjek()
{
    const Kriterieboks tal = talboks(0, 1);
    const Kriterieboks dato = datoboks(7, 6);
    const Kriterieboks tekst = tekstboks(1, 3);
    const Kriterieboks janej = janejboks(2, 6);
    const Kriterieboks filadgang = listeboks(6, 5, "5");
    const Kriterieboks system = listeboks(-5, 1, "Kategorier", "System");
    // Selections are counted from index 0. In "1/1/2000 or 2000" the date takes 0 to 7 and "or"
    // takes 9 to 10, so the lone year starts at 12. In "<>a or b>" the final ">" is at 8, and in
    // "kirke or xyz" the unknown word starts at 9.
    return {
        {"TalMedBogstav", tal, "12a", Bogstaver, 2, 1},
        {"TalMedOrd", tal, "12 abc 3", Bogstaver, 3, 3},
        {"TalMedNot", tal, "not 5", Bogstaver, 0, 3},
        {"TalMedOrOgAnd", tal, "5 or 6 AND 7", nullptr},
        {"TalMedKomma", tal, "12,5", nullptr},
        {"TalNull", tal, "<>null", nullptr},
        {"TalMedDobbeltMinus", tal, "1990--", Tal, 0, 6},
        {"TalMedRegnestykke", tal, "2*3", Tal, 0, 3},
        {"RegnestykkeIAndetLed", tal, "5 or 2*3", Tal, 5, 3},
        {"TalMindreEndNull", tal, "<null", Tal, 0, 5},
        {"TalOperatorBagefter", tal, "1990>", Tal, 0, 5},
        {"TalForbinderForrest", tal, "or 5", Tal, 0, 4},
        {"KunOperator", tal, "=", Tal, 0, 1},
        {"Dato", dato, "1/1/2000 or 31/12/2000", nullptr},
        {"DatoMedOperatorer", dato, ">= 1/1/2000 AND <=2.1.2000", nullptr},
        {"AarstalAlene", dato, "2000", Datoer, 0, 4},
        {"AarstalIAndetOrd", dato, "1/1/2000 or 2000", Datoer, 12, 4},
        {"UgyldigDag", dato, "31/2/2000", Datoer, 0, 9},
        {"ToAarsCifre", dato, "1/1/00", Datoer, 0, 6},
        {"DatoNot", dato, "not 1/1/2000", Datoer, 0, 3},
        {"ToDatoerUdenForbinder", dato, "1/1/2000 1/2/2000", Datoer, 0, 17},
        {"OperatorEfterDato", dato, "1/1/2000=", Datoer, 0, 9},
        {"KunOperatorIDato", dato, "<>", Datoer, 0, 2},
        {"MindreEndITekst", tekst, "a<b", MindreEnd, 1, 1},
        {"StoerreEndITekst", tekst, "a>b", StoerreEnd, 1, 1},
        {"StoerreEndEfterForskellig", tekst, "<>a or b>", StoerreEnd, 8, 1},
        {"ForskelligITekst", tekst, "<>a", nullptr},
        {"Tokens", tekst, "a<TAB>b<tnl>", nullptr},
        {"HalvtToken", tekst, "a<TN", MindreEnd, 1, 1},
        {"MindreEndIListe", filadgang, "<Fri", MindreEnd, 0, 1},
        {"JaNejForkert", janej, "ja or x", "\"x\" findes ikke i listen. Mulige værdier: Ja, Nej.", 6, 1},
        {"ListepunktFindesIkke", filadgang, "Hemmelig",
         "\"Hemmelig\" findes ikke i listen. Mulige værdier: Fri, Fri - kun thumbnails, Intern, Begrænset, Fortrolig.",
         0, 8},
        {"ListeMedOperator", filadgang, "=Fri",
         "\"=Fri\" findes ikke i listen. Mulige værdier: Fri, Fri - kun thumbnails, Intern, Begrænset, Fortrolig.", 0,
         4},
        {"ListekodeFindesIkke", filadgang, "=5",
         "\"=5\" findes ikke i listen. Mulige værdier: Fri, Fri - kun thumbnails, Intern, Begrænset, Fortrolig.", 0, 2},
        {"KategorisystemFindesIkke", system, "kirke or xyz",
         "\"xyz\" findes ikke i listen. Mulige værdier: Emneord, DK5, Kirkelige emner, Kirker.", 9, 3},
        {"TomBoks", tekst, "", nullptr},
    };
}

// Takes data, its lists and forbered from MedKriteriedata. The parameter type Tjek is the only
// addition.
class Kriterietjek : public MedKriteriedata<Tjek>
{
};

// Both functions must agree on every case. An accepted text gives no error and a valid translation
// whose condition prepares without throwing. A refused text gives exactly the expected message and
// selection, and its translation must be invalid too.
TEST_P(Kriterietjek, GiverBeskedOgMarkering)
{
    const Tjek &t = GetParam();
    const auto fejl = tjek_kriterium(t.boks, QString::fromUtf8(t.tekst), data->lister());
    if (!t.besked) {
        EXPECT_EQ(fejl, std::nullopt);
        // What passes the check translates, and its SQL runs.
        const Tolkning tolkning = tolk_kriterium(t.boks, QString::fromUtf8(t.tekst), data->lister());
        // An ASSERT, so the condition of an invalid translation is never prepared.
        ASSERT_TRUE(tolkning.gyldig());
        EXPECT_NO_THROW(data->forbered(tolkning.betingelse));
        return;
    }
    // An ASSERT, because fejl is dereferenced on the next line.
    ASSERT_NE(fejl, std::nullopt);
    EXPECT_EQ(*fejl, (Kriteriefejl {QString::fromUtf8(t.besked), t.start, t.laengde}));
    EXPECT_FALSE(tolk_kriterium(t.boks, QString::fromUtf8(t.tekst), data->lister()).gyldig());
}

// Raekkenavn {} is passed as gtest's name generator for the instances.
INSTANTIATE_TEST_SUITE_P(Bokstyper, Kriterietjek, ::testing::ValuesIn(tjek()), Raekkenavn {});

// The first box passes and the second fails at the ">" of "a>b", start 1. The third would fail as
// well but is never reached, so the reported box is index 1. The passing box alone gives no error.
TEST(Kriterietjek, BokseneProevesIRaekkefoelgeOgFoersteFejlStopper)
{
    const Kriterielister lister;
    const std::vector<UdfyldtBoks> bokse {
        {talboks(0, 1), QStringLiteral("1990")},
        {tekstboks(1, 3), QStringLiteral("a>b")},
        {talboks(0, 2), QStringLiteral("x")},
    };
    const auto fejl = tjek_bokse(bokse, lister);
    ASSERT_NE(fejl, std::nullopt);
    EXPECT_EQ(fejl->boks, 1u);
    EXPECT_EQ(fejl->fejl.start, 1);
    EXPECT_EQ(tjek_bokse({bokse[0]}, lister), std::nullopt);

    // One shown error must produce exactly one message of the error kind, with the StoerreEnd text
    // and a fixed title.
    korvo::test::Meddelelsesoptager optager;
    vis_kriteriefejl(optager, fejl->fejl);
    ASSERT_EQ(optager.beskeder.size(), 1);
    EXPECT_EQ(optager.beskeder[0].art, platform::Meddelelser::Art::Fejl);
    EXPECT_EQ(optager.beskeder[0].tekst, QString::fromUtf8(StoerreEnd));
    EXPECT_EQ(optager.beskeder[0].titel, QStringLiteral("Fejl i søgekriteriet"));
}

TEST(Kriterietjek, BokstypernesEtiketter)
{
    EXPECT_EQ(bokstype_etiket(Bokstype::Tekst), QStringLiteral("tekstfelt"));
    EXPECT_EQ(bokstype_etiket(Bokstype::Tal), QStringLiteral("talfelt"));
    EXPECT_EQ(bokstype_etiket(Bokstype::JaNej), QStringLiteral("ja/nej felt"));
    EXPECT_EQ(bokstype_etiket(Bokstype::Opslag), QStringLiteral("opslagsfelt"));
    EXPECT_EQ(bokstype_etiket(Bokstype::Dato), QStringLiteral("dato (dd/mm/åååå)"));
}

} // namespace
} // namespace korvo::search::test
