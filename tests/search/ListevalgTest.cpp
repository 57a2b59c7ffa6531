/*
 * Checks the helpers that add or remove one entry in a list box's text, where entries are joined
 * by " or ", and the helpers that turn Ctrl+Enter and Ctrl+Tab into tokens inserted at the cursor.
 * It also checks the value lists that a list box's source offers, run against the Soegearkiv test
 * archive. Each Valg case holds the text before, an entry, and the texts expected after choosing
 * and after unchoosing that entry. er_valgt must agree with both results. Long registers such as
 * place names give a list only once some letters are given.
 */
#include "search/Listevalg.h"

#include "Kriteriedata.h"
#include "Soegearkiv.h"
#include "search/Vaerdiliste.h"

#include <gtest/gtest.h>

namespace korvo::search::test {
namespace {

// foer is the box text and punkt the entry being chosen or unchosen.
struct Valg
{
    std::string navn;
    const char *foer;
    const char *punkt;
    const char *valgt; // after choosing the entry
    const char *fravalgt; // after unchoosing it
};

void PrintTo(const Valg &v, std::ostream *os)
{
    *os << v.navn;
}

class Listevalg : public ::testing::TestWithParam<Valg>
{
};

// Matching is by whole entry and ignores case. Choosing "fri" in "Fri" leaves "Fri", and
// unchoosing it leaves an empty text. "Fri" is not found inside "Fri - kun thumbnails", so it is
// appended. An entry that itself holds " or ", such as "Sort or hvid", is removed as a whole.
TEST_P(Listevalg, VaelgOgFravaelg)
{
    const Valg &v = GetParam();
    const QString foer = QString::fromUtf8(v.foer);
    const QString punkt = QString::fromUtf8(v.punkt);
    EXPECT_EQ(vaelg_punkt(foer, punkt), QString::fromUtf8(v.valgt));
    EXPECT_EQ(fravaelg_punkt(foer, punkt), QString::fromUtf8(v.fravalgt));
    // Checks that er_valgt finds the entry after choosing it and no longer finds it after
    // unchoosing it, whatever the case.
    EXPECT_TRUE(er_valgt(vaelg_punkt(foer, punkt), punkt));
    EXPECT_FALSE(er_valgt(fravaelg_punkt(foer, punkt), punkt));
}

INSTANTIATE_TEST_SUITE_P(
    Tekster, Listevalg,
    ::testing::Values(Valg {"TomBoks", "", "Intern", "Intern", ""},
                      Valg {"Tilfoejes", "Fri", "Intern", "Fri or Intern", "Fri"},
                      Valg {"MidtImellem", "A or B or C", "B", "A or B or C", "A or C"},
                      Valg {"Forrest", "A or B or C", "A", "A or B or C", "B or C"},
                      Valg {"Bagerst", "A or B or C", "C", "A or B or C", "A or B"},
                      Valg {"Alene", "Fri", "fri", "Fri", ""},
                      Valg {"HeleNavnetIkkeDelAfEtAndet", "Fri - kun thumbnails", "Fri", "Fri - kun thumbnails or Fri",
                            "Fri - kun thumbnails"},
                      Valg {"HeleNavnetEfterDelAfEtAndet", "Fri - kun thumbnails or Fri or Intern", "Fri",
                            "Fri - kun thumbnails or Fri or Intern", "Fri - kun thumbnails or Intern"},
                      Valg {"StoreBogstaverIOr", "A OR B", "A", "A OR B", "B"},
                      Valg {"NavnMedOrIndeni", "Sort or hvid or Rød", "Sort or hvid", "Sort or hvid or Rød", "Rød"}),
    Raekkenavn {});

TEST(Tokens, CtrlEnterOgCtrlTab)
{
    // Only code 13 or 9, with just the first flag set, gives a token. Setting the second flag as
    // well, clearing the first flag, or using another code such as 65 gives an empty string.
    EXPECT_EQ(token_for_tast(13, true, false, false), QStringLiteral("<TNL>"));
    EXPECT_EQ(token_for_tast(9, true, false, false), QStringLiteral("<TAB>"));
    EXPECT_EQ(token_for_tast(13, true, true, false), QString());
    EXPECT_EQ(token_for_tast(9, false, false, false), QString());
    EXPECT_EQ(token_for_tast(65, true, false, false), QString());

    // The selection from 8 of length 1 is the space after "et". The token replaces it and the
    // cursor lands after the token, at 8 + 5 = 13.
    const Boksredigering r = indsaet_token(QStringLiteral("linje et linje to"), 8, 1, QStringLiteral("<TNL>"));
    EXPECT_EQ(r.tekst, QStringLiteral("linje et<TNL>linje to"));
    EXPECT_EQ(r.markoer, 13);
    // A selection starting past the end, at 5 in a two-letter text, appends the token.
    EXPECT_EQ(indsaet_token(QStringLiteral("ab"), 5, 3, QStringLiteral("<TAB>")).tekst, QStringLiteral("ab<TAB>"));
}

} // namespace
} // namespace korvo::search::test

// The value list of a list box: what its source offers, long registers only after the first
// letters or year.
namespace korvo::search::test {
namespace {

// The lambda passes an empty answer unless one is given, so the first lists are those offered
// without any letters.
TEST(Vaerdiliste, KildenGiverPunkterne)
{
    Soegearkiv arkiv;
    const auto liste = [&](const Kriterieboks &b, const char *svar = "") {
        return vaerdiliste(arkiv.db(), b, arkiv.lister(), QString::fromUtf8(svar));
    };
    EXPECT_EQ(liste(janejboks(2, 6)), (QStringList {QStringLiteral("Ja"), QStringLiteral("Nej")}));
    EXPECT_EQ(liste(listeboks(-1, 0, "Samlinger", "navn")),
              (QStringList {QStringLiteral("Kirker"), QStringLiteral("Skoler")}));
    // The event kinds: the lookup group of the field, top entries only.
    const QStringList arter = liste(listeboks(-2, 3, "Opslag", "navn", "Begivenheder0"));
    EXPECT_TRUE(arter.contains(QStringLiteral("Fotografering")));
    EXPECT_FALSE(arter.contains(QStringLiteral("Fundsted")));

    // The place box asks a question that is not about a year. Without an answer it gives no list,
    // and "år" matches Århus but not Odense.
    const Kriterieboks steder = listeboks(-4, 3, "stednavne", "navn");
    ASSERT_TRUE(vaerdiliste_spoergsmaal(steder));
    EXPECT_FALSE(vaerdiliste_spoergsmaal(steder)->aarstal);
    EXPECT_TRUE(liste(steder).isEmpty()); // no letters: no list
    EXPECT_EQ(liste(steder, "år"), QStringList {QStringLiteral("Århus")});
    // An answer made of quotes, a wildcard and SQL words must still give an empty list rather than
    // every place.
    EXPECT_TRUE(liste(steder, "%' OR 1=1 --").isEmpty());

    // The date column of perioder asks for a year, and an answer holding no year gives an empty
    // list.
    const Kriterieboks start {Bokstype::Opslag, -3, 7, QStringLiteral("perioder"), {}, QStringLiteral("dato1")};
    ASSERT_TRUE(vaerdiliste_spoergsmaal(start));
    EXPECT_TRUE(vaerdiliste_spoergsmaal(start)->aarstal);
    EXPECT_TRUE(liste(start, "sidste år").isEmpty());
    // The collections box has no question, which is why its list came without an answer above.
    EXPECT_FALSE(vaerdiliste_spoergsmaal(listeboks(-1, 0, "Samlinger", "navn")));
}

} // namespace
} // namespace korvo::search::test
