/*
 * Tests the text formatters. periodetekst writes the canonical text for a period given two date
 * numbers and two uncertainty flags. punkttekst writes a single point, and maanedsnavn and
 * maaned_af_navn map between month numbers and names. Date numbers are year.MMDDhhmmss, and the
 * timed values are built with dato_tal so each one has exactly the bits the parser produces. Each
 * case is a table row with the expected text, compared exactly.
 */
#include "dating/DatoFormat.h"
#include "dating/DatoTal.h"

#include "Raekkenavn.h"

#include <gtest/gtest.h>

#include <cmath>

namespace korvo::dating {
namespace {

// One period case. navn labels the row; tekst is the exact expected output, and empty means no
// text can be written.
struct Periodetekst
{
    const char *navn;
    double dato1;
    bool usik1;
    double dato2;
    bool usik2;
    const char *tekst;
};

class PeriodetekstTest : public ::testing::TestWithParam<Periodetekst>
{
};

// Examples: 1923.0415 to 1923.042 share year and month, so these are written once, as "15. - 20.
// april 1923". "Ca." stands before a short form only when both sides are uncertain; otherwise both
// sides are written in full, as in "april 1923 - Ca. juni 1923". A 0 side is written "?" and
// uafsluttet as "Uafsluttet". A month of 13, NaN and 1e300 give empty text.
TEST_P(PeriodetekstTest, SkriverDenKanoniskeTekst)
{
    const Periodetekst &p = GetParam();
    EXPECT_EQ(periodetekst(p.dato1, p.usik1, p.dato2, p.usik2), QString::fromUtf8(p.tekst));
}

// 14:30 on 15 April 1923, built by dato_tal rather than by hand, so it holds the canonical bits.
const double kl1430 = dato_tal(1923, 4, 15, 14, 30);

INSTANTIATE_TEST_SUITE_P(
    Eksempler, PeriodetekstTest,
    ::testing::Values(Periodetekst {"en_dag", 1923.0415, false, 1923.0415, false, "15. april 1923"},
                      Periodetekst {"cirka_start", 1900, true, 1950, false, "Ca. 1900 - 1950"},
                      Periodetekst {"maaneder", 1923.04, false, 1923.06, false, "april - juni 1923"},
                      Periodetekst {"dage", 1923.0415, false, 1923.042, false, "15. - 20. april 1923"},
                      Periodetekst {"uafsluttet", 1923, false, uafsluttet, true, "1923 - Uafsluttet"},
                      Periodetekst {"aar", 1923, false, 1923, false, "1923"},
                      Periodetekst {"cirka_aar", 1923, true, 1923, true, "Ca. 1923"},
                      Periodetekst {"ukendt", 0, true, 0, true, "?"},
                      Periodetekst {"ukendt_slut", 1900, false, 0, true, "1900 - ?"},
                      Periodetekst {"ukendt_start", 0, true, 1900, false, "? - 1900"},
                      Periodetekst {"aar_og_dag", 1900, false, 1950.0315, true, "1900 - Ca. 15. marts 1950"},
                      Periodetekst {"maaneder_med_dage", 1923.0415, false, 1923.062, false,
                                    "15. april - 20. juni 1923"},
                      Periodetekst {"cirka_dage", 1923.0415, true, 1923.042, true, "Ca. 15. - 20. april 1923"},
                      Periodetekst {"klokkeslaet", kl1430, false, kl1430, false, "15. april 1923 14:30"},
                      Periodetekst {"klokkeslaet_forskellige", kl1430, false, dato_tal(1923, 4, 15, 16), false,
                                    "15. april 1923 14:30 - 16"},
                      Periodetekst {"sekunder", dato_tal(1923, 4, 15, 14, 0, 5), false, dato_tal(1923, 4, 15, 14, 0, 5),
                                    false, "15. april 1923 14:00:05"},
                      Periodetekst {"dage_samme_tid", kl1430, false, dato_tal(1923, 4, 20, 14, 30), false,
                                    "15. - 20. april 1923 14:30"},
                      Periodetekst {"dage_forskellig_tid", kl1430, false, dato_tal(1923, 4, 20, 9), false,
                                    "15. april 1923 14:30 - 20. april 1923 09"},
                      Periodetekst {"aar_forskellige_med_tid", kl1430, false, dato_tal(1924, 1, 2, 8, 5), false,
                                    "15. april 1923 14:30 - 2. januar 1924 08:05"},
                      Periodetekst {"foer_vor_tid", -43.9685, false, -43.9685, false, "15. marts -44"},
                      Periodetekst {"foer_vor_tid_interval", -100, true, -44, true, "Ca. -100 - Ca. -44"},
                      Periodetekst {"uden_aar", 0.0415, false, 0.0415, false, "15. april"},
                      Periodetekst {"uden_aar_usikker", 0.04, true, 0.04, true, "?april"},
                      // Sound forms where the short forms would lose or garble a value:
                      Periodetekst {"maaneder_samme_tid_beholdes", kl1430, false, dato_tal(1923, 6, 20, 14, 30), false,
                                    "15. april - 20. juni 1923 14:30"},
                      Periodetekst {"start_uden_maaned", 1923, false, 1923.06, false, "1923 - juni 1923"},
                      Periodetekst {"start_uden_dag", 1923.04, false, 1923.0415, false, "april 1923 - 15. april 1923"},
                      Periodetekst {"slut_med_tid_start_uden", 1923.0415, false, dato_tal(1923, 4, 15, 16), false,
                                    "15. april 1923 - 15. april 1923 16"},
                      Periodetekst {"kun_slut_usikker", 1923.04, false, 1923.06, true, "april 1923 - Ca. juni 1923"},
                      Periodetekst {"samme_dag_forskellig_usikkerhed", 1923, false, 1923, true, "1923 - Ca. 1923"},
                      // A value that cannot be decoded has no text.
                      Periodetekst {"maaned_13", 1923.13, false, 1923.13, false, ""},
                      Periodetekst {"ikke_et_tal", std::nan(""), false, 1923, false, ""},
                      Periodetekst {"astronomisk", 1923, false, 1e300, false, ""}),
    Raekkenavn {});

// One single-point case for punkttekst, with the exact expected text.
struct Punkttekst
{
    const char *navn;
    double dato;
    bool usikker;
    const char *tekst;
};

class PunkttekstTest : public ::testing::TestWithParam<Punkttekst>
{
};

// Unlike the period text, a single point puts "kl" before its time. 0 with the uncertain flag is
// "?", and 0 without it is empty. -43.9685 is -44 + 0.0315, which is 15 March of the year -44.
TEST_P(PunkttekstTest, SkriverEtTidspunkt)
{
    EXPECT_EQ(punkttekst(GetParam().dato, GetParam().usikker), QString::fromUtf8(GetParam().tekst));
}

INSTANTIATE_TEST_SUITE_P(
    Eksempler, PunkttekstTest,
    ::testing::Values(Punkttekst {"ingen", 0, false, ""}, Punkttekst {"ukendt", 0, true, "?"},
                      Punkttekst {"uafsluttet", uafsluttet, true, "Uafsluttet"},
                      Punkttekst {"aar", 1923, false, "1923"}, Punkttekst {"maaned", 1923.04, false, "april 1923"},
                      Punkttekst {"dag", 1923.0415, false, "15. april 1923"},
                      Punkttekst {"cirka", 1923.0415, true, "Ca. 15. april 1923"},
                      Punkttekst {"klokkeslaet", dato_tal(1923, 4, 15, 14, 30), false, "15. april 1923 kl 14:30"},
                      Punkttekst {"kun_time", dato_tal(1923, 4, 15, 14), false, "15. april 1923 kl 14"},
                      Punkttekst {"sekunder", dato_tal(1923, 4, 15, 14, 0, 5), true, "Ca. 15. april 1923 kl 14:00:05"},
                      Punkttekst {"kvart_over_midnat", dato_tal(2000, 1, 1, 0, 15), false, "1. januar 2000 kl 00:15"},
                      Punkttekst {"foer_vor_tid", -43.9685, false, "15. marts -44"},
                      Punkttekst {"maaned_13", 1923.13, false, ""}),
    Raekkenavn {});

// maaned_af_navn returns 0 when no month is found. Full names and abbreviations match in any case,
// and "sept" is accepted while "septe" and "ma" are not. maanedsnavn gives empty text outside 1 to
// 12.
TEST(Maanedsnavne, NamesAndAbbreviationsIgnoreCase)
{
    EXPECT_EQ(maaned_af_navn(u"Marts"), 3);
    EXPECT_EQ(maaned_af_navn(u"MAR"), 3);
    EXPECT_EQ(maaned_af_navn(u"maj"), 5);
    EXPECT_EQ(maaned_af_navn(u"okt"), 10);
    EXPECT_EQ(maaned_af_navn(u"sept"), 9);
    EXPECT_EQ(maaned_af_navn(u"septe"), 0);
    EXPECT_EQ(maaned_af_navn(u"ma"), 0);
    EXPECT_EQ(maanedsnavn(12), QStringLiteral("december"));
    EXPECT_TRUE(maanedsnavn(13).isEmpty());
}

} // namespace
} // namespace korvo::dating
