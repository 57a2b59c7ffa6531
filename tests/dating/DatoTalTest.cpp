/*
 * Tests dato_tal, which packs a date and time into a double of the form year.MMDDhhmmss, together
 * with del_dato_tal, which unpacks it, and dage_i_maaned and dato_tal_for. The main rule checked
 * is that dato_tal returns exactly the double nearest its decimal text. Equal dates therefore
 * compare equal bit for bit, while a sum built by hand may differ in the last bit; samme_dato_tal
 * still treats such a sum as the same date. A round trip over every day of many years, from -9999
 * to 99999, checks that decoding and re-encoding never moves a field or a bit.
 */
#include "dating/DatoTal.h"

#include "Raekkenavn.h"

#include <gtest/gtest.h>

#include <vector>

namespace korvo::dating {
namespace {

// One encoding case. Before the common era, the month and day part is added to the negative year:
// 15 March -44 is -44 + 0.0315 = -43.9685, and December -1 is -1 + 0.12 = -0.88.
struct Kanonisk
{
    const char *navn;
    int aar, maaned, dag, time, minut, sekund;
    double forventet; // the decimal literal: the compiler gives the nearest double
};

class DatoTalKanonisk : public ::testing::TestWithParam<Kanonisk>
{
};

TEST_P(DatoTalKanonisk, GiverDetNaermesteTalTilDecimalteksten)
{
    const Kanonisk &k = GetParam();
    // Doubles are compared exactly on purpose, since the rule under test is bit equality.
    EXPECT_EQ(dato_tal(k.aar, k.maaned, k.dag, k.time, k.minut, k.sekund), k.forventet);
}

INSTANTIATE_TEST_SUITE_P(Datoer, DatoTalKanonisk,
                         ::testing::Values(Kanonisk {"aar", 1923, 0, 0, 0, 0, 0, 1923.0},
                                           Kanonisk {"maaned", 1923, 4, 0, 0, 0, 0, 1923.04},
                                           Kanonisk {"fjerde_februar_1850", 1850, 2, 4, 0, 0, 0, 1850.0204},
                                           Kanonisk {"dag", 1923, 4, 15, 0, 0, 0, 1923.0415},
                                           Kanonisk {"klokkeslaet", 1923, 4, 15, 14, 30, 0, 1923.0415143},
                                           Kanonisk {"sekunder", 1923, 12, 31, 23, 59, 59, 1923.1231235959},
                                           Kanonisk {"foer_vor_tid", -44, 3, 15, 0, 0, 0, -43.9685},
                                           Kanonisk {"aar_minus_et", -1, 12, 0, 0, 0, 0, -0.88},
                                           Kanonisk {"uden_aar", 0, 4, 15, 0, 0, 0, 0.0415},
                                           Kanonisk {"aaben_slutning", 1000000, 0, 0, 0, 0, 0, 1000000.0}),
                         Raekkenavn {});

TEST(DatoTal, PlainArithmeticIsNotCanonicalButDecodesTheSame)
{
    // Each division and addition rounds on its own, so the sum can miss the double nearest
    // 1850.0204.
    const double regnet = 1850 + 2 / 100.0 + 4 / 10000.0;
    EXPECT_NE(regnet, dato_tal(1850, 2, 4)); // why the one function exists
    EXPECT_TRUE(samme_dato_tal(regnet, dato_tal(1850, 2, 4)));
    const DatoDele d = del_dato_tal(regnet);
    EXPECT_EQ(d.aar, 1850);
    EXPECT_EQ(d.maaned, 2);
    EXPECT_EQ(d.dag, 4);
    EXPECT_FALSE(d.har_tid());
}

TEST(DatoTal, SecondsApartAreDifferentPoints)
{
    EXPECT_FALSE(samme_dato_tal(dato_tal(2024, 6, 1, 12, 0, 0), dato_tal(2024, 6, 1, 12, 0, 1)));
    // Even at year 9999, one second still gives a distinct value.
    EXPECT_FALSE(samme_dato_tal(dato_tal(9999, 12, 31, 23, 59, 58), dato_tal(9999, 12, 31, 23, 59, 59)));
}

TEST(DatoTal, DecodingCountsTheDigitsThatArePresent)
{
    // cifre counts the decimal digits present: 0 for a year, 2 with a month, 4 with a day.
    EXPECT_EQ(del_dato_tal(1923).cifre, 0);
    EXPECT_EQ(del_dato_tal(1923.04).cifre, 2);
    EXPECT_EQ(del_dato_tal(1923.0415).cifre, 4);
    // A lone hour and hour:minute count as a full time (6 and 8 digits count as 10).
    EXPECT_TRUE(del_dato_tal(dato_tal(1923, 4, 15, 14)).har_tid());
    EXPECT_TRUE(del_dato_tal(dato_tal(1923, 4, 15, 0, 30)).har_tid());
    // Midnight cannot be told from no time.
    EXPECT_FALSE(del_dato_tal(dato_tal(1923, 4, 15, 0, 0, 0)).har_tid());
}

TEST(DatoTal, EncodeDecodeRoundTripOverManyDates)
{
    // Includes years before the common era, the year -1 and 99999, and times with minutes but no
    // hour, such as 00:30.
    const std::vector<int> aarstal {-9999, -500, -44, -1, 1, 1066, 1850, 1900, 2000, 2024, 9999, 99999};
    const std::vector<std::array<int, 3>> tider {{0, 0, 0}, {14, 0, 0}, {0, 30, 0}, {23, 59, 59}, {9, 5, 1}};
    for (int aar : aarstal) {
        for (int m = 1; m <= 12; ++m) {
            // dage_i_maaned keeps the loop to real days, including 29 February in leap years.
            for (int d = 1; d <= dage_i_maaned(m, aar); ++d) {
                for (const auto &t : tider) {
                    const double v = dato_tal(aar, m, d, t[0], t[1], t[2]);
                    const DatoDele dele = del_dato_tal(v);
                    ASSERT_EQ(dele.aar, aar) << v;
                    ASSERT_EQ(dele.maaned, m) << v;
                    ASSERT_EQ(dele.dag, d) << v;
                    ASSERT_EQ(dele.time, t[0]) << v;
                    ASSERT_EQ(dele.minut, t[1]) << v;
                    ASSERT_EQ(dele.sekund, t[2]) << v;
                    // Built again from its pieces, the same bits.
                    ASSERT_EQ(dato_tal(dele.aar, dele.maaned, dele.dag, dele.time, dele.minut, dele.sekund), v);
                }
            }
        }
    }
}

struct Maaned
{
    const char *navn;
    int maaned, aar, dage;
};

class DageIMaaned : public ::testing::TestWithParam<Maaned>
{
};

// 1900 is no leap year and 2000 is, by the century rule.
TEST_P(DageIMaaned, FoelgerSkudaarsreglen)
{
    EXPECT_EQ(dage_i_maaned(GetParam().maaned, GetParam().aar), GetParam().dage);
}

INSTANTIATE_TEST_SUITE_P(Maaneder, DageIMaaned,
                         ::testing::Values(Maaned {"januar", 1, 2023, 31}, Maaned {"april", 4, 2023, 30},
                                           Maaned {"november", 11, 2023, 30}, Maaned {"december", 12, 2023, 31},
                                           Maaned {"februar_almindeligt", 2, 2023, 28},
                                           Maaned {"februar_skudaar", 2, 2024, 29},
                                           Maaned {"februar_1900", 2, 1900, 28}, Maaned {"februar_2000", 2, 2000, 29},
                                           // BCE year n counts as |n| - 1: 1 BCE is year 0, a leap year.
                                           Maaned {"februar_1_fvt", 2, -1, 29}, Maaned {"februar_5_fvt", 2, -5, 29},
                                           Maaned {"februar_4_fvt", 2, -4, 28}),
                         Raekkenavn {});

TEST(DatoTal, NowIncludesTheTimeOfDay)
{
    const QDateTime t(QDate(2024, 3, 5), QTime(14, 30, 15));
    // 14:30:15 on 5 March 2024 becomes the digits 0305 143015 after the year.
    EXPECT_EQ(dato_tal_for(t), 2024.0305143015);
}

} // namespace
} // namespace korvo::dating
