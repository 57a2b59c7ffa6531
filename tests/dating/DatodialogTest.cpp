/*
 * Drives the date dialog's core through its box API the way a keyboard would: typing, month keys
 * and paste. It checks the box texts, search codes, date numbers and display strings the dialog
 * derives, then its period operations against the test database. Box 0 is the year, box 1 the
 * month, box 2 the day and boxes 3 and 4 the hour and minutes. Box 6 feeds the end side. Each test
 * builds its own dialog. The period tests seed rows through Perioder or raw SQL, then count
 * perioder rows to show what was written.
 */
#include "dating/Datodialog.h"
#include "dating/DatoTal.h"
#include "dating/Perioder.h"

#include "support/TestDatabase.h"

#include <gtest/gtest.h>

namespace korvo::dating {
namespace {

class Dialog : public ::testing::Test
{
protected:
    // Types the text into box i from its end, as a user would.
    void skriv(Datodialog &d, int i, const QString &tekst)
    {
        // The cursor is moved to the box's current end before every character, because the dialog
        // rewrites box text as keys arrive ('3' in the day becomes '03'), so a position taken once
        // would go stale.
        for (const QChar c : tekst) {
            d.saet_markoer(i, int(d.boks(i).tekst.size()));
            d.tast(i, c);
        }
    }
    // Counts perioder rows matching a condition pasted after WHERE. The default '1 = 1' matches
    // every row, so a call without an argument counts the whole table.
    qint64 perioder(const QString &hvor = QStringLiteral("1 = 1"))
    {
        return test::antal(t.db(), QStringLiteral("SELECT count(*) FROM perioder WHERE ") + hvor);
    }
    test::TestDatabase t;
};

} // namespace

TEST_F(Dialog, DatoIndtastesBoksForBoks)
{
    Datodialog d(t.db());
    skriv(d, 0, QStringLiteral("1975"));
    // One 'm' in an empty month box selects March.
    d.tast(1, u'm');
    skriv(d, 2, QStringLiteral("12"));
    EXPECT_EQ(d.boks(1).tekst, QStringLiteral("3 - marts"));
    EXPECT_EQ(d.boks(2).tekst, QStringLiteral("12"));
    // The search code is the year, a comma, then two digits each for month and day: 1975, 03 and
    // 12 give '1975,0312'. Hour and minute add '1430' below.
    EXPECT_EQ(d.soegekode(0), QStringLiteral("1975,0312"));
    EXPECT_EQ(d.dato(0), dato_tal(1975, 3, 12));
    EXPECT_EQ(d.visning(), QStringLiteral("12. marts 1975"));
    skriv(d, 3, QStringLiteral("14"));
    skriv(d, 4, QStringLiteral("30"));
    EXPECT_EQ(d.soegekode(0), QStringLiteral("1975,03121430"));
    EXPECT_EQ(d.dato(0), dato_tal(1975, 3, 12, 14, 30));
}

TEST_F(Dialog, SoegekodeForNegativtAarLaeggerBroekenTilAaret)
{
    Datodialog d(t.db());
    // The minus goes into the year box before the digits.
    d.tast(0, u'-');
    skriv(d, 0, QStringLiteral("500"));
    d.tast(1, u'm');
    // The month digits follow the signed year as written: -500 and March give '-500,03'.
    EXPECT_EQ(d.soegekode(0), QStringLiteral("-500,03"));
    EXPECT_EQ(d.dato(0), dato_tal(-500, 3));
}

TEST_F(Dialog, MaanedstasterVaelgerDirekte)
{
    Datodialog d(t.db());
    // Each case clears the month box, sets it to foer, presses tast and expects efter. Digits
    // combine with January into 11 or 12. A letter cycles through the months whose names start
    // with it (j: 1, 6, 7, back to 1). A key matching no month leaves the box as it was.
    const struct
    {
        QChar tast;
        const char *foer;
        const char *efter;
    } tilfaelde[] = {{u'1', "", "1 - januar"},
                     {u'1', "1 - januar", "11 - november"},
                     {u'2', "1 - januar", "12 - december"},
                     {u'0', "", "10 - oktober"},
                     {u'a', "", "4 - april"},
                     {u'a', "4 - april", "8 - august"},
                     {u'j', "", "1 - januar"},
                     {u'j', "1 - januar", "6 - juni"},
                     {u'j', "6 - juni", "7 - juli"},
                     {u'j', "7 - juli", "1 - januar"},
                     {u'm', "3 - marts", "5 - maj"},
                     {u's', "", "9 - september"},
                     {u'x', "4 - april", "4 - april"}};
    for (const auto &c : tilfaelde) {
        d.slet(1, false);
        // The box is set through its own keys: the month's number, then the key under test.
        for (const QChar k : QString::fromUtf8(c.foer).section(QLatin1Char(' '), 0, 0))
            d.tast(1, k);
        // Guards the setup, since a wrong starting month would make the key under test
        // meaningless.
        ASSERT_EQ(d.boks(1).tekst, QString::fromUtf8(c.foer));
        d.tast(1, c.tast);
        EXPECT_EQ(d.boks(1).tekst, QString::fromUtf8(c.efter)) << c.foer << " + " << char(c.tast.unicode());
    }
}

TEST_F(Dialog, TasteregleneAfviserUmuligeVaerdier)
{
    Datodialog d(t.db());
    skriv(d, 0, QStringLiteral("1975"));
    d.tast(1, u'f');
    skriv(d, 2, QStringLiteral("3"));
    EXPECT_FALSE(d.tast(2, u'1')); // 31 February refused while typing
    // The refused '1' is dropped and the padded day stays '03'.
    EXPECT_EQ(d.boks(2).tekst, QStringLiteral("03"));
    EXPECT_FALSE(d.tast(3, u'x'));
    d.saet_markoer(3, 0);
    d.tast(3, u'2');
    d.saet_markoer(3, 2);
    // The '2' was typed at position 0, so the '5' lands behind it and would make 25.
    EXPECT_FALSE(d.tast(3, u'5')); // hour 25

    // The year box: four digits at most, one minus in front only.
    Datodialog y(t.db());
    skriv(y, 0, QStringLiteral("99999"));
    // A fifth digit is dropped, leaving four.
    EXPECT_EQ(y.boks(0).tekst, QStringLiteral("9999"));
    y.saet_markoer(0, 2);
    // A minus typed with the cursor mid-text still lands in front. A second minus is then refused.
    EXPECT_TRUE(y.tast(0, u'-'));
    EXPECT_EQ(y.boks(0).tekst, QStringLiteral("-9999"));
    EXPECT_FALSE(y.tast(0, u'-'));
    // Paste obeys the same rules as keys.
    Datodialog p(t.db());
    // Letters drop out and digits beyond the fourth are cut, leaving '1975'.
    p.indsaet(0, QStringLiteral("19a7x5000"));
    EXPECT_EQ(p.boks(0).tekst, QStringLiteral("1975"));
    p.indsaet(2, QStringLiteral("99"));
    // Only the outcome is pinned: the day is empty or at most 31, however much of '99' was kept.
    EXPECT_TRUE(p.boks(2).tekst.isEmpty() || p.boks(2).tekst.toInt() <= 31);
}

TEST_F(Dialog, FejlfarveSpaerrerOk)
{
    Datodialog d(t.db());
    skriv(d, 0, QStringLiteral("1975"));
    d.tast(1, u'm');
    skriv(d, 2, QStringLiteral("30"));
    EXPECT_TRUE(d.ok_mulig());
    d.slet(1, false);
    // Changing the month does not clear the day. The invalid 30 stays, is flagged, and blocks OK.
    d.tast(1, u'f'); // 30 February left in the box
    EXPECT_TRUE(d.boks(2).fejl);
    EXPECT_FALSE(d.ok_mulig());

    Datodialog m(t.db());
    skriv(m, 0, QStringLiteral("1975"));
    skriv(m, 4, QStringLiteral("30")); // minutes without a month, day and hour
    EXPECT_TRUE(m.boks(4).fejl);
    EXPECT_FALSE(m.ok_mulig());
}

TEST_F(Dialog, TomSideErNulUdenCirka)
{
    Datodialog d(t.db());
    // Cirka is set before the end has any value. An empty end then still reads 0 and not usikker,
    // so the flag alone does not mark it.
    d.saet_cirka(1, true);
    skriv(d, 0, QStringLiteral("1923"));
    EXPECT_EQ(d.dato(1), 0);
    EXPECT_FALSE(d.usikker(1));
    d.ukendt(1); // "Ukendt" is the unknown side: 0 with Cirka
    EXPECT_EQ(d.dato(1), 0);
    EXPECT_TRUE(d.usikker(1));
    // The unknown end is shown as '?'.
    EXPECT_EQ(d.visning(), QStringLiteral("1923 - ?"));
}

TEST_F(Dialog, UafsluttetOgEkstraTjek)
{
    Datodialog d(t.db());
    skriv(d, 0, QStringLiteral("1923"));
    // The end becomes the uafsluttet value, which is shown as the word and is not an error.
    d.uafsluttet_slut();
    EXPECT_EQ(d.dato(1), uafsluttet);
    EXPECT_EQ(d.visning(), QStringLiteral("1923 - Uafsluttet"));
    EXPECT_FALSE(d.har_fejl());

    Datodialog k(t.db());
    skriv(k, 6, QStringLiteral("1950"));
    EXPECT_FALSE(k.ekstra_tjek()); // an empty start takes the end
    EXPECT_EQ(k.dato(0), 1950);

    Datodialog b(t.db());
    skriv(b, 0, QStringLiteral("1950"));
    skriv(b, 6, QStringLiteral("1900"));
    // An end before the start makes ekstra_tjek return true. byt then swaps the two sides.
    ASSERT_TRUE(b.ekstra_tjek());
    b.byt();
    EXPECT_EQ(b.dato(0), 1900);
    EXPECT_EQ(b.dato(1), 1950);
}

TEST_F(Dialog, NyPeriodeNavngiverEksisterendeRaekke)
{
    AktuelDatering a;
    // Dates are numbers with month and day as a fraction: 1940.0409 is 9 April 1940.
    a.saet_ny(1940.0409, false, 1945.0505, false);
    // Storing first creates the unnamed row. ny_periode names that row instead of adding one, so
    // the count stays 1.
    Perioder(t.db()).gem(a);
    Datodialog d(t.db());
    d.indlaes(a.periode);
    EXPECT_TRUE(d.ny_mulig());
    // An empty return means success. Refusals come back as message text.
    EXPECT_TRUE(d.ny_periode(QStringLiteral("Besættelsen")).isEmpty());
    EXPECT_EQ(perioder(), 1);
    ASSERT_TRUE(d.match());
    EXPECT_EQ(d.visning(), QStringLiteral("Besættelsen (9. april 1940 - 5. maj 1945)"));

    // The name is taken, whatever its letter case.
    Datodialog e(t.db());
    skriv(e, 0, QStringLiteral("1939"));
    skriv(e, 6, QStringLiteral("1945"));
    // The check ignores letter case, and nothing is written.
    EXPECT_EQ(e.ny_periode(QStringLiteral("besættelsen")),
              QStringLiteral("Der findes allerede en periode med navnet besættelsen"));
    EXPECT_EQ(perioder(), 1);
    // No row holds 1939 - 1945, so a new named row is made, with its start and end years stored
    // too.
    EXPECT_EQ(e.ny_periode(QStringLiteral("Krigen")), QString());
    EXPECT_EQ(perioder(), 2);
    EXPECT_EQ(perioder(QStringLiteral("navn = 'Krigen' AND startaar = 1939 AND slut_aar = 1945")), 1);
}

TEST_F(Dialog, RetPeriodeLaverAldrigEnTvilling)
{
    // A named period, and an unnamed row with the values it is redefined to, used by a dating.
    t.db().udfoer(QStringLiteral("INSERT INTO perioder (autonr, navn, tekst, dato1, dato2, usik1, usik2, navngiven) "
                                 "VALUES (1, 'Krigen', '1939 - 1945', 1939, 1945, 0, 0, 1), "
                                 "(2, NULL, '1940 - 1945', 1940, 1945, 0, 0, 0)"));
    t.db().udfoer(QStringLiteral("INSERT INTO Elementer (tabel, post, Hovedfelt) VALUES (-3, 1, 2)"));
    Datodialog d(t.db());
    skriv(d, 0, QStringLiteral("1940"));
    skriv(d, 6, QStringLiteral("1945"));
    // Row 2 already holds 1940 - 1945 and is used by an Elementer row. Redefining period 1 to
    // those values must still leave exactly one such row.
    ASSERT_TRUE(d.ret_mulig(1));
    EXPECT_EQ(d.ret_periode(1), QString());
    EXPECT_EQ(perioder(QStringLiteral("dato1 = 1940 AND dato2 = 1945")), 1);
    EXPECT_EQ(test::antal(t.db(), QStringLiteral("SELECT Hovedfelt FROM Elementer")), 1);
    ASSERT_TRUE(d.match());
    EXPECT_EQ(d.match()->navn, QStringLiteral("Krigen"));
    EXPECT_EQ(d.match()->tekst, QStringLiteral("1940 - 1945"));
    // The surviving row is autonr 1, keeping its name and taking the new years.
    EXPECT_EQ(perioder(QStringLiteral("autonr = 1 AND startaar = 1940 AND slut_aar = 1945")), 1);
}

TEST_F(Dialog, SletPeriodeFjernerKunNavnet)
{
    t.db().udfoer(QStringLiteral("INSERT INTO perioder (autonr, navn, tekst, dato1, dato2, usik1, usik2, navngiven) "
                                 "VALUES (1, 'Krigen', '1939 - 1945', 1939, 1945, 0, 0, 1)"));
    Datodialog d(t.db());
    // Row 1 was inserted just above, so find(1) is dereferenced without a check.
    d.indlaes(*Perioder(t.db()).find(1));
    ASSERT_TRUE(d.omdoeb_mulig());
    EXPECT_EQ(d.omdoeb_periode(QStringLiteral("Anden verdenskrig")), QString());
    EXPECT_EQ(d.match()->navn, QStringLiteral("Anden verdenskrig"));
    EXPECT_EQ(d.slet_periode(), QString());
    EXPECT_FALSE(d.match());
    // Deleting drops only the name: the row stays with navngiven 0 and a NULL navn, and the dialog
    // loses its match.
    EXPECT_EQ(perioder(QStringLiteral("navngiven = 0 AND navn IS NULL")), 1);
}

} // namespace korvo::dating
