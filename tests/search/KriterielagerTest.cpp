// Composing the boxes of one search into the stores: fields, composites, event cells, tooltips.
#include "search/Kriterielager.h"

#include "Kriteriedata.h"

#include <gtest/gtest.h>

namespace korvo::search::test {
namespace {

// TEST_F builds this fixture anew for each test, so each test gets its own archive and an empty
// store, unlike the shared MedKriteriedata.
class Kriterielagring : public ::testing::Test
{
protected:
    // Runs the boxes in order as the search window does: start the opened field, then compose.
    void soeg(const Soegefelt &aabnet, const std::vector<UdfyldtBoks> &bokse, Soegeart art = Soegeart::Almindelig)
    {
        // A failed ASSERT here leaves only soeg, so the calling test goes on with whatever the
        // store then holds.
        ASSERT_EQ(tjek_bokse(bokse, data.lister()), std::nullopt);
        // begynd empties the opened field's condition and link query, as
        // LampernesTilstandOgNyStart checks, so calling soeg twice on one field starts afresh.
        lager.begynd(aabnet.tabel, aabnet.felt);
        for (const UdfyldtBoks &b : bokse)
            ASSERT_TRUE(parsning(lager, aabnet, art, b.boks, b.tekst, data.lister()).gyldig());
    }

    QString vist(int tabel, int felt) const { return lager.felt(tabel, felt).betingelse.vis(); }

    Kriteriedata data;
    Kriterielager lager;
};

TEST_F(Kriterielagring, SamlingsnummerSoegesPaaBogstavOgNummer)
{
    const Kriterieboks bogstav = listeboks(2, 0, "samlingstyper", "typebogstav");
    // The letter box sits on field 0 and the number box on field 2, and both are composed into
    // opened field 2, which is why field 0 stays empty.
    soeg({2, 2}, {{bogstav, QStringLiteral("=A or =B")}, {talboks(2, 2), QStringLiteral("7")}});

    const Betingelse &b = lager.felt(2, 2).betingelse;
    EXPECT_EQ(b.vis(),
              QStringLiteral("samlingstyper.typebogstav='A' or samlingstyper.typebogstav='B' and "
                             "Samlinger.Samlingsnummer=7"));
    EXPECT_TRUE(lager.felt(2, 0).betingelse.tom());
    EXPECT_EQ(lager.overskriftstip(2, 2).vis(), b.vis());
    // The text shows no parentheses, but the SQL has them: else "and" would bind first and let
    // collection 1 (A 5) through.
    EXPECT_EQ(data.udvaelg(
                  QStringLiteral("Samlinger JOIN samlingstyper ON Samlinger.Samlingstype = samlingstyper.autonr"), b),
              (std::vector<qint64> {2, 4}));

    // With the number box empty the letter alone is the condition.
    soeg({2, 2}, {{bogstav, QStringLiteral("=b")}, {talboks(2, 2), QString()}});
    // This second soeg rebuilds field (2, 2) from scratch, and the typed "b" keeps its lower case
    // in the shown text.
    EXPECT_EQ(vist(2, 2), QStringLiteral("samlingstyper.typebogstav='b'"));
}

TEST_F(Kriterielagring, FilhenvisningensBokseSamlesPaaStien)
{
    // All five file boxes compose into the path field 3. The two empty ones add nothing, and the
    // filled ones are joined with "and".
    soeg({3, 3},
         {{listeboks(3, 0, "Filer", "Beskrivelse"), QStringLiteral("kirke or skole")},
          {listeboks(3, 1, "Filer", "Arbejdskopi"), QString()},
          {listeboks(3, 2, "Filer", "Original"), QString()},
          {listeboks(3, 3, "filstier", "sti"), QStringLiteral("billeder")},
          {listeboks(3, 4, "filstier", "disk"), QStringLiteral("=d")}});
    const Betingelse &b = lager.felt(3, 3).betingelse;
    EXPECT_EQ(b.vis(),
              QStringLiteral("Filer.Beskrivelse Like '*kirke*' or Filer.Beskrivelse Like '*skole*' and "
                             "filstier.sti Like '*billeder*' and filstier.disk='d'"));
    for (int f : {0, 1, 2, 4})
        EXPECT_TRUE(lager.felt(3, f).betingelse.tom()) << f;
    EXPECT_EQ(lager.overskriftstip(3, 3).vis(), b.vis());
    // The expected rows are the two files on path 1 (/arkiv/billeder, disk D) whose descriptions
    // contain kirke or skole. File 4 shares the path but matches neither word, and "=d" matches
    // "D" regardless of case.
    EXPECT_EQ(data.udvaelg(QStringLiteral("Filer JOIN filstier ON Filer.Sti = filstier.autonr"), b),
              (std::vector<qint64> {1, 2}));
}

TEST_F(Kriterielagring, JournalaarOgNummerHarHverSitFelt)
{
    // Two conditions are set beforehand. Opening field (0, 1) with the number box empty must clear
    // (0, 2) but leave Materiale's (1, 3) alone.
    lager.felt(0, 2).betingelse = tolk_kriterium(talboks(0, 2), QStringLiteral("4"), data.lister()).betingelse;
    lager.felt(1, 3).betingelse = tolk_kriterium(tekstboks(1, 3), QStringLiteral("kirke"), data.lister()).betingelse;
    soeg({0, 1}, {{talboks(0, 1), QStringLiteral(">1990")}, {talboks(0, 2), QString()}});

    EXPECT_EQ(vist(0, 1), QStringLiteral("Journaler.Journalaar> 1990"));
    EXPECT_TRUE(lager.felt(0, 2).betingelse.tom()) << "the number box was shown empty";
    EXPECT_EQ(lager.overskriftstip(0, 1).vis(), vist(0, 1));
    EXPECT_TRUE(lager.overskriftstip(0, 2).tom());
    // Another table's criterion is left alone.
    EXPECT_EQ(vist(1, 3), QStringLiteral("Materiale.Navn Like '*kirke*'"));
}

TEST_F(Kriterielagring, ElementboksesBetingelserVisesSamletIFeltetsOverskrift)
{
    // Boxes of table -1 are stored under their own fields, but the header of the opened material
    // field 7 joins them with "and", still without parentheses.
    soeg({1, 7},
         {{listeboks(-1, 0, "Samlinger", "navn"), QStringLiteral("kirke")},
          {tekstboks(-1, 5), QStringLiteral("x or y")}});
    EXPECT_EQ(vist(-1, 0), QStringLiteral("Samlinger.navn Like '*kirke*'"));
    EXPECT_EQ(vist(-1, 5),
              QStringLiteral("Tilknytninger.Bemaerkninger Like '*x*' or Tilknytninger.Bemaerkninger Like '*y*'"));
    EXPECT_EQ(lager.overskriftstip(1, 7).vis(),
              QStringLiteral("Samlinger.navn Like '*kirke*' and "
                             "Tilknytninger.Bemaerkninger Like '*x*' or Tilknytninger.Bemaerkninger Like '*y*'"));
}

TEST_F(Kriterielagring, BegivenhedssoegningFylderCellerOgFriteksten)
{
    // Source "Opslag" with qualifier "Begivenheder0" yields the alias OpslagBegivenheder0 shown
    // below, and list "1" maps access names to codes.
    const Kriterieboks art = listeboks(-2, 3, "Opslag", "navn", "Begivenheder0");
    const Kriterieboks adgang = listeboks(-2, 5, "1");
    soeg({1, 8},
         {{tekstboks(1, 8), QStringLiteral("brand")},
          {art, QStringLiteral("foto")},
          {adgang, QStringLiteral("intern or fri")}},
         Soegeart::Begivenheder);

    EXPECT_EQ(vist(1, 8), QStringLiteral("Materiale.Begivenheder Like '*brand*'"));
    // The art cell is read back at index 1, while the next checks find the access box's index 0
    // empty.
    EXPECT_EQ(lager.begivenhedskriterium(1, -2, 3, 1).vis(), QStringLiteral("OpslagBegivenheder0.navn Like '*foto*'"));
    EXPECT_EQ(lager.begivenhedskriterium(1, -2, 5, 1).vis(),
              QStringLiteral("Begivenheder.Adgang=1 or Begivenheder.Adgang=0"));
    EXPECT_TRUE(lager.begivenhedskriterium(1, -2, 5, 0).tom());
    EXPECT_TRUE(lager.felt(-2, 3).betingelse.tom()) << "event boxes stay out of the ordinary store";
    EXPECT_EQ(lager.overskriftstip(1, 8).vis(),
              QStringLiteral("Materiale.Begivenheder Like '*brand*' and OpslagBegivenheder0.navn Like '*foto*' and "
                             "Begivenheder.Adgang=1 or Begivenheder.Adgang=0"));
    // "intern or fri" gives Adgang 1 or 0, which selects events 2 and 1; event 3 has Adgang 3.
    EXPECT_EQ(data.udvaelg(QStringLiteral("Begivenheder"), lager.begivenhedskriterium(1, -2, 5, 1)),
              (std::vector<qint64> {1, 2}));

    lager.toem_begivenhedskriterium(1, -2, 3);
    EXPECT_TRUE(lager.begivenhedskriterium(1, -2, 3, 1).tom());
}

TEST_F(Kriterielagring, LampernesTilstandOgNyStart)
{
    soeg({1, 3}, {{tekstboks(1, 3), QStringLiteral("kirke")}});
    soeg({1, 4}, {{tekstboks(1, 4), QStringLiteral("linje")}});
    EXPECT_TRUE(lager.felt(1, 3).aktiv);
    EXPECT_EQ(lager.felter(), (std::vector<std::pair<int, int>> {{1, 3}, {1, 4}}));

    lager.sluk_alle();
    EXPECT_FALSE(lager.felt(1, 3).aktiv);
    EXPECT_FALSE(lager.felt(1, 3).betingelse.tom()) << "switching off keeps the condition";

    // A link query is set so the next begynd can be seen to clear it together with the condition
    // and the tooltip.
    lager.felt(1, 3).linkforespoergsel = lager.felt(1, 3).betingelse;
    lager.begynd(1, 3);
    EXPECT_TRUE(lager.felt(1, 3).aktiv);
    EXPECT_TRUE(lager.felt(1, 3).betingelse.tom());
    EXPECT_TRUE(lager.felt(1, 3).linkforespoergsel.tom());
    EXPECT_TRUE(lager.overskriftstip(1, 3).tom());
}

TEST_F(Kriterielagring, UgyldigTekstSammensaetterIntet)
{
    // The number box refuses "2*3", and since parsning was never preceded by begynd and stored
    // nothing, the store lists no fields.
    const Tolkning t
        = parsning(lager, {0, 1}, Soegeart::Almindelig, talboks(0, 1), QStringLiteral("2*3"), data.lister());
    EXPECT_FALSE(t.gyldig());
    EXPECT_TRUE(lager.felter().empty());
}

} // namespace
} // namespace korvo::search::test
