/*
 * Tests the category register functions against a test database that SetUp seeds with two category
 * systems. The functions cover proposing and joining codes, saving with validation, numbering new
 * systems, each user's choice of shown systems and codes, search, indexing and deletion. Refusals
 * are written to the message recorder med, and its svar answers the questions the code asks. Each
 * test uses the fixed autonr values from SetUp, so the parent numbers in calls such as
 * foreslaa_kode(db(), 10) refer to those rows.
 */
#include "registers/Kategorier.h"
#include "elements/Elementarter.h"
#include "elements/Indekstekst.h"
#include "elements/Registerhierarki.h"
#include "registers/Registerdata.h"
#include "support/Meddelelsesoptager.h"
#include "support/TestDatabase.h"

#include <gtest/gtest.h>

using namespace korvo;
using namespace korvo::registers;

namespace {

// System 1 "Emner": 10 Bolig (code B) > 11 Møbler (B.07); 12 Landbrug (A1). System 2 "Steder
// i sognet" (no codes chosen by the user): 20 root, 21 Kirker (K).
class Kategorier : public ::testing::Test
{
protected:
    void SetUp() override
    {
        db().udfoer(QStringLiteral(
            "INSERT INTO kategorier (autonr, System, overordnet, kode, Navn, slettet) VALUES "
            "(1, 1, 0, '', 'Emner', 0), (10, 1, 1, 'B', 'Bolig', 0), (11, 1, 10, 'B.07', 'Møbler', 0), "
            "(12, 1, 1, 'A1', 'Landbrug', 0), (20, 2, 0, '', 'Steder i sognet', 0), (21, 2, 20, 'K', 'Kirker', 0)"));
    }
    db::Database &db() { return m_db.db(); }
    // Rights come first and the recorder third; rights 0 are refused when saving.
    Kategoriomgivelser omg(int rettigheder = 1) { return {rettigheder, 0, &med, {}}; }
    // Copies System from the parent through the SELECT, so the child lands in the parent's system;
    // if no row has autonr over, the insert adds nothing.
    void kode(qint64 over, const char *kode, bool slettet = false)
    {
        db().udfoer(QStringLiteral("INSERT INTO kategorier (System, overordnet, kode, Navn, slettet) "
                                   "SELECT System, ?1, ?2, 'x', ?3 FROM kategorier WHERE autonr = ?1"),
                    {over, QString::fromUtf8(kode), slettet ? 1 : 0});
    }

    test::TestDatabase m_db;
    test::Meddelelsesoptager med;
};

// One proposal case: the parent's code, its children's full codes and the suffix expected from
// foreslaa_kode.
struct Forslag
{
    const char *navn;
    const char *overkode;
    std::vector<const char *> boern;
    const char *forventet;
};

class Kodeforslag : public Kategorier, public ::testing::WithParamInterface<Forslag>
{
};

// The proposal never repeats a taken code.
TEST_P(Kodeforslag, FoelgerDenHoejesteKode)
{
    // Parent 100 sits in system 1 under the root, and its children get their codes through kode.
    const Forslag &f = GetParam();
    db().udfoer(QStringLiteral("INSERT INTO kategorier (autonr, System, overordnet, kode, Navn, slettet) VALUES "
                               "(100, 1, 1, ?1, 'Forælder', 0)"),
                {QString::fromUtf8(f.overkode)});
    for (const char *b : f.boern)
        kode(100, b);
    EXPECT_EQ(foreslaa_kode(db(), 100), QString::fromUtf8(f.forventet));
}

// Examples from the table: Q.9 and Q.10 give .11, so numbers compare as numbers; Q007 gives 008,
// keeping the width; after Æ comes Ø, after Å comes a, and after å there is no proposal.
INSTANTIATE_TEST_SUITE_P(Tabel, Kodeforslag,
                         ::testing::Values(Forslag {"Nul", "Q", {}, "A"}, Forslag {"Punktum", "Q", {"Q.07"}, ".08"},
                                           Forslag {"TalSomTal", "Q", {"Q.9", "Q.10"}, ".11"},
                                           Forslag {"ForanstilledeNuller", "Q", {"Q007"}, "008"},
                                           Forslag {"BogstaverEfterPlads", "Q", {"QA", "QZ", "QÆ"}, "Ø"},
                                           Forslag {"EfterStortAA", "Q", {"QÅ", "QB"}, "a"},
                                           Forslag {"EfterLilleaa", "Q", {"Qå"}, ""},
                                           Forslag {"LilleAEEfterz", "Q", {"Qz", "Qæ", "Qa"}, "ø"}),
                         [](const auto &i) { return std::string(i.param.navn); });

TEST_F(Kategorier, SlettedeKoderTaellerMed)
{
    // A deleted B.08 still counts as taken, so the proposal moves on to .09.
    kode(10, "B.08", true);
    EXPECT_EQ(foreslaa_kode(db(), 10), QStringLiteral(".09"));
    // A code that a deeper branch holds already is passed over.
    db().udfoer(QStringLiteral("INSERT INTO kategorier (System, overordnet, kode, Navn, slettet) VALUES "
                               "(1, 11, 'B.09', 'Forkert placeret', 0)"));
    EXPECT_EQ(foreslaa_kode(db(), 10), QStringLiteral(".010")); // the leading zero stays
}

// A suffix starting with a dot is appended as it is, a letter after a code ending in a digit is
// joined directly, a digit after a digit gets a dot, and an empty parent code gives the suffix
// alone.
TEST_F(Kategorier, FuldKodeFaarSkilletegnEfterReglerne)
{
    EXPECT_EQ(fuld_kode(QStringLiteral("B"), QStringLiteral(".08")), QStringLiteral("B.08"));
    EXPECT_EQ(fuld_kode(QStringLiteral("A1"), QStringLiteral("A")), QStringLiteral("A1A"));
    EXPECT_EQ(fuld_kode(QStringLiteral("A1"), QStringLiteral("3")), QStringLiteral("A1.3"));
    EXPECT_EQ(fuld_kode(QString(), QStringLiteral("5")), QStringLiteral("5"));
}

TEST_F(Kategorier, GemningAfviserUgyldigeKoder)
{
    // The proposal is placed under 10 Bolig, whose code is B, so .07 would repeat Møbler's B.07.
    Kategoriforslag f {0, Kategorivalg::Underordnet, 10, QStringLiteral(".3.1"), QStringLiteral("Stole")};
    // A return of 0 means nothing was saved, and the reason is the recorder's last message.
    EXPECT_EQ(gem_kategori(db(), f, omg()), 0);
    EXPECT_TRUE(
        med.beskeder.back().tekst.startsWith(QStringLiteral("Koden må kun indeholde et enkelt foranstillet punktum.")));
    f.kode = QStringLiteral(".07");
    EXPECT_EQ(gem_kategori(db(), f, omg()), 0);
    EXPECT_EQ(med.beskeder.back().tekst,
              QStringLiteral("Koden er ikke gyldig, da der allerede findes en kategori med den kode."));
    f.kode = QString();
    EXPECT_EQ(gem_kategori(db(), f, omg()), 0);
    EXPECT_EQ(med.beskeder.back().tekst, QStringLiteral("Du skal give kategorien en kode."));
    f.kode = QStringLiteral(".08");
    const qint64 nr = gem_kategori(db(), f, omg());
    // A saved category gets a positive number and its full code is stored, B.08 rather than .08.
    ASSERT_GT(nr, 0);
    EXPECT_EQ(laes_kategori(db(), nr)->kode, QStringLiteral("B.08"));
    EXPECT_EQ(gem_kategori(db(), f, omg(0)), 0); // a guest
}

TEST_F(Kategorier, NytSystemGenbrugerAldrigEtSlettetSystemsNummer)
{
    // The deleted system 3 is the highest, so the new system must be numbered 4.
    db().udfoer(QStringLiteral("INSERT INTO kategorier (System, overordnet, kode, Navn, slettet) VALUES "
                               "(3, 0, '', 'Gammelt', 1)"));
    const Kategoriforslag f {0, Kategorivalg::NytSystem, 0, {}, QStringLiteral("Genstande")};
    const qint64 nr = gem_kategori(db(), f, omg());
    EXPECT_EQ(laes_kategori(db(), nr)->system, 4);
    // Unknown to the user's row, the new system starts hidden.
    Kategorisystemer s = laes_kategorisystemer(db(), 1);
    s[1].vises = true;
    gem_kategorisystemer(db(), 1, s);
    // System 5 is created after user 1's row was saved, so the row has no entry for it and it
    // reads back hidden and without codes.
    db().udfoer(QStringLiteral("INSERT INTO kategorier (System, overordnet, kode, Navn, slettet) VALUES "
                               "(5, 0, '', 'Nyeste', 0)"));
    const Kategorisystemer igen = laes_kategorisystemer(db(), 1);
    EXPECT_FALSE(igen[5].vises);
    EXPECT_FALSE(igen[5].kode_vises);
}

TEST_F(Kategorier, SystemfilterOgSoegelistenFoelgerBrugerensValg)
{
    // Every system is shown, so the filter is an empty string rather than no filter at all.
    Kategorisystemer s = laes_kategorisystemer(db(), 1); // no row: everything shown with codes
    EXPECT_EQ(systemfilter(s), QString());
    // Each hit reads as code, name and system in parentheses, separated by two spaces.
    EXPECT_EQ(soeg_kategorier(db(), QStringLiteral("kirk"), s).kategorier.value(0).tekst,
              QStringLiteral("K  Kirker  (Steder i sognet)"));
    s[2].kode_vises = false; // shown, but without its codes
    EXPECT_EQ(soeg_kategorier(db(), QStringLiteral("kirk"), s).kategorier.value(0).tekst,
              QStringLiteral("Kirker  (Steder i sognet)"));
    s[1].vises = false;
    // Only the systems still shown appear in the filter.
    EXPECT_EQ(systemfilter(s), QStringLiteral(" and ( system = 2)"));
    EXPECT_EQ(soeg_kategorier(db(), QStringLiteral("Bolig"), s).antal, 0);
    s[2].vises = false;
    // With no system shown there is no filter at all, so the result is nullopt.
    EXPECT_EQ(systemfilter(s), std::nullopt);
}

TEST_F(Kategorier, SoegningViserHoejst100)
{
    // 250 children of Landbrug, all named x, so the search for x matches all of them.
    for (int i = 0; i < 250; ++i)
        kode(12, QStringLiteral("A1.%1").arg(i).toUtf8().constData());
    const Kategorisoegning s = soeg_kategorier(db(), QStringLiteral("x"), laes_kategorisystemer(db(), 1));
    // 100 hits plus one closing entry with data 0 that asks for the next 100.
    EXPECT_EQ(s.kategorier.size(), 101);
    EXPECT_EQ(s.kategorier.back().data, 0);
    EXPECT_EQ(s.kategorier.back().tekst, QStringLiteral("Vis de næste 100 kategorier"));
    EXPECT_EQ(s.etiket, QStringLiteral("Fundne kategorier: 250 (viser kun 100)"));
}

TEST_F(Kategorier, IndeksetHarKoderneUansetBrugerensValg)
{
    Kategorisystemer s = laes_kategorisystemer(db(), 1);
    s[1].kode_vises = false;
    gem_kategorisystemer(db(), 1, s);
    // The index text keeps the codes even though user 1 hid them.
    EXPECT_EQ(elements::kategoriens_indekshierarki(db(), 11), QStringLiteral("B  Bolig Emner"));
    test::materiale_med_element(db(), elements::Kategori, 11);
    elements::indekser_post(db(), 1, 1);
    EXPECT_TRUE(test::materialets_indeks(db()).contains(QStringLiteral("B.07  Møbler B  Bolig Emner")));
    // Renaming a category above re-indexes the records below it.
    ASSERT_EQ(gem_kategori(db(), {10, Kategorivalg::Underordnet, 1, {}, QStringLiteral("Boliger")}, omg()), 10);
    EXPECT_TRUE(test::materialets_indeks(db()).contains(QStringLiteral("B  Boliger Emner")));
}

TEST_F(Kategorier, SletningAfvisesNaarDenBruges)
{
    test::materiale_med_element(db(), elements::Kategori, 10);
    // A category that a record uses is refused with a message giving how many uses there are.
    EXPECT_FALSE(slet_kategori(db(), 10, QStringLiteral("B  Bolig"), omg()));
    EXPECT_EQ(med.beskeder.back().tekst,
              QStringLiteral("Kategorien B  Bolig benyttes 1 steder i databasen, så den kan ikke slettes"));
    const QString foer = test::stempel(db(), "kategorier");
    // The recorder answers yes to the question that deletion asks.
    med.svar = {true};
    EXPECT_TRUE(slet_kategori(db(), 12, QStringLiteral("A1  Landbrug"), omg()));
    // A deleted category stays as a row marked slettet, and the table's stamp changes.
    EXPECT_TRUE(laes_kategori(db(), 12)->slettet);
    EXPECT_NE(test::stempel(db(), "kategorier"), foer);
}

} // namespace
