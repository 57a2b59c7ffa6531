// Running searches: the rows each window keeps equal those of a query written by hand for the
// same criteria, across tables, into events, the change log, files and the free-text index, for
// both organisations and for readers of different rights.
#include "search/Filterudfoersel.h"

#include "Kriteriedata.h"
#include "Soegearkiv.h"
#include "db/Database.h"
#include "search/Kriterietolkning.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <set>

namespace korvo::search::test {
namespace {

// Turns the UTF-8 literals used in the cases, such as ÅRHUS, into QString.
QString u(const char *t)
{
    return QString::fromUtf8(t);
}

// One criterion box together with the text typed into it.
struct Boks
{
    Kriterieboks boks;
    const char *tekst;
};

// One search as the window runs it: the opened field, its boxes, ordinary or event search.
struct Soeg
{
    Soegefelt aabnet;
    std::vector<Boks> bokse;
    Soegeart art = Soegeart::Almindelig;
};

// One parameterised case. navn names the instance, while organisering and rettigheder go to
// udfoer_filter; rettigheder is 3 unless a case sets it.
struct Tilfaelde
{
    std::string navn;
    std::vector<Soeg> soegninger; // run one after the other, "Søg kombineret"
    int organisering = 0;
    int rettigheder = 3;
    // Hand-written queries of the records each window must show; a missing table shows all.
    std::map<int, const char *> forventet;
};

// Starts the opened field in the store, then parses each box into it. A box that fails to parse
// fails the test with its text and skips the remaining boxes. Calling it again with another Soeg
// adds to the same store, which is how combined searches are built.
void koer(Kriterielager &lager, const Soeg &s, const Kriterielister &lister)
{
    lager.begynd(s.aabnet.tabel, s.aabnet.felt);
    for (const Boks &b : s.bokse)
        ASSERT_TRUE(parsning(lager, s.aabnet, s.art, b.boks, u(b.tekst), lister).gyldig()) << b.tekst;
}

// Each case gets a fresh archive from the fixture, so no case sees another case's data changes.
class Filterudfoersel : public ::testing::TestWithParam<Tilfaelde>
{
protected:
    Soegearkiv arkiv;
};

TEST_P(Filterudfoersel, FinderDeSammePosterSomEnHaandskrevetForespoergsel)
{
    const Tilfaelde &t = GetParam();
    Kriterielager lager;
    for (const Soeg &s : t.soegninger)
        koer(lager, s, arkiv.lister());
    const Filterresultat r = udfoer_filter(arkiv.db(), lager, {t.organisering, t.rettigheder});
    // Tables 0, 1 and 2 are compared. A table with no expected query is compared with all its
    // rows, meaning its window is left unfiltered.
    for (const int tabel : {0, 1, 2}) {
        static const char *alle[]
            = {"SELECT autonr FROM Journaler", "SELECT autonr FROM Materiale", "SELECT autonr FROM Samlinger"};
        const auto it = t.forventet.find(tabel);
        // it->second is used only when the case names this table; otherwise the all-rows query for
        // the table is run.
        const Poster forventet = arkiv.raekker(u(it == t.forventet.end() ? alle[tabel] : it->second));
        EXPECT_EQ(arkiv.vist(tabel, r), forventet) << "tabel " << tabel;
    }
}

const Kriterieboks MaterialeNavn = tekstboks(1, 3);
const Kriterieboks Loebenummer = talboks(1, 2);

// Each case names its expected rows by hand-written SQL, and SELECT 0 WHERE 0 yields no rows.
// Neighbouring cases show what one setting changes. BegivenhedensSted with rights 3 finds
// materials 1 and 2, while its twin with rights 0 finds only 1. FritekstDanskeBogstaver finds
// journal 3 for ÅRHUS, but arhus finds nothing. In SamlingsorganiseringJournalkrav, with
// organisation 2, the journal window stays unfiltered while the year criterion reaches materials
// and collections.
const Tilfaelde tilfaelde[] = {
    {"MaterialetsNavnIJournalorganisering",
     {{{1, 3}, {{MaterialeNavn, "kirke"}}}},
     0,
     3,
     {{0, "SELECT DISTINCT Journal FROM Materiale WHERE Navn LIKE '%kirke%'"},
      {1, "SELECT autonr FROM Materiale WHERE Navn LIKE '%kirke%'"}}},
    {"EtOrIEtFeltBliverIFeltet",
     {{{1, 3}, {{MaterialeNavn, "kirke or skole"}}}, {{1, 2}, {{Loebenummer, "1"}}}},
     0,
     3,
     {{0, "SELECT 1"}, {1, "SELECT 1"}}},
    {"MaterialetypeGennemOpslag",
     {{{1, 6}, {{listeboks(1, 6, "Materialetyper", "Betegnelse"), "genstand"}}}},
     0,
     3,
     {{0, "SELECT Journal FROM Materiale WHERE Materialetype = 102"},
      {1, "SELECT autonr FROM Materiale WHERE Materialetype = 102"}}},
    {"SamlingsnummerMedTypebogstav",
     {{{2, 2}, {{listeboks(2, 0, "samlingstyper", "typebogstav"), "=B"}, {talboks(2, 2), "7"}}}},
     0,
     3,
     {{0,
       "SELECT m.Journal FROM Materiale m JOIN Tilknytninger t ON t.post = m.autonr AND t.tabel = 1 "
       "WHERE t.Samling = 2"},
      {1, "SELECT post FROM Tilknytninger WHERE tabel = 1 AND Samling = 2"},
      {2, "SELECT 2"}}},
    {"SkabelonensTilknytningTaellerIkke",
     {{{2, 3}, {{tekstboks(2, 3), "=Kirker"}}}},
     0,
     3,
     {{0, "SELECT 1"}, {1, "SELECT 1"}, {2, "SELECT 1"}}},
    {"SamlingsorganiseringJournalkrav",
     {{{0, 1}, {{talboks(0, 1), "> 2000"}}}},
     2,
     3,
     {{1, "SELECT autonr FROM Materiale WHERE Journal IN (2, 3)"},
      {2,
       "SELECT DISTINCT t.Samling FROM Tilknytninger t JOIN Materiale m ON m.autonr = t.post "
       "WHERE t.tabel = 1 AND m.Journal IN (2, 3)"}}},
    {"MaterialetsSamlingerFeltet",
     {{{1, 7}, {{listeboks(-1, 0, "Samlinger", "navn"), "skole"}}}},
     0,
     3,
     {{0, "SELECT Journal FROM Materiale WHERE autonr IN (3, 5)"}, {1, "SELECT 3 UNION SELECT 5"}}},
    {"BegivenhedensSted",
     {{{1, 8}, {{listeboks(-4, 3, "Stednavne", "Navn"), "odense"}}, Soegeart::Begivenheder}},
     0,
     3,
     {{0, "SELECT 1"}, {1, "SELECT 1 UNION SELECT 2"}}},
    {"GaestFinderIkkeGennemFortroligBegivenhed",
     {{{1, 8}, {{listeboks(-4, 3, "Stednavne", "Navn"), "odense"}}, Soegeart::Begivenheder}},
     0,
     0,
     {{0, "SELECT 1"}, {1, "SELECT 1"}}},
    {"ToOpslagIOpslagstabellen",
     {{{1, 8},
       {{listeboks(-2, 3, "Opslag", "navn", "Begivenheder0"), "foto"},
        {listeboks(-4, 4, "Opslag", "navn", "steder0"), "<>fundsted"}},
       Soegeart::Begivenheder}},
     0,
     3,
     {{0, "SELECT 3"}, {1, "SELECT 5"}}},
    {"FritekstFuldTekst",
     {{{1, 8}, {{tekstboks(1, 8), "hemmel"}}, Soegeart::Begivenheder}},
     0,
     2,
     {{0, "SELECT 1"}, {1, "SELECT 2"}}},
    {"FritekstGaest",
     {{{1, 8}, {{tekstboks(1, 8), "hemmel or kirke"}}, Soegeart::Begivenheder}},
     0,
     0,
     {{0, "SELECT 1"}, {1, "SELECT 1"}}},
    {"FritekstDanskeBogstaver",
     {{{0, 4}, {{tekstboks(0, 4), "ÅRHUS"}}, Soegeart::Begivenheder}},
     0,
     1,
     {{0, "SELECT 3"}}},
    {"FritekstAaErIkkeA",
     {{{0, 4}, {{tekstboks(0, 4), "arhus"}}, Soegeart::Begivenheder}},
     0,
     3,
     {{0, "SELECT 0 WHERE 0"}}},
    {"LogGennemBegivenhederOgElementer",
     {{{7, 6}, {{datoboks(7, 6), ">= 01-05-2020"}}}},
     0,
     3,
     // Material 2 directly and through its event, journal 3 through its event; then across.
     {{0, "SELECT 1 UNION SELECT 3"}, {1, "SELECT 2 UNION SELECT 4 UNION SELECT 5"}, {2, "SELECT 2"}}},
    {"LogGaest",
     {{{7, 6}, {{datoboks(7, 6), "02-05-2020 or 03-05-2020"}}}},
     0,
     0,
     {{0, "SELECT 3"}, {1, "SELECT 4 UNION SELECT 5"}, {2, "SELECT 2"}}},
    {"FilerPaaStiOgBeskrivelse",
     {{{3, 3}, {{listeboks(3, 0, "Filer", "Beskrivelse"), "kirke"}, {listeboks(3, 3, "filstier", "sti"), "billeder"}}}},
     0,
     3,
     {{0, "SELECT 1 UNION SELECT 3"}, {1, "SELECT 1 UNION SELECT 5"}, {2, "SELECT 1 UNION SELECT 2"}}},
    {"FilerGaest",
     {{{3, 3}, {{listeboks(3, 0, "Filer", "Beskrivelse"), "skat"}}}},
     0,
     0,
     {{0, "SELECT 0 WHERE 0"}, {1, "SELECT 0 WHERE 0"}, {2, "SELECT 0 WHERE 0"}}},
};

// Raekkenavn is passed as gtest's name generator for the instances.
INSTANTIATE_TEST_SUITE_P(Soegning, Filterudfoersel, ::testing::ValuesIn(tilfaelde), Raekkenavn {});

// Whatever is typed becomes a bound value: no text changes the query or the archive.
class FjendtligTekst : public ::testing::TestWithParam<const char *>
{
protected:
    Soegearkiv arkiv;
};

TEST_P(FjendtligTekst, AendrerIntet)
{
    // Each text is tried three ways, as a name criterion, as free text and as a place lookup, each
    // in a fresh store.
    for (const Soeg &s :
         {Soeg {{1, 3}, {{MaterialeNavn, GetParam()}}},
          Soeg {{1, 8}, {{tekstboks(1, 8), GetParam()}}, Soegeart::Begivenheder},
          Soeg {{1, 8}, {{listeboks(-4, 3, "Stednavne", "Navn"), GetParam()}}, Soegeart::Begivenheder}}) {
        Kriterielager lager;
        koer(lager, s, arkiv.lister());
        const Filterresultat r = udfoer_filter(arkiv.db(), lager, {0, 3});
        // No material may match, whatever quotes, statement breaks, LIKE wildcards or full-text
        // operators the text holds.
        EXPECT_EQ(arkiv.vist(1, r), Poster {}) << GetParam();
    }
    // After all three searches, Materiale still has its 5 rows.
    EXPECT_EQ(arkiv.raekker(QStringLiteral("SELECT count(*) FROM Materiale")), Poster {5});
}

INSTANTIATE_TEST_SUITE_P(Soegning, FjendtligTekst,
                         ::testing::Values("'); DROP TABLE Materiale; --", "x\"; SELECT 1; --", "x' OR 'a'='a",
                                           "NEAR(odense kirke)", "zz%_\\", "qq\"* OR \"x"));

TEST(Fritekst, IndeksetFoelgerRaekkerne)
{
    Soegearkiv arkiv;
    db::Database &d = arkiv.db();
    Kriterielager lager;
    // The free-text search for klokke is set up once and run again after each change to
    // begivenhedsindeks, so the hits must follow the index rows directly.
    koer(lager, {{1, 8}, {{tekstboks(1, 8), "klokke"}}, Soegeart::Begivenheder}, arkiv.lister());
    EXPECT_EQ(arkiv.vist(1, udfoer_filter(d, lager, {0, 3})), Poster {});
    d.udfoer(QStringLiteral("INSERT INTO begivenhedsindeks (tabel, post, niveau, tekst) VALUES (1, 3, 2, 'Klokken')"));
    // Klokken matches and later klokkestabel does, since both begin with the searched word
    // whatever the case; Tårnur does not.
    EXPECT_EQ(arkiv.vist(1, udfoer_filter(d, lager, {0, 3})), Poster {3});
    d.udfoer(QStringLiteral("UPDATE begivenhedsindeks SET tekst = 'Tårnur' WHERE tabel = 1 AND post = 3"));
    EXPECT_EQ(arkiv.vist(1, udfoer_filter(d, lager, {0, 3})), Poster {});
    d.udfoer(QStringLiteral("UPDATE begivenhedsindeks SET tekst = 'klokkestabel' WHERE tabel = 1 AND post = 3"));
    EXPECT_EQ(arkiv.vist(1, udfoer_filter(d, lager, {0, 3})), Poster {3});
    d.udfoer(QStringLiteral("DELETE FROM begivenhedsindeks WHERE tabel = 1 AND post = 3"));
    EXPECT_EQ(arkiv.vist(1, udfoer_filter(d, lager, {0, 3})), Poster {});
}

// A free-text search alone leaves the event scratch table out, even one a former search filled.
TEST(Fritekst, LaeserIkkeEnGammelKladde)
{
    Soegearkiv arkiv;
    Kriterielager lager;
    koer(lager, {{1, 8}, {{listeboks(-4, 3, "Stednavne", "Navn"), "århus"}}, Soegeart::Begivenheder}, arkiv.lister());
    EXPECT_EQ(arkiv.vist(1, udfoer_filter(arkiv.db(), lager, {0, 3})), Poster {5});
    // Clearing the place criterion leaves the scratch table from the first search behind. The
    // filter for table 1 must not refer to it, and the free-text hits for odense are materials 1
    // and 2.
    lager.toem_begivenhedskriterium(1, -4, 3);
    koer(lager, {{1, 8}, {{tekstboks(1, 8), "odense"}}, Soegeart::Begivenheder}, arkiv.lister());
    const Filterresultat r = udfoer_filter(arkiv.db(), lager, {0, 3});
    EXPECT_FALSE(r.filtre.at(1).sql.contains(QStringLiteral("x_beg")));
    EXPECT_EQ(arkiv.vist(1, r), (Poster {1, 2}));
}

TEST(Filterudfoersel, LampernePeerPaaDeTaendteTabeller)
{
    Soegearkiv arkiv;
    Kriterielager lager;
    koer(lager, {{1, 3}, {{MaterialeNavn, "kirke"}}}, arkiv.lister());
    koer(lager, {{2, 3}, {{tekstboks(2, 3), "skole"}}}, arkiv.lister());
    // aktive_tabeller holds exactly the tables that have a switched-on criterion.
    EXPECT_EQ(udfoer_filter(arkiv.db(), lager, {0, 3}).aktive_tabeller, (std::set<int> {1, 2}));
    lager.sluk_alle();
    // With every criterion off, no table is active and no filter is built.
    const Filterresultat r = udfoer_filter(arkiv.db(), lager, {0, 3});
    EXPECT_TRUE(r.aktive_tabeller.empty());
    EXPECT_TRUE(r.filtre.empty());
}

} // namespace
} // namespace korvo::search::test
