/*
 * Tests two steps of the dating field against a fresh test database. fortolk_datering reads typed
 * text against the stored periods, fills an AktuelDatering and returns what the field should do
 * next. farv_dateringsfelt turns a dating, the field text, the stored key and the user's warnings
 * into a colour, a key and a changed flag. Named periods are inserted straight into the perioder
 * table with SQL so that lookups can find them. The colour cases form a parameter table checked
 * against the fixed clock nu, so the future warnings do not depend on the day the tests run.
 */
#include "dating/Dateringsfelt.h"
#include "dating/DatoTal.h"
#include "dating/Perioder.h"

#include "Raekkenavn.h"
#include "support/TestDatabase.h"

#include <gtest/gtest.h>

namespace korvo::dating {
namespace {

using Handling = DateringsUdfald::Handling;

// Each test gets its own database, so periods saved or inserted in one test are not seen by
// another.
class FortolkDateringTest : public ::testing::Test
{
protected:
    // Inserts a named period with both uncertainty flags 0 and navngiven 1, and returns its number
    // through seneste_autonr. That number belongs to the newest insert, so it must be read before
    // any other row is inserted.
    qint64 navngiv(double d1, double d2, const QString &tekst, const QString &navn)
    {
        t.db().udfoer(QStringLiteral("INSERT INTO perioder (dato1, dato2, usik1, usik2, tekst, navn, navngiven)"
                                     " VALUES (?1, ?2, 0, 0, ?3, ?4, 1)"),
                      {d1, d2, tekst, navn});
        return t.db().seneste_autonr();
    }

    // Must be declared before perioder: members are built in declaration order, and perioder takes
    // t.db() when it is built.
    test::TestDatabase t;
    Perioder perioder {t.db()};
    AktuelDatering aktuel;
};

TEST_F(FortolkDateringTest, ANewDateBecomesANewPeriodAndAStoredOneIsReused)
{
    // The text is normalised, so "ca." comes back as "Ca.". A date with no stored row marks the
    // current dating as new.
    const DateringsUdfald u = fortolk_datering(QStringLiteral("ca. 1900 - 1950"), perioder, aktuel);
    EXPECT_EQ(u.handling, Handling::VisTekst);
    EXPECT_EQ(u.felttekst, QStringLiteral("Ca. 1900 - 1950"));
    EXPECT_TRUE(aktuel.er_ny());
    EXPECT_EQ(aktuel.periode.tekst, u.felttekst);
    // The new period is saved, so the second lookup has a stored row to reuse.
    const qint64 nr = perioder.gem(aktuel);

    AktuelDatering igen;
    // The upper-case spelling reads to the same values and finds the saved row instead of making a
    // second one.
    fortolk_datering(QStringLiteral("CA. 1900 - 1950"), perioder, igen);
    EXPECT_EQ(igen.periode.autonr, nr);
    EXPECT_EQ(igen.visningstekst, QStringLiteral("Ca. 1900 - 1950"));
}

TEST_F(FortolkDateringTest, ADateWithANamedRowShowsTheName)
{
    // Date numbers are year.MMDD, so 1940.0409 is 9 April 1940 and 1945.0505 is 5 May 1945.
    const qint64 nr
        = navngiv(1940.0409, 1945.0505, QStringLiteral("9. april 1940 - 5. maj 1945"), QStringLiteral("Besættelsen"));
    // The numeric spelling yields the same two numbers as the named row, so the field shows "name
    // (text)" and takes that row's number.
    const DateringsUdfald u = fortolk_datering(QStringLiteral("9.4.1940 - 5.5.1945"), perioder, aktuel);
    EXPECT_EQ(u.felttekst, QStringLiteral("Besættelsen (9. april 1940 - 5. maj 1945)"));
    EXPECT_EQ(aktuel.periode.autonr, nr);
    EXPECT_TRUE(aktuel.periode.navngiven);
}

TEST_F(FortolkDateringTest, AWordFindsNamedPeriods)
{
    const qint64 besaettelsen
        = navngiv(1940.0409, 1945.0505, QStringLiteral("9. april 1940 - 5. maj 1945"), QStringLiteral("Besættelsen"));
    navngiv(1945.0505, 1945.0505, QStringLiteral("5. maj 1945"), QStringLiteral("Befrielsen"));
    navngiv(1940.0409, 1940.0409, QStringLiteral("9. april 1940"), QStringLiteral("Besættelsen, første dag"));

    // One match fills the field with name and text.
    DateringsUdfald u = fortolk_datering(QStringLiteral("befri"), perioder, aktuel);
    EXPECT_EQ(u.handling, Handling::VisTekst);
    EXPECT_EQ(u.felttekst, QStringLiteral("Befrielsen (5. maj 1945)"));

    // Several matches: the user chooses, in name order.
    u = fortolk_datering(QStringLiteral("Be"), perioder, aktuel);
    // ASSERT stops the test before valg is indexed if the count is wrong.
    ASSERT_EQ(u.handling, Handling::VaelgPeriode);
    ASSERT_EQ(u.valg.size(), 3);
    // "Befrielsen" sorts before both names that begin with "Besættelsen".
    EXPECT_EQ(u.valg[0].navn, QStringLiteral("Befrielsen"));
    // While the user has yet to choose, no dating is shown.
    EXPECT_TRUE(aktuel.visningstekst.isEmpty());

    // The full name (or the field's own display text) needs no chooser.
    u = fortolk_datering(QStringLiteral("Besættelsen (9. april 1940 - 5. maj 1945)"), perioder, aktuel);
    EXPECT_EQ(u.handling, Handling::VisTekst);
    EXPECT_EQ(aktuel.periode.autonr, besaettelsen);

    // No match, and no text: the advanced dialog, with the current dating cleared.
    u = fortolk_datering(QStringLiteral("Istiden"), perioder, aktuel);
    EXPECT_EQ(u.handling, Handling::AabnDialog);
    // No match resets the dating to number 0 rather than keeping the one found before.
    EXPECT_EQ(aktuel.periode.autonr, 0);
    EXPECT_TRUE(aktuel.visningstekst.isEmpty());
    // Text that is only blanks, or only brackets around a word, also ends in the dialog.
    EXPECT_EQ(fortolk_datering(QStringLiteral("  "), perioder, aktuel).handling, Handling::AabnDialog);
    EXPECT_EQ(fortolk_datering(QStringLiteral("(x)"), perioder, aktuel).handling, Handling::AabnDialog);
}

// ---- Colour and warnings ----

const double nu = dato_tal(2024, 6, 15, 12, 0, 0);

// One row of the colour table. lagret_noegle is the key already stored for the field; noegle and
// aendret are the expected key and changed flag, with noegle -1 in the red rows.
struct Farvning
{
    const char *navn;
    qint64 periode_nr; // 0: a new period
    bool navngiven;
    double dato1, dato2;
    const char *felttekst; // nullptr: the display text
    qint64 lagret_noegle;
    DatoAdvarsler advarsler;
    Feltfarve farve;
    qint64 noegle;
    bool aendret;
};

class FarvningTest : public ::testing::TestWithParam<Farvning>
{
};

// Examples from the table: 1650 before the limit 1700 gives Orange, while dato1 0 means an unknown
// start and stays LysGroen. An end at 18:00 on 15 June 2024 is later than nu at 12:00 and turns
// Orange, but 2024.0615 without a time does not. A named period stays Hvid even with both warnings
// set.
TEST_P(FarvningTest, GiverFarveNoegleOgAendring)
{
    const Farvning &f = GetParam();
    AktuelDatering a;
    // saet_ny also fills visningstekst, which the rows whose felttekst is nullptr use as the field
    // text.
    a.saet_ny(f.dato1, false, f.dato2, false);
    // The number and the named flag are set after saet_ny, so each row controls them directly.
    a.periode.autonr = f.periode_nr;
    a.periode.navngiven = f.navngiven;
    const QString tekst = f.felttekst ? QString::fromUtf8(f.felttekst) : a.visningstekst;
    const Feltstatus s = farv_dateringsfelt(a, tekst, f.lagret_noegle, f.advarsler, nu);
    EXPECT_EQ(s.farve, f.farve);
    EXPECT_EQ(s.noegle, f.noegle);
    EXPECT_EQ(s.aendret, f.aendret);
}

const DatoAdvarsler ingen {};
// Warns about dates after nu and sets no lower limit on years.
const DatoAdvarsler fremtid {true, 0};
// No future warning; any date before the year 1700 is flagged.
const DatoAdvarsler fortid1700 {false, 1700};

INSTANTIATE_TEST_SUITE_P(
    Felter, FarvningTest,
    ::testing::Values(
        Farvning {"uaendret", 7, false, 1923, 1923, nullptr, 7, ingen, Feltfarve::Hvid, 7, false},
        // Another existing period typed into the field is a change.
        Farvning {"anden_periode", 7, false, 1923, 1923, nullptr, 3, ingen, Feltfarve::LysGroen, 7, true},
        Farvning {"ny_periode", 0, false, 1923, 1923, nullptr, 7, ingen, Feltfarve::LysGroen, 0, true},
        Farvning {"tekst_passer_ikke", 7, false, 1923, 1923, "Istiden", 7, ingen, Feltfarve::LysRoed, -1, true},
        Farvning {"tom_tekst", 0, false, 0, 0, "", 7, ingen, Feltfarve::LysRoed, -1, true},
        Farvning {"foer_fortid", 0, false, 1650, 1650, nullptr, 0, fortid1700, Feltfarve::Orange, 0, true},
        Farvning {"efter_fortid", 0, false, 1750, 1800, nullptr, 0, fortid1700, Feltfarve::LysGroen, 0, true},
        Farvning {"foer_vor_tid", 0, false, -44, -44, nullptr, 0, fortid1700, Feltfarve::Orange, 0, true},
        // An unknown start is no early date.
        Farvning {"ukendt_start", 0, false, 0, 1900, nullptr, 0, fortid1700, Feltfarve::LysGroen, 0, true},
        Farvning {"uaendret_men_advarsel", 7, false, 1650, 1650, nullptr, 7, fortid1700, Feltfarve::Orange, 7, false},
        Farvning {"slutter_naeste_aar", 0, false, 2020, 2025, nullptr, 0, fremtid, Feltfarve::Orange, 0, true},
        Farvning {"slutter_senere_i_dag", 0, false, 2024.0615, dato_tal(2024, 6, 15, 18), nullptr, 0, fremtid,
                  Feltfarve::Orange, 0, true},
        Farvning {"slutter_i_dag", 0, false, 2024.0615, 2024.0615, nullptr, 0, fremtid, Feltfarve::LysGroen, 0, true},
        Farvning {"fremtid_uden_advarsel", 0, false, 2020, 2025, nullptr, 0, ingen, Feltfarve::LysGroen, 0, true},
        Farvning {"uafsluttet", 0, false, 1923, uafsluttet, nullptr, 0, fremtid, Feltfarve::LysGroen, 0, true},
        Farvning {"navngiven_aldrig_orange", 7, true, 1650, 2030, nullptr, 7, DatoAdvarsler {true, 1700},
                  Feltfarve::Hvid, 7, false}),
    Raekkenavn {});

} // namespace
} // namespace korvo::dating
