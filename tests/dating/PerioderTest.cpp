/*
 * Exercises Perioder over the perioder table. gem finds or creates one row per distinct start, end
 * and pair of uncertain flags, and records its autonr in the dating. find looks rows up by number
 * or by values. find_navngivne searches the names. The fixture inserts rows directly with bound
 * parameters, so tests can build duplicates and arithmetic values that gem would not write. Row
 * counts show that nothing extra was created.
 */
#include "dating/Perioder.h"
#include "dating/DatoTal.h"

#include "db/Database.h"
#include "support/TestDatabase.h"

#include <gtest/gtest.h>

namespace korvo::dating {
namespace {

class PerioderTest : public ::testing::Test
{
protected:
    // An empty navn stores NULL with navngiven 0; otherwise the name is stored with navngiven 1.
    // Returns the new row's autonr.
    qint64 indsaet(double d1, bool u1, double d2, bool u2, const QString &tekst, const QString &navn = {})
    {
        t.db().udfoer(QStringLiteral("INSERT INTO perioder (dato1, dato2, usik1, usik2, tekst, navn, navngiven)"
                                     " VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7)"),
                      {d1, d2, u1 ? 1 : 0, u2 ? 1 : 0, tekst, navn.isEmpty() ? QVariant() : QVariant(navn),
                       navn.isEmpty() ? 0 : 1});
        return t.db().seneste_autonr();
    }
    qint64 antal_raekker() { return t.db().vaerdi(QStringLiteral("SELECT count(*) FROM perioder")).toLongLong(); }

    test::TestDatabase t;
    Perioder perioder {t.db()};
};

TEST_F(PerioderTest, StoringFindsOrCreatesOneSharedRow)
{
    AktuelDatering a;
    a.saet_ny(1900, true, 1950, false);
    const qint64 nr = perioder.gem(a);
    EXPECT_GT(nr, 0);
    EXPECT_EQ(a.periode.autonr, nr);

    AktuelDatering igen;
    igen.saet_ny(1900, true, 1950, false);
    EXPECT_EQ(perioder.gem(igen), nr);
    EXPECT_EQ(antal_raekker(), 1);

    const auto p = perioder.find(nr);
    ASSERT_TRUE(p);
    // The row text is built from the values, and the uncertain start adds 'Ca.'.
    EXPECT_EQ(p->tekst, QStringLiteral("Ca. 1900 - 1950"));
    EXPECT_EQ(p->dato1, 1900);
    EXPECT_TRUE(p->usik1);
    EXPECT_FALSE(p->usik2);
    EXPECT_FALSE(p->navngiven);
    EXPECT_TRUE(p->navn.isEmpty());
    EXPECT_FALSE(perioder.find(nr + 1));

    // The uncertain flags are part of the identity.
    AktuelDatering sikker;
    sikker.saet_ny(1900, false, 1950, false);
    // Flipping the start flag gives a different row.
    EXPECT_NE(perioder.gem(sikker), nr);
}

TEST_F(PerioderTest, TwoWorkstationsShareTheRow)
{
    auto anden = t.ny_forbindelse();
    Perioder hos_anden(*anden);
    AktuelDatering a, b;
    a.saet_ny(1923.0415, false, 1923.0415, false);
    b.saet_ny(1923.0415, false, 1923.0415, false);
    // A second connection with its own Perioder storing the same dating gets the same row, and
    // only one row exists.
    EXPECT_EQ(perioder.gem(a), hos_anden.gem(b));
    EXPECT_EQ(antal_raekker(), 1);
}

TEST_F(PerioderTest, ValuesMatchWithinToleranceButSecondsStayApart)
{
    // A row written by plain arithmetic is found by the canonical value.
    const qint64 gammel
        = indsaet(1850 + 2 / 100.0 + 4 / 10000.0, false, 1850.0204, false, QStringLiteral("4. februar 1850"));
    const auto fundet = perioder.find(dato_tal(1850, 2, 4), false, dato_tal(1850, 2, 4), false);
    ASSERT_TRUE(fundet);
    EXPECT_EQ(fundet->autonr, gammel);

    const double halv_tre = dato_tal(1923, 4, 15, 14, 30);
    indsaet(halv_tre, false, halv_tre, false, QStringLiteral("15. april 1923 14:30"));
    const double fem_sek = dato_tal(1923, 4, 15, 14, 30, 5);
    // Five seconds later stays a different value, so the match tolerance is finer than those
    // seconds.
    EXPECT_FALSE(perioder.find(fem_sek, false, fem_sek, false));
}

TEST_F(PerioderTest, DuplicatesResolveToTheNamedThenTheOldestRow)
{
    const qint64 foerste = indsaet(1900, false, 1950, false, QStringLiteral("1900 - 1950"));
    indsaet(1900, false, 1950, false, QStringLiteral("1900 - 1950"));
    // Of two equal unnamed rows, the first inserted wins.
    EXPECT_EQ(perioder.find(1900, false, 1950, false)->autonr, foerste);

    const qint64 navngiven
        = indsaet(1900, false, 1950, false, QStringLiteral("1900 - 1950"), QStringLiteral("Perioden"));
    // A named row with equal values beats the older unnamed ones, for find and for gem.
    EXPECT_EQ(perioder.find(1900, false, 1950, false)->autonr, navngiven);
    AktuelDatering a;
    a.saet_ny(1900, false, 1950, false);
    EXPECT_EQ(perioder.gem(a), navngiven);
}

TEST_F(PerioderTest, NamedPeriodsAreFoundByPartOfTheName)
{
    indsaet(1940.0409, false, 1945.0505, false, QStringLiteral("9. april 1940 - 5. maj 1945"),
            QStringLiteral("Besættelsen"));
    indsaet(1914.0728, false, 1918.1111, false, QStringLiteral("28. juli 1914 - 11. november 1918"),
            QStringLiteral("Første verdenskrig"));
    indsaet(1939.0901, false, 1945.0902, false, QStringLiteral("1. september 1939 - 2. september 1945"),
            QStringLiteral("Anden verdenskrig"));
    indsaet(1950, false, 1960, false, QStringLiteral("1950 - 1960")); // no name

    auto navne = [](const QList<Periode> &l) {
        QStringList n;
        for (const Periode &p : l)
            n << p.navn;
        return n;
    };
    // Matching ignores case. 'Anden verdenskrig' comes first, though it was inserted last.
    EXPECT_EQ(navne(perioder.find_navngivne(QStringLiteral("VERDENSKRIG"))),
              (QStringList {QStringLiteral("Anden verdenskrig"), QStringLiteral("Første verdenskrig")}));
    EXPECT_EQ(navne(perioder.find_navngivne(QStringLiteral("besæt"))), QStringList {QStringLiteral("Besættelsen")});
    // '?' matches the single character ø.
    EXPECT_EQ(navne(perioder.find_navngivne(QStringLiteral("f?rste"))),
              QStringList {QStringLiteral("Første verdenskrig")});
    // '1950' occurs only in the unnamed row's text, which is not searched.
    EXPECT_TRUE(perioder.find_navngivne(QStringLiteral("1950")).isEmpty());
    EXPECT_TRUE(perioder.find_navngivne(QStringLiteral("100%")).isEmpty());
    // '%' and a quoted SQL fragment match nothing, and the table keeps its 4 rows.
    EXPECT_TRUE(perioder.find_navngivne(QStringLiteral("'; DROP TABLE perioder; --")).isEmpty());
    // An empty search returns nothing rather than every named row.
    EXPECT_TRUE(perioder.find_navngivne(QString()).isEmpty());
    EXPECT_EQ(antal_raekker(), 4);
}

TEST_F(PerioderTest, StoringKeepsTheYearsBesideTheDateNumbers)
{
    struct Tilfaelde
    {
        double dato1, dato2;
        qint64 startaar, slut_aar;
    };
    // The time part of 1940.0409143 does not change its year. An uafsluttet end is stored as
    // slut_aar 1000000, and an ingen_dato start as startaar 0.
    const Tilfaelde tilfaelde[] = {
        {1923.0415, 1923.0415, 1923, 1923}, {1940.0409143, 1945.0505, 1940, 1945},
        {-43.9685, -43.9685, -44, -44}, // 15 March 44 BCE: the year is rounded down
        {1923, uafsluttet, 1923, 1000000},  {ingen_dato, 1850, 0, 1850},
    };
    for (const Tilfaelde &c : tilfaelde) {
        AktuelDatering a;
        a.saet_ny(c.dato1, false, c.dato2, false);
        const qint64 nr = perioder.gem(a);
        db::Saetning s(t.db(), QStringLiteral("SELECT startaar, slut_aar FROM perioder WHERE autonr = ?1"));
        s.bind(1, nr);
        ASSERT_TRUE(s.trin());
        EXPECT_EQ(s.heltal(0), c.startaar) << c.dato1;
        EXPECT_EQ(s.heltal(1), c.slut_aar) << c.dato2;
    }
}

} // namespace
} // namespace korvo::dating
