/*
 * Tests material types (gem_type, laes_type and slet_type under a Typekontekst) and measurement
 * units (gem_enhed, laes_enhed, grundenheder and omregn). Each changing call takes the user's
 * rights and reports refusals as messages through the recorder, whose newest message the tests
 * compare. Types carry an upper-case type letter that a child type takes from its parent, and
 * deleting a type also removes the templates built on it, together with their events, elements and
 * links. Unit factors are read strictly as decimal numbers written with a comma.
 */
#include "elements/Elementarter.h"
#include "registers/Enheder.h"
#include "registers/Registerdata.h"
#include "registers/Typer.h"
#include "support/Meddelelsesoptager.h"
#include "support/TestDatabase.h"

#include <gtest/gtest.h>

#include <functional>

using namespace korvo;
using namespace korvo::registers;

namespace {

class Typer : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Træsnit (601) is a child of Xylografi and shares its letter X; Vokstavler (602) stands
        // alone with W.
        db().udfoer(QStringLiteral("INSERT INTO materialetyper (autonr, typebogstav, betegnelse, overordnet, slettet) "
                                   "VALUES (600, 'X', 'Xylografi', 0, 0), (601, 'X', 'Træsnit', 600, 0), "
                                   "(602, 'W', 'Vokstavler', 0, 0)"));
    }
    db::Database &db() { return m_db.db(); }
    // Built once per fixture object from typekontekst(1), before SetUp runs.
    const Typekontekst k = typekontekst(1);

    test::TestDatabase m_db;
    test::Meddelelsesoptager med;
};

TEST_F(Typer, OmdoebningBeholderTypebogstavet)
{
    // The fields are autonr, parent, letter and name; renaming an existing type keeps its letter X
    // even though Q is given.
    const Typeforslag f {600, 0, QStringLiteral("Q"), QStringLiteral("Xylografier")};
    ASSERT_EQ(gem_type(db(), k, f, 3, med), 600);
    const auto t = laes_type(db(), k, 600);
    EXPECT_EQ(t->bogstav, QStringLiteral("X"));
    EXPECT_EQ(t->betegnelse, QStringLiteral("Xylografier"));
}

TEST_F(Typer, NyTypeTjekkesFoerDenGemmes)
{
    // Yields an empty string when no message has arrived yet.
    const auto sidste = [&] { return med.beskeder.isEmpty() ? QString() : med.beskeder.back().tekst; };
    EXPECT_EQ(gem_type(db(), k, {0, 0, QString(), QStringLiteral("Ny")}, 3, med), 0);
    EXPECT_EQ(sidste(), QStringLiteral("Du skal angive et typebogstav."));
    // The letter is upper-cased before the clash check, so 'x' collides with X.
    EXPECT_EQ(gem_type(db(), k, {0, 0, QStringLiteral("x"), QStringLiteral("Ny")}, 3, med), 0);
    EXPECT_EQ(sidste(),
              QStringLiteral("Typebogstavet  'X'  er allerede i brug, du er nødt til at vælge et andet typebogstav."));
    EXPECT_EQ(gem_type(db(), k, {0, 0, QStringLiteral("1"), QStringLiteral("Ny")}, 3, med), 0);
    EXPECT_EQ(sidste(), QStringLiteral("Materialetyper kan kun benytte store bogstaver, ikke andre tegn."));
    // A child of 600 takes X, and the name check ignores case, so this clashes with Træsnit.
    EXPECT_EQ(gem_type(db(), k, {0, 600, QString(), QStringLiteral("træsnit")}, 3, med), 0);
    EXPECT_TRUE(sidste().startsWith(QStringLiteral("Kombinationen af typebogstavet  'X'  og navnet  'træsnit'")));
    EXPECT_EQ(gem_type(db(), k, {0, 0, QStringLiteral("æ"), QString()}, 3, med), 0);
    EXPECT_EQ(sidste(), QStringLiteral("Du skal give materialetypen et navn."));
    // Rights below 3 may not change types, whatever the window shows.
    EXPECT_EQ(gem_type(db(), k, {0, 0, QStringLiteral("æ"), QStringLiteral("Ædelstene")}, 2, med), 0);
    const qint64 nr = gem_type(db(), k, {0, 0, QStringLiteral("æ"), QStringLiteral("Ædelstene")}, 3, med);
    ASSERT_GT(nr, 0);
    // æ is stored upper-cased as Æ.
    EXPECT_EQ(laes_type(db(), k, nr)->bogstav, QStringLiteral("Æ"));
    // A child type takes its parent's letter whatever letter is given.
    const qint64 under = gem_type(db(), k, {0, 600, QStringLiteral("Q"), QStringLiteral("Kobberstik")}, 3, med);
    EXPECT_EQ(laes_type(db(), k, under)->bogstav, QStringLiteral("X"));
}

TEST_F(Typer, EnTypeIBrugKanIkkeSlettes)
{
    // Two material records use Træsnit, and the message below gives that count.
    db().udfoer(QStringLiteral("INSERT INTO Materiale (Navn, Materialetype) VALUES ('a', 601), ('b', 601)"));
    EXPECT_FALSE(slet_type(db(), k, 601, QStringLiteral("Træsnit"), 3, 0, med));
    EXPECT_EQ(
        med.beskeder.back().tekst,
        QStringLiteral("Materialetypen 'Træsnit' kan ikke slettes, da den benyttes 2 steder i tabellen Materiale."));
    EXPECT_TRUE(laes_type(db(), k, 601));
}

TEST_F(Typer, SletningTagerSkabelonerneMedDeresBegivenheder)
{
    // Template 70 is built on Vokstavler and template 71 on Xylografi; each one gets an event, an
    // element in that event and a link below.
    db().udfoer(QStringLiteral("INSERT INTO Skabelon_materiale (autonr, Navn, Materialetype, bruger) VALUES "
                               "(70, 'Tavle', 602, 1), (71, 'Andet', 600, 1)"));
    for (const qint64 skabelon : {70, 71}) {
        db().udfoer(QStringLiteral("INSERT INTO Begivenheder (tabel, post, art, visnummer) VALUES (15, ?1, 3, 1)"),
                    {skabelon});
        db().udfoer(QStringLiteral("INSERT INTO Elementer (tabel, post, Hovedfelt, visnummer) VALUES (-4, ?1, 1, 1)"),
                    {db().seneste_autonr()});
        db().udfoer(QStringLiteral("INSERT INTO Tilknytninger (tabel, post, Samling) VALUES (15, ?1, 1)"), {skabelon});
    }
    const QString foer = test::stempel(db(), "materialetyper");
    med.svar = {true};
    // The display text passed in is quoted verbatim in the question, spaces included.
    ASSERT_TRUE(slet_type(db(), k, 602, QStringLiteral("W   Vokstavler"), 3, 0, med));
    EXPECT_EQ(med.beskeder.back().tekst,
              QStringLiteral("Er du sikker på at du vil slette materialetypen 'W   "
                             "Vokstavler' og eventuelle skabeloner, der bygger på den?"));
    EXPECT_FALSE(laes_type(db(), k, 602));
    const auto antal = [&](const char *sql) { return test::antal(db(), QString::fromUtf8(sql)); };
    // Only template 70 and the rows hanging off it go; each count of 1 is template 71 and its
    // rows.
    EXPECT_EQ(antal("SELECT count(*) FROM Skabelon_materiale WHERE autonr IN (70, 71)"), 1);
    EXPECT_EQ(antal("SELECT count(*) FROM Begivenheder WHERE tabel = 15 AND post IN (70, 71)"), 1);
    // No element is left pointing at a removed event.
    EXPECT_EQ(antal("SELECT count(*) FROM Elementer WHERE post NOT IN (SELECT autonr FROM Begivenheder)"), 0);
    EXPECT_EQ(antal("SELECT count(*) FROM Tilknytninger WHERE tabel = 15 AND post IN (70, 71)"), 1);
    EXPECT_NE(test::stempel(db(), "materialetyper"), foer);
}

class Enheder : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Two units in group 2, with factors used by the conversion table below.
        db().udfoer(QStringLiteral("INSERT INTO måleenheder (autonr, navn, gruppe, grundenhed, faktor) VALUES "
                                   "(900, 'Alen', 2, 0, 0.6277), (901, 'Fod', 2, 0, 0.31385)"));
    }
    db::Database &db() { return m_db.db(); }

    test::TestDatabase m_db;
    test::Meddelelsesoptager med;
};

TEST_F(Enheder, EtNavnDerFindesAfvisesOgsaaVedOmdoebning)
{
    // The message quotes the name as typed, not the stored Fod.
    const QString findes = QStringLiteral("Der findes allerede en måleenhed med navnet fod, så du må finde et andet "
                                          "navn til denne måleenhed - eller bruge den allerede definerede.");
    // The fields are autonr, name, group and factor text, and the argument after them is the
    // rights.
    EXPECT_EQ(gem_enhed(db(), {0, QStringLiteral("fod"), 2, QStringLiteral("0,3")}, 1, med), 0);
    EXPECT_EQ(med.beskeder.back().tekst, findes);
    // Renaming Alen to an existing name is refused and leaves Alen unchanged.
    EXPECT_EQ(gem_enhed(db(), {900, QStringLiteral("fod"), 2, QStringLiteral("0,6")}, 1, med), 0);
    EXPECT_EQ(med.beskeder.back().tekst, findes);
    EXPECT_EQ(laes_enhed(db(), 900)->navn, QStringLiteral("Alen"));
    // Its own name in other letters is no clash.
    EXPECT_EQ(gem_enhed(db(), {900, QStringLiteral("alen"), 2, QStringLiteral("0,63")}, 1, med), 900);
    EXPECT_DOUBLE_EQ(laes_enhed(db(), 900)->faktor, 0.63);
}

TEST_F(Enheder, FaktorOgSystemenhederTjekkes)
{
    // Trailing characters make the whole factor invalid; the number in front is not used.
    EXPECT_EQ(gem_enhed(db(), {0, QStringLiteral("Tomme"), 2, QStringLiteral("2,5abc")}, 1, med), 0);
    EXPECT_EQ(med.beskeder.back().tekst, QStringLiteral("Du skal angive en omregningsfaktor"));
    // A zero factor is refused as well.
    EXPECT_EQ(gem_enhed(db(), {0, QStringLiteral("Tomme"), 2, QStringLiteral("0")}, 1, med), 0);
    // value(0) gives a default unit with autonr 0 when the group has no base unit, which the
    // assertion guards against.
    const Maaleenhed grund = grundenheder(db(), 2).value(0);
    ASSERT_GT(grund.autonr, 0);
    // The group's base unit may not be edited.
    EXPECT_EQ(gem_enhed(db(), {grund.autonr, QStringLiteral("Meter2"), 2, QStringLiteral("1")}, 1, med), 0);
    EXPECT_EQ(med.beskeder.back().tekst, systemenhed_tekst());
    EXPECT_EQ(gem_enhed(db(), {0, QStringLiteral("Tomme"), 2, QStringLiteral("0,0254")}, 0, med), 0); // a guest
    const QString foer = test::stempel(db(), "maaleenheder");
    const qint64 nr = gem_enhed(db(), {0, QStringLiteral("Tomme"), 2, QStringLiteral("0,0254")}, 1, med);
    ASSERT_GT(nr, 0);
    EXPECT_NE(test::stempel(db(), "maaleenheder"), foer);
}

// One row of the conversion table: the input text and the expected output.
struct Maaling
{
    const char *tekst;
    const char *ud;
};

class Omregning : public Enheder, public ::testing::WithParamInterface<Maaling>
{
};

TEST_P(Omregning, LaeserTalletStrengt)
{
    // omregn converts the text to Alen at factor 0.6277: 10 × 0.6277 gives 6,277 and 2,5 × 0.6277
    // gives 1,56925, printed with a decimal comma. A trailing letter, more than one point, empty
    // text or a space between digits gives "Ugyldigt mål".
    EXPECT_EQ(omregn(db(), QString::fromUtf8(GetParam().tekst), 900), QString::fromUtf8(GetParam().ud));
}

INSTANTIATE_TEST_SUITE_P(Tabel, Omregning,
                         ::testing::Values(Maaling {"10", "6,277"}, Maaling {"12abc", "Ugyldigt mål"},
                                           Maaling {"1.2.3", "Ugyldigt mål"}, Maaling {"", "Ugyldigt mål"},
                                           Maaling {"2,5", "1,56925"}, Maaling {"1 000", "Ugyldigt mål"}));

} // namespace
