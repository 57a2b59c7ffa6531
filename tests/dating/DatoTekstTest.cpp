/*
 * Tests fortolk_datotekst, which turns typed text into a Fortolkning. The result is Art::Dato with
 * two date numbers, two uncertainty flags and the canonical text; Art::IkkeDato with the text to
 * search for as a period name; or Art::Tom when there is nothing to read. One table covers
 * accepted spellings, swapped sides, unknown and open ends, times, and lone start parts read
 * against the end. A second table lists texts that must not become dates. Two sweeping tests write
 * values with periodetekst and punkttekst and parse them back, requiring the same values and the
 * same text, so the formatter and the parser must change together.
 */
#include "dating/DatoTekst.h"
#include "dating/DatoFormat.h"
#include "dating/DatoTal.h"

#include "Raekkenavn.h"

#include <gtest/gtest.h>

#include <vector>

namespace korvo::dating {
namespace {

using Art = Fortolkning::Art;

// One readable text with the four expected values and the canonical text the parser must give.
struct Datotekst
{
    const char *navn;
    const char *tekst;
    double dato1;
    bool usik1;
    double dato2;
    bool usik2;
    const char *kanonisk;
};

class DatotekstTest : public ::testing::TestWithParam<Datotekst>
{
};

// The kind is asserted first, so a text that is not read as a date fails here rather than with
// misleading value mismatches.
TEST_P(DatotekstTest, LaesesTilPeriodensVaerdier)
{
    const Datotekst &d = GetParam();
    // Examples: "1950 - 1900" is swapped to 1900 - 1950, but an unknown side is never swapped. "3
    // - 2. april 1923" takes its year from the end and reads 3 as the month March, because a day 3
    // would come after 2 April.
    const Fortolkning f = fortolk_datotekst(QString::fromUtf8(d.tekst));
    ASSERT_EQ(f.art, Art::Dato) << d.tekst;
    EXPECT_EQ(f.dato1, d.dato1);
    EXPECT_EQ(f.usik1, d.usik1);
    EXPECT_EQ(f.dato2, d.dato2);
    EXPECT_EQ(f.usik2, d.usik2);
    EXPECT_EQ(f.tekst, QString::fromUtf8(d.kanonisk));
}

// Built by dato_tal so the expected bits match what the parser produces.
const double april15_1430 = dato_tal(1923, 4, 15, 14, 30);

INSTANTIATE_TEST_SUITE_P(
    Datoer, DatotekstTest,
    ::testing::Values(
        Datotekst {"aar", "1923", 1923, false, 1923, false, "1923"},
        Datotekst {"cirka_aar", "ca. 1923", 1923, true, 1923, true, "Ca. 1923"},
        Datotekst {"punktummer", "15.4.1923", 1923.0415, false, 1923.0415, false, "15. april 1923"},
        Datotekst {"maanedsnavn", "15. april 1923", 1923.0415, false, 1923.0415, false, "15. april 1923"},
        Datotekst {"forkortelse", "15 apr 1923", 1923.0415, false, 1923.0415, false, "15. april 1923"},
        Datotekst {"skraastreger", "15/4/1923", 1923.0415, false, 1923.0415, false, "15. april 1923"},
        Datotekst {"bindestreger_uden_blanke", "15-4-1923", 1923.0415, false, 1923.0415, false, "15. april 1923"},
        Datotekst {"maaned_og_aar", "4 1923", 1923.04, false, 1923.04, false, "april 1923"},
        Datotekst {"byttes_om", "1950 - 1900", 1900, false, 1950, false, "1900 - 1950"},
        Datotekst {"uafsluttet", "1923 - uafsluttet", 1923, false, uafsluttet, true, "1923 - Uafsluttet"},
        Datotekst {"foer_vor_tid", "-44", -44, false, -44, false, "-44"},
        Datotekst {"foer_vor_tid_dag", "15 3 -44", -43.9685, false, -43.9685, false, "15. marts -44"},
        Datotekst {"foer_vor_tid_interval", "-100 - -44", -100, false, -44, false, "-100 - -44"},
        Datotekst {"start_faar_slutaaret", "april - juni 1923", 1923.04, false, 1923.06, false, "april - juni 1923"},
        Datotekst {"cirka_kun_start", "Ca. 1900 - 1950", 1900, true, 1950, false, "Ca. 1900 - 1950"},
        Datotekst {"store_bogstaver", "CA. 1900 - 1950", 1900, true, 1950, false, "Ca. 1900 - 1950"},
        Datotekst {"cirka_ord", "cirka 1900", 1900, true, 1900, true, "Ca. 1900"},
        Datotekst {"spoergsmaalstegn_efter", "1923?", 1923, true, 1923, true, "Ca. 1923"},
        Datotekst {"spoergsmaalstegn_foer", "?1923", 1923, true, 1923, true, "Ca. 1923"},
        Datotekst {"ukendt", "ukendt", 0, true, 0, true, "?"},
        Datotekst {"udateret", "Udateret", 0, true, 0, true, "?"},
        Datotekst {"spoergsmaalstegn", "?", 0, true, 0, true, "?"},
        // An unknown side is never exchanged with the other.
        Datotekst {"ukendt_slut", "1900 - ukendt", 1900, false, 0, true, "1900 - ?"},
        Datotekst {"ukendt_slut_spoergsmaal", "1900 - ?", 1900, false, 0, true, "1900 - ?"},
        Datotekst {"tom_slut", "1900 -", 1900, false, 0, true, "1900 - ?"},
        Datotekst {"ukendt_start", "UKENDT - 1900", 0, true, 1900, false, "? - 1900"},
        Datotekst {"dage", "15. - 20. april 1923", 1923.0415, false, 1923.042, false, "15. - 20. april 1923"},
        // The prefix of a short form covers both sides.
        Datotekst {"cirka_dage", "Ca. 15. - 20. april 1923", 1923.0415, true, 1923.042, true,
                   "Ca. 15. - 20. april 1923"},
        Datotekst {"cirka_maaneder", "ca april - juni 1923", 1923.04, true, 1923.06, true, "Ca. april - juni 1923"},
        Datotekst {"to_streger", "1900 -- 1950", 1900, false, 1950, false, "1900 - 1950"},
        Datotekst {"to_streger_uden_blanke", "1900--1950", 1900, false, 1950, false, "1900 - 1950"},
        Datotekst {"andet_interval_ignoreres", "1900 - 1950 - 2000", 1900, false, 1950, false, "1900 - 1950"},
        Datotekst {"skudaar", "29 2 2000", 2000.0229, false, 2000.0229, false, "29. februar 2000"},
        Datotekst {"uden_aar", "15 4", 0.0415, false, 0.0415, false, "15. april"},
        Datotekst {"kun_maaned", "april", 0.04, false, 0.04, false, "april"},
        Datotekst {"slut_faar_startaaret", "1923 - april", 1923, false, 1923.04, false, "1923 - april 1923"},
        // Times, as the one-point and period formatters write them.
        Datotekst {"kl", "15. april 1923 kl 14:30", april15_1430, false, april15_1430, false, "15. april 1923 14:30"},
        Datotekst {"kl_punktum", "Ca. 15. april 1923 kl. 14", dato_tal(1923, 4, 15, 14), true,
                   dato_tal(1923, 4, 15, 14), true, "Ca. 15. april 1923 14"},
        Datotekst {"tid_uden_kl", "15.4.1923 14:30:15", dato_tal(1923, 4, 15, 14, 30, 15), false,
                   dato_tal(1923, 4, 15, 14, 30, 15), false, "15. april 1923 14:30:15"},
        Datotekst {"kun_tider_forskellige", "15. april 1923 14:30 - 16:00", april15_1430, false,
                   dato_tal(1923, 4, 15, 16), false, "15. april 1923 14:30 - 16"},
        Datotekst {"kun_timer_forskellige", "15. april 1923 14 - 16", dato_tal(1923, 4, 15, 14), false,
                   dato_tal(1923, 4, 15, 16), false, "15. april 1923 14 - 16"},
        Datotekst {"dage_med_faelles_tid", "15. - 20. april 1923 14:30", april15_1430, false,
                   dato_tal(1923, 4, 20, 14, 30), false, "15. - 20. april 1923 14:30"},
        Datotekst {"kvart_over_midnat", "1. januar 2000 kl 00:15", dato_tal(2000, 1, 1, 0, 15), false,
                   dato_tal(2000, 1, 1, 0, 15), false, "1. januar 2000 00:15"},
        // A lone start number or pair is read against the end.
        Datotekst {"start_dag", "3 - 15. april 1923", 1923.0403, false, 1923.0415, false, "3. - 15. april 1923"},
        Datotekst {"start_maaned", "3 - 2. april 1923", 1923.03, false, 1923.0402, false, "marts - 2. april 1923"},
        Datotekst {"start_aar", "1900 - 15. april 1923", 1900, false, 1923.0415, false, "1900 - 15. april 1923"},
        Datotekst {"start_dag_og_maaned", "15 3 - 20 4 1923", 1923.0315, false, 1923.042, false,
                   "15. marts - 20. april 1923"},
        Datotekst {"start_maaned_og_aar", "4 1920 - 15. april 1923", 1920.04, false, 1923.0415, false,
                   "april 1920 - 15. april 1923"},
        Datotekst {"start_maaned_mod_maaned", "2 - juni 1923", 1923.02, false, 1923.06, false, "februar - juni 1923"},
        Datotekst {"start_dag_mod_maaned", "15 4 - juni 1923", 1923.0415, false, 1923.06, false,
                   "15. april - juni 1923"}),
    Raekkenavn {});

// A text read as no date. navnesoeg is what the name search uses; for a display text such as "Name
// (dates)" it is just the name, without the blanks around it.
struct IkkeDato
{
    const char *navn;
    const char *tekst;
    const char *navnesoeg;
};

class IkkeDatoTest : public ::testing::TestWithParam<IkkeDato>
{
};

TEST_P(IkkeDatoTest, SoegesSomNavngivenPeriode)
{
    // These cases include impossible dates, such as 31 February or 29 February 1900, and a time
    // with no day, all of which must fall through to the name search.
    const Fortolkning f = fortolk_datotekst(QString::fromUtf8(GetParam().tekst));
    EXPECT_EQ(f.art, Art::IkkeDato);
    EXPECT_EQ(f.navnesoeg, QString::fromUtf8(GetParam().navnesoeg));
}

INSTANTIATE_TEST_SUITE_P(
    Tekster, IkkeDatoTest,
    ::testing::Values(
        // "-" between digits before an earlier year only separates: two numbers above 12.
        IkkeDato {"bindestreg_uden_blanke_baglaens", "1950-1900", "1950-1900"},
        IkkeDato {"ord", "Besættelsen", "Besættelsen"},
        IkkeDato {"visningstekst", "  Besættelsen (9. april 1940 - 5. maj 1945)", "Besættelsen"},
        // Impossible dates are not dates.
        IkkeDato {"31_februar", "31 2 1923", "31 2 1923"}, IkkeDato {"maaned_13", "45 13 1923", "45 13 1923"},
        IkkeDato {"29_februar_1900", "29. februar 1900", "29. februar 1900"},
        IkkeDato {"31_april_navn", "31. april 1923", "31. april 1923"}, IkkeDato {"maaned_0", "0 1923", "0 1923"},
        IkkeDato {"maaned_fra_par_for_stor", "32 5", "32 5"}, IkkeDato {"aar_0", "0", "0"},
        IkkeDato {"negativ_dag", "-5 april 1923", "-5 april 1923"},
        IkkeDato {"29_februar_uden_aar_i_interval", "29 feb - 1. marts 1923", "29 feb - 1. marts 1923"},
        IkkeDato {"ugyldig_slut", "1900 - 31 2 1923", "1900 - 31 2 1923"},
        IkkeDato {"to_maanedsnavne", "april maj 1923", "april maj 1923"},
        IkkeDato {"tal_over_31_foer_maaned", "1923 april", "1923 april"},
        IkkeDato {"fire_tal", "1 2 3 1923 5", "1 2 3 1923 5"}, IkkeDato {"kun_tid", "kl 14:30", "kl 14:30"},
        IkkeDato {"time_25", "15. april 1923 kl 25", "15. april 1923 kl 25"},
        IkkeDato {"tid_uden_dag", "april 1923 14:30", "april 1923 14:30"},
        IkkeDato {"par_kan_ikke_placeres", "4 1925 - 15 april 1923", "4 1925 - 15 april 1923"}),
    Raekkenavn {});

TEST(Datotekst, NothingToReadLeavesItToTheDialog)
{
    // Only blanks, dashes or punctuation give Tom, which leaves the choice to the dialog.
    for (const char *t : {"", "   ", "-", " - ", ",./"})
        EXPECT_EQ(fortolk_datotekst(QString::fromUtf8(t)).art, Art::Tom) << t;
}

TEST(Datotekst, EqualDatesGiveEqualBits)
{
    // Two spellings of the same day must give the same bits, or stored periods would not be found
    // again.
    const double a = fortolk_datotekst(u"4. februar 1850").dato1;
    const double b = fortolk_datotekst(u"4.2.1850").dato1;
    EXPECT_EQ(a, b);
    EXPECT_EQ(a, dato_tal(1850, 2, 4));
}

// Every text the period formatter writes reads back as the same four values. The set covers
// each form of the formatter: years, months, days and times in the same and in different
// years, uncertain sides, unknown and open ends, and years before the common era. Years 1-31
// are left out: "15 - 20. april 1923" is read as a range of days, by design.
TEST(Datotekst, FormatThenParseGivesTheSameValues)
{
    // Each of the 7 years gives 12 points, 84 in all; no year from 1 to 31 is used, for the reason
    // above.
    std::vector<double> punkter;
    for (int aar : {-500, -44, -1, 1066, 1850, 1923, 2024}) {
        punkter.insert(punkter.end(),
                       {dato_tal(aar), dato_tal(aar, 3), dato_tal(aar, 3, 15), dato_tal(aar, 3, 20), dato_tal(aar, 6),
                        dato_tal(aar, 6, 20), dato_tal(aar, 3, 15, 14), dato_tal(aar, 3, 15, 14, 30),
                        dato_tal(aar, 3, 15, 16, 0, 5), dato_tal(aar, 3, 20, 14, 30), dato_tal(aar, 6, 20, 14, 30),
                        dato_tal(aar, 12, 31, 23, 59, 59)});
    }
    struct Side
    {
        double dato;
        bool usikker;
    };
    // Each point is taken both certain and uncertain, giving 168 sides.
    std::vector<Side> sider;
    for (double p : punkter) {
        sider.push_back({p, false});
        sider.push_back({p, true});
    }
    // Ends that only occur as the second side: unknown, and open both uncertain and certain.
    const std::vector<Side> ekstra_slutter {{ingen_dato, true}, {uafsluttet, true}, {uafsluttet, false}};

    int antal = 0;
    // ASSERT inside the lambda only leaves the lambda, so the loops run on after a failure, which
    // is still recorded. antal is counted before the checks.
    auto tjek = [&](const Side &s, const Side &e) {
        const QString tekst = periodetekst(s.dato, s.usikker, e.dato, e.usikker);
        const Fortolkning f = fortolk_datotekst(tekst);
        ++antal;
        ASSERT_EQ(f.art, Art::Dato) << tekst.toStdString();
        ASSERT_EQ(f.dato1, s.dato) << tekst.toStdString();
        ASSERT_EQ(f.usik1, s.usikker) << tekst.toStdString();
        ASSERT_EQ(f.dato2, e.dato) << tekst.toStdString();
        ASSERT_EQ(f.usik2, e.usikker) << tekst.toStdString();
        ASSERT_EQ(f.tekst, tekst);
    };
    for (const Side &s : sider) {
        for (const Side &e : sider) {
            // Only ordered pairs are checked, since the parser puts reversed sides in order. Those
            // pairs alone number 84 × 85 / 2 = 3570 point pairs, times 4 flag pairs, giving 14280.
            if (s.dato <= e.dato)
                tjek(s, e);
        }
        for (const Side &e : ekstra_slutter)
            tjek(s, e);
        // An unknown start is checked against every side.
        tjek({ingen_dato, true}, s);
    }
    tjek({ingen_dato, true}, {ingen_dato, true});
    // Guards against loops that check far too few cases, for example after a change to the point
    // list.
    EXPECT_GT(antal, 10000);
}

// The one-point text, as the advanced dialog shows it, reads back too.
TEST(Datotekst, OnePointTextReadsBack)
{
    // Includes a time with seconds in a year before the common era.
    for (double p : {dato_tal(1923), dato_tal(1923, 4), dato_tal(1923, 4, 15), dato_tal(1923, 4, 15, 14),
                     dato_tal(1923, 4, 15, 14, 30), dato_tal(-44, 3, 15, 0, 0, 5)}) {
        for (bool usikker : {false, true}) {
            const QString tekst = punkttekst(p, usikker);
            const Fortolkning f = fortolk_datotekst(tekst);
            ASSERT_EQ(f.art, Art::Dato) << tekst.toStdString();
            EXPECT_EQ(f.dato1, p) << tekst.toStdString();
            EXPECT_EQ(f.dato2, p) << tekst.toStdString();
            // Only the first flag is checked here.
            EXPECT_EQ(f.usik1, usikker) << tekst.toStdString();
        }
    }
    // The uncertain 0 and the open end both read back as themselves.
    EXPECT_EQ(fortolk_datotekst(punkttekst(0, true)).dato1, ingen_dato);
    EXPECT_EQ(fortolk_datotekst(punkttekst(uafsluttet, true)).dato1, uafsluttet);
}

} // namespace
} // namespace korvo::dating
