/*
 * Tests inserting list entries into a free-text field at a point. find_punkt locates a point on
 * the cursor's line and how much of it to replace. udskrift turns an entry into text pieces
 * according to Udskriftsvalg. indsaet splices those pieces into the field and returns the new
 * text, the bold ranges and the cursor position, and indsaet_punkt inserts a bare point. Per-user
 * display settings for a point are saved with gem_listevisning and read with laes_listevisning.
 */
#include "lists/Indsaettelse.h"
#include "lists/Dispositionslister.h"
#include "lists/Listeposter.h"
#include "support/TestDatabase.h"

#include <gtest/gtest.h>

using namespace korvo;
using namespace korvo::lists;

namespace {

// One find_punkt case: the field, the cursor position, and the expected line start, replace length
// and point.
struct Punktfundraekke
{
    const char *navn;
    const char *felt;
    int markoer;
    int linjestart;
    int erstat;
    const char *punkt;
};

class FindPunkt : public ::testing::TestWithParam<Punktfundraekke>
{
};

TEST_P(FindPunkt, PaaMarkoerensLinje)
{
    const auto &r = GetParam();
    // erstat is the point's length when its line holds only the point and at most two trailing
    // blanks. Three blanks or a value after it give 0, though the point is still reported. A colon
    // on another line than the cursor's, or none at all, gives an empty point.
    const Punktfund f = find_punkt(QString::fromUtf8(r.felt), r.markoer);
    EXPECT_EQ(f.linjestart, r.linjestart);
    EXPECT_EQ(f.erstat, r.erstat);
    EXPECT_EQ(f.punkt, QString::fromUtf8(r.punkt));
}

INSTANTIATE_TEST_SUITE_P(Linjer, FindPunkt,
                         ::testing::Values(Punktfundraekke {"alene_sidst", "Tekst\nSted:", 8, 6, 5, "Sted:"},
                                           Punktfundraekke {"to_blanke_foer_skift", "Sted:  \nmere", 2, 0, 5, "Sted:"},
                                           Punktfundraekke {"tre_blanke", "Sted:   \nmere", 2, 0, 0, "Sted:"},
                                           Punktfundraekke {"med_vaerdi", "Sted: Odense", 11, 0, 0, "Sted:"},
                                           Punktfundraekke {"kolon_paa_naeste_linje", "Ingen\nSted:", 2, 0, 0, ""},
                                           Punktfundraekke {"ingen_kolon", "Ingen punkt", 3, 0, 0, ""},
                                           Punktfundraekke {"tomt_felt", "", 0, 0, 0, ""}),
                         [](const auto &i) { return std::string(i.param.navn); });

class IndsaettelseTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // A two-level list with levels named Reol and Hylde, holding Reol A (0001) and Øverste
        // hylde (0001.0001) under it.
        liste = opret_liste(t.db(), {QStringLiteral("Placering"), {QStringLiteral("Reol"), QStringLiteral("Hylde")}, 0},
                            3)
                    .liste;
        const Listeadgang a {liste, 3};
        const Postsvar reol = opret_listepost(t.db(), a, {{}, {}, true, QStringLiteral("Reol A")});
        opret_listepost(t.db(), a, {reol.post.koder, {}, true, QStringLiteral("Øverste hylde")});
        ind = laes_listeposter(t.db(), liste.nr);
    }
    test::TestDatabase t;
    Liste liste;
    Listeindhold ind;
};

} // namespace

TEST_F(IndsaettelseTest, PunktAleneErstattesAfFedtPunktToBlankeOgTekst)
{
    Udskriftsvalg v;
    v.kode = false;
    v.punkt = true;
    const QString felt = QStringLiteral("Godt bevaret.\nPlacering:");
    // The cursor is at the end, on the line that holds only "Placering:".
    const Punktfund f = find_punkt(felt, int(felt.size()));
    // linjestart 14 and erstat 10 make indsaet overwrite the ten characters of the point.
    const Indsat ud = indsaet(felt, f.linjestart, f.erstat, udskrift(liste, ind, ind.find(QStringLiteral("0001")), v));
    // The point comes back followed by two blanks, the description and a line break, because the
    // text ended there.
    EXPECT_EQ(ud.tekst, QStringLiteral("Godt bevaret.\nPlacering:  Reol A\n"));
    ASSERT_EQ(ud.fede.size(), 1);
    // Bold covers exactly the re-inserted point, from 14 for 10 characters.
    EXPECT_EQ(ud.fede[0].start, 14);
    EXPECT_EQ(ud.fede[0].laengde, 10);
    // The cursor lands after the added line break.
    EXPECT_EQ(ud.markoer, int(ud.tekst.size()));
}

TEST_F(IndsaettelseTest, OverordnedeOgKolonnenavneEfterValgene)
{
    const int hylde = ind.find(QStringLiteral("0001.0001"));
    Udskriftsvalg v;
    v.overordnede = true;
    // With parents, the code is followed by two blanks and the parent and entry texts joined by a
    // comma.
    EXPECT_EQ(udskrift(liste, ind, hylde, v).value(0).tekst, QStringLiteral(" 0001.0001  Reol A, Øverste hylde"));
    v.kolonnenavne = true;
    // Column names replace the joined text with one line per level, each prefixed by its level
    // name.
    EXPECT_EQ(udskrift(liste, ind, hylde, v).value(0).tekst,
              QStringLiteral(" 0001.0001\nReol: Reol A\nHylde: Øverste hylde"));
    // Column names need the parents, the parents need the description.
    v.beskrivelse = false;
    EXPECT_EQ(udskrift(liste, ind, hylde, v).value(0).tekst, QStringLiteral(" 0001.0001"));
    v.kode = false;
    // With neither code nor description there is nothing to insert.
    EXPECT_TRUE(udskrift(liste, ind, hylde, v).isEmpty());
}

TEST_F(IndsaettelseTest, LinjeskiftKunNaarLinjenFortsaetterEllerTekstenSlutter)
{
    const QList<Tekststykke> s {{QStringLiteral("X"), false}};
    // Replacing "A:" keeps the line break already there, so no second one is added.
    EXPECT_EQ(indsaet(QStringLiteral("A:\nB"), 0, 2, s).tekst, QStringLiteral("X\nB"));
    // The line goes on after the replaced part, so a break is put in to separate it.
    EXPECT_EQ(indsaet(QStringLiteral("A: rest\nB"), 0, 2, s).tekst, QStringLiteral("X\n rest\nB"));
    EXPECT_EQ(indsaet(QStringLiteral("A:"), 0, 2, s).tekst, QStringLiteral("X\n"));
    // Out-of-range positions from a stale selection are held inside the text.
    EXPECT_EQ(indsaet(QStringLiteral("ab"), 9, 9, s).tekst, QStringLiteral("abX\n"));

    // Position 12 lies in the second line, so the point goes at the start of that line.
    const Indsat p = indsaet_punkt(QStringLiteral("Linje et\nLinje to"), 12, QStringLiteral("Sted:"));
    EXPECT_EQ(p.tekst, QStringLiteral("Linje et\nSted: \nLinje to"));
    // Bold starts at 9, the start of the second line, and covers the point plus its blank, six
    // characters.
    EXPECT_EQ(p.fede.value(0).start, 9);
    EXPECT_EQ(p.fede.value(0).laengde, 6);
}

TEST_F(IndsaettelseTest, VisningenGemmesPerBrugerOgPunkt)
{
    // The default for a user with no saved setting.
    EXPECT_EQ(laes_listevisning(t.db(), 1, liste.punkt).tekst(), QStringLiteral("11000101"));
    Listevisning v;
    v.valg[2] = 2;
    v.automatisk_nummer = false;
    v.visning = 1;
    v.sortering = 3;
    gem_listevisning(t.db(), 1, liste.punkt, v);
    v.sortering = 4;
    gem_listevisning(t.db(), 1, liste.punkt, v);
    // Compared with the default, the digits for valg[2], the automatic number, the view and the
    // sort order have changed, and the sort order shows the value of the later save.
    EXPECT_EQ(laes_listevisning(t.db(), 1, liste.punkt).tekst(), QStringLiteral("11200014"));
    // User 2 still sees the default, so settings are kept per user.
    EXPECT_EQ(laes_listevisning(t.db(), 2, liste.punkt).tekst(), QStringLiteral("11000101"));
    // A damaged string falls back digit by digit.
    EXPECT_EQ(Listevisning::fra_tekst(QStringLiteral("19x")).tekst(), QStringLiteral("11000101"));
}
