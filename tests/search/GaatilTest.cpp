// Going to a record, bookmarks and remembered criteria.
#include "search/Gaatil.h"

#include "Kriteriedata.h"
#include "Soegearkiv.h"
#include "db/Database.h"
#include "platform/KorvoFejl.h"
#include "search/Bogmaerker.h"
#include "search/Soegelayout.h"
#include "search/Soegning.h"
#include "search/Tidligeresoegninger.h"
#include "support/Meddelelsesoptager.h"

#include <gtest/gtest.h>

namespace korvo::search::test {
namespace {

// Fixture whose Soegning passes each filter result to a callback. The callback stores it in
// resultat, or throws when fejl_i_vinduerne is set, as a window that fails while showing it would.
// arkiv is declared before soegning, so its database exists when soegning is constructed.
class Gaatil : public ::testing::Test
{
protected:
    Gaatil()
        : soegning(arkiv.db(), {0, 3},
                   {[this](const Filterresultat &r) {
                        if (fejl_i_vinduerne)
                            throw KorvoFejl(KorvoFejl::UgyldigHandling, QStringLiteral("vinduet"));
                        resultat = r;
                    },
                    {}})
    {
    }

    // Starts the field in the search's store and parses one box into it with an ordinary search;
    // text that will not parse fails the test.
    void soeg(const Soegefelt &aabnet, const Kriterieboks &b, const char *tekst)
    {
        soegning.lager().begynd(aabnet.tabel, aabnet.felt);
        ASSERT_TRUE(
            parsning(soegning.lager(), aabnet, Soegeart::Almindelig, b, QString::fromUtf8(tekst), arkiv.lister())
                .gyldig());
    }

    Soegearkiv arkiv;
    Soegning soegning;
    Filterresultat resultat;
    bool fejl_i_vinduerne = false;
    korvo::test::Meddelelsesoptager med;
};

TEST_F(Gaatil, EnPostErstatterSoegningenOgDeAndreKriterierSlukkes)
{
    soeg({1, 3}, tekstboks(1, 3), "kirke");
    soeg({2, 3}, tekstboks(2, 3), "skole");
    // The window's first field, which going to a record borrows, gets its own condition first and
    // is then switched off, so the test can see how it comes back.
    const int laant = foerste_vinduesfelt(1);
    soeg({1, laant}, tekstboks(1, laant), "7");
    soegning.lager().felt(1, laant).aktiv = false;

    // Going to material 2 replaces the search: its journal 1 and its collections 1 and 2 are
    // shown.
    ASSERT_TRUE(gaa_til_post(soegning, 1, 2, Oprindelse::Bogmaerke, {1, 3, &med}));
    EXPECT_EQ(arkiv.vist(1, resultat), (Poster {2}));
    EXPECT_EQ(arkiv.vist(0, resultat), (Poster {1}));
    EXPECT_EQ(arkiv.vist(2, resultat), (Poster {1, 2}));
    // The borrowed field has its own condition back, switched off; the others are kept, off.
    EXPECT_EQ(soegning.lager().felt(1, laant).betingelse.vis(), QStringLiteral("Materiale.Loebenummer Like '*7*'"));
    EXPECT_FALSE(soegning.lager().felt(1, laant).aktiv);
    EXPECT_FALSE(soegning.lager().felt(1, 3).aktiv);
    EXPECT_FALSE(soegning.lager().felt(1, 3).betingelse.tom());
    // No criterion on table 1 stays switched on.
    EXPECT_FALSE(soegning.aktiv(1));
}

TEST(Gaatilfelt, LaanerVinduetsFoersteKontrol)
{
    // Material's journal key and the log's record number are catalogued first but not shown.
    const std::pair<int, int> forventet[] = {{0, 1}, {1, 2}, {2, 1}, {4, 1}, {5, 1}, {7, 4}};
    for (const auto &[tabel, felt] : forventet)
        EXPECT_EQ(foerste_vinduesfelt(tabel), felt) << tabel;
}

TEST_F(Gaatil, DetLaanteFeltGivesTilbageNaarFilteretFejler)
{
    // Here the callback throws during gaa_til_post. The exception reaches the caller, and the
    // borrowed field keeps its earlier condition text, now switched off.
    const int laant = foerste_vinduesfelt(0);
    soeg({0, laant}, talboks(0, laant), "1990");
    const QString foer = soegning.lager().felt(0, laant).betingelse.vis();
    fejl_i_vinduerne = true;
    EXPECT_THROW(gaa_til_post(soegning, 0, 3, Oprindelse::Bogmaerke, {1, 3, &med}), KorvoFejl);
    EXPECT_EQ(soegning.lager().felt(0, laant).betingelse.vis(), foer);
    EXPECT_FALSE(soegning.lager().felt(0, laant).aktiv);
}

TEST_F(Gaatil, BegivenhedGaarTilSinPost)
{
    // Table -2 with record 13 leads the journal window to show journal 3.
    ASSERT_TRUE(gaa_til_post(soegning, -2, 13, Oprindelse::Henvisning, {1, 3, &med}));
    EXPECT_EQ(arkiv.vist(0, resultat), (Poster {3}));
}

TEST_F(Gaatil, EtBogmaerkeTilEnSlettetPostTilbydesSlettet)
{
    db::Database &d = arkiv.db();
    // The name holds an apostrophe and double quotes, and record 99 does not exist.
    const QString navn = QStringLiteral("Per's \"bedste\"");
    ASSERT_EQ(gem_bogmaerke(d, 1, 1, 99, navn), Bogmaerkeudfald::Oprettet);
    med.svar = {true};
    // The queued yes accepts the offered deletion. One message titled Ugyldigt bogmærke is shown,
    // and afterwards the bookmark is gone.
    EXPECT_FALSE(gaa_til_post(soegning, 1, 99, Oprindelse::Bogmaerke, {1, 3, &med}));
    ASSERT_EQ(med.beskeder.size(), 1);
    EXPECT_EQ(med.beskeder[0].titel, QStringLiteral("Ugyldigt bogmærke"));
    EXPECT_TRUE(laes_bogmaerker(d, 1, false).empty());
}

TEST_F(Gaatil, EnHenvisningTilEnSlettetPostSlettesGennemSletningen)
{
    db::Database &d = arkiv.db();
    // Row 41 refers to the missing record 99 through Hovedfelt; row 42 refers to an existing
    // record.
    d.udfoer(QStringLiteral("INSERT INTO Elementer (autonr, tabel, post, Hovedfelt, Metode, Samlet_tekst) VALUES "
                            "(41, -12, 11, 99, 1, 'se også'), (42, -12, 11, 2, 1, 'findes')"));
    med.svar = {true};
    // Accepting the removal moves only row 41 into Elementer_slettet, and row 42 stays.
    EXPECT_FALSE(gaa_til_post(soegning, 1, 99, Oprindelse::Henvisning, {1, 3, &med}));
    EXPECT_EQ(arkiv.raekker(QStringLiteral("SELECT autonr FROM Elementer WHERE tabel = -12")), (Poster {42}));
    EXPECT_EQ(arkiv.raekker(QStringLiteral("SELECT autonr FROM Elementer_slettet WHERE tabel = -12")), (Poster {41}));
}

TEST(Bogmaerker, EtPrPostMedEtNavnIkkeToGange)
{
    Soegearkiv arkiv;
    db::Database &d = arkiv.db();
    // A blank name is refused. Kirke'n on record 3 clashes with the same name on record 2, but
    // kirke'n differs in case and is accepted. Saving Tårnet on record 2 renames that record's
    // bookmark, so each record keeps one. The call that starts with 2 is counted apart and may
    // reuse Kirke'n.
    EXPECT_EQ(gem_bogmaerke(d, 1, 1, 2, QStringLiteral("  ")), Bogmaerkeudfald::TomtNavn);
    EXPECT_EQ(gem_bogmaerke(d, 1, 1, 2, QStringLiteral("Kirke'n")), Bogmaerkeudfald::Oprettet);
    EXPECT_EQ(gem_bogmaerke(d, 1, 1, 3, QStringLiteral("Kirke'n")), Bogmaerkeudfald::NavnetFindes);
    EXPECT_EQ(gem_bogmaerke(d, 1, 1, 3, QStringLiteral("kirke'n")), Bogmaerkeudfald::Oprettet);
    EXPECT_EQ(gem_bogmaerke(d, 1, 1, 2, QStringLiteral("Tårnet")), Bogmaerkeudfald::Omdoebt);
    EXPECT_EQ(gem_bogmaerke(d, 2, 0, 1, QStringLiteral("Kirke'n")), Bogmaerkeudfald::Oprettet);
    // A last-position row (no name) is no bookmark.
    d.udfoer(QStringLiteral("INSERT INTO bogmaerker (bruger, tabel, idnummer, beskrivelse) VALUES (1, 1, 4, '')"));

    std::vector<QString> navne;
    for (const Bogmaerke &b : laes_bogmaerker(d, 1, false))
        navne.push_back(b.navn);
    // The nameless row is skipped, leaving three names in this order; with the flag set, two rows
    // are read.
    EXPECT_EQ(navne,
              (std::vector<QString> {QStringLiteral("Kirke'n"), QStringLiteral("kirke'n"), QStringLiteral("Tårnet")}));
    EXPECT_EQ(laes_bogmaerker(d, 1, true).size(), 2U);
    const Bogmaerke andens = laes_bogmaerker(d, 2, true).front();
    // The bookmark saved under 2 can be deleted only by passing 2.
    EXPECT_FALSE(slet_bogmaerke(d, 1, andens.autonr));
    EXPECT_TRUE(slet_bogmaerke(d, 2, andens.autonr));
}

TEST(Gaatilposition, UdenforUdvalgetAfvisesMedAntallet)
{
    int p = 0;
    // Accepted positions run from 1 to the count, here 5. Other numbers and non-numbers give an
    // error text, and surrounding spaces are trimmed before 5 is written to p.
    EXPECT_EQ(positionsfejl(QStringLiteral("0"), 5, &p),
              QStringLiteral("Tallet er ugyldigt - det skal være mindst 1 og højst 5"));
    EXPECT_FALSE(positionsfejl(QStringLiteral("6"), 5, &p).isEmpty());
    EXPECT_FALSE(positionsfejl(QStringLiteral("x"), 5, &p).isEmpty());
    EXPECT_TRUE(positionsfejl(QStringLiteral(" 5 "), 5, &p).isEmpty());
    EXPECT_EQ(p, 5);
}

TEST(Tidligeresoegninger, SidsteKriteriumOgJaNejEnRaekke)
{
    Soegearkiv arkiv;
    db::Database &d = arkiv.db();
    const Sted sted {1, 1, 3};
    // Saving kirke again moves it to the front without adding a second row, so the list is kirke,
    // skole and the last text is kirke. An empty text clears the last text without adding to the
    // list.
    husk_kriterium(d, sted, 0, QStringLiteral("kirke"), false);
    husk_kriterium(d, sted, 0, QStringLiteral("skole"), false);
    husk_kriterium(d, sted, 0, QStringLiteral("kirke"), false);
    Tidligere t = laes_tidligere(d, sted, 0);
    EXPECT_EQ(t.tekster, (QStringList {QStringLiteral("kirke"), QStringLiteral("skole")}));
    EXPECT_EQ(t.sidst, QStringLiteral("kirke"));
    husk_kriterium(d, sted, 0, QString(), false);
    EXPECT_EQ(laes_tidligere(d, sted, 0).sidst, QString());

    // With the last argument true, index 1 keeps a single row that each new value replaces, so
    // only nej is kept. Two rows for index 0 plus one for index 1 make 3, and clearing index 0
    // leaves 1.
    husk_kriterium(d, sted, 1, QStringLiteral("ja"), true);
    husk_kriterium(d, sted, 1, QStringLiteral("nej"), true);
    t = laes_tidligere(d, sted, 1);
    EXPECT_EQ(t.tekster, QStringList {QStringLiteral("nej")});
    EXPECT_EQ(t.sidst, QStringLiteral("nej"));
    EXPECT_EQ(antal_tidligere(d, sted), 3);
    slet_tidligere(d, sted, 0);
    EXPECT_EQ(antal_tidligere(d, sted), 1);
}

// "Søg" starts afresh, "Søg kombineret" keeps the other criteria.
TEST(Soegevindue, SoegSlukkerDeAndreKombineretBeholderDem)
{
    Soegearkiv arkiv;
    Soegning s(arkiv.db(), {0, 3});
    const Sted navn {1, 1, 3};
    const Sted samling {1, 2, 3};
    // kirke on the material name starts afresh, and skole on the collection name is added with the
    // combined flag. Both stay switched on, and materials 3 and 5 match both.
    saml_soegning(s, navn, soegelayout(1, 3), {QStringLiteral("kirke")}, false, 0, arkiv.lister());
    saml_soegning(s, samling, soegelayout(2, 3), {QStringLiteral("skole")}, true, 0, arkiv.lister());
    EXPECT_TRUE(s.lager().felt(1, 3).aktiv);
    EXPECT_TRUE(s.lager().felt(2, 3).aktiv);
    s.udfoer();
    EXPECT_EQ(arkiv.vist(1, s.seneste()), (Poster {3, 5}));
    // A plain search on the collection name switches the material criterion off, leaving only
    // material 1.
    saml_soegning(s, samling, soegelayout(2, 3), {QStringLiteral("kirke")}, false, 0, arkiv.lister());
    EXPECT_FALSE(s.lager().felt(1, 3).aktiv);
    s.udfoer();
    EXPECT_EQ(arkiv.vist(1, s.seneste()), (Poster {1}));
    EXPECT_EQ(s.resultat(1), QList<qint64> {1});
    // Texts searched in the collection field are remembered newest first.
    EXPECT_EQ(laes_tidligere(arkiv.db(), samling, 0).tekster,
              (QStringList {QStringLiteral("kirke"), QStringLiteral("skole")}));
}

} // namespace
} // namespace korvo::search::test
