// The dating language as archivists type it: short end years, ends in the next year, dashes,
// ISO dates, "den" and "kl.", era years, and the period words, each with its period and text.
#include "dating/Aarstalsfelt.h"
#include "dating/DatoFormat.h"
#include "dating/DatoTal.h"
#include "dating/DatoTekst.h"
#include "dating/Periodeord.h"

#include "Raekkenavn.h"

#include <gtest/gtest.h>

namespace korvo::dating {
namespace {

using Art = Fortolkning::Art;

// One case: the input text, the expected start and end numbers with their uncertain flags, and the
// text the parser should write.
struct Form
{
    const char *navn;
    const char *tekst;
    double dato1;
    bool usik1;
    double dato2;
    bool usik2;
    const char *kanonisk;
};

class Former : public ::testing::TestWithParam<Form>
{
};

TEST_P(Former, GiverPeriodeOgTekst)
{
    const Form &d = GetParam();
    const Fortolkning f = fortolk_datotekst(QString::fromUtf8(d.tekst));
    ASSERT_EQ(f.art, Art::Dato) << d.tekst;
    // Doubles are compared exactly, so 15 December 1923 must come out as exactly 1923.1215.
    EXPECT_EQ(f.dato1, d.dato1);
    EXPECT_EQ(f.usik1, d.usik1);
    EXPECT_EQ(f.dato2, d.dato2);
    EXPECT_EQ(f.usik2, d.usik2);
    EXPECT_EQ(f.tekst, QString::fromUtf8(d.kanonisk));
    // The text written is read back as the same period.
    const Fortolkning igen = fortolk_datotekst(f.tekst);
    ASSERT_EQ(igen.art, Art::Dato) << f.tekst.toStdString();
    EXPECT_EQ(igen.dato1, f.dato1);
    EXPECT_EQ(igen.dato2, f.dato2);
    EXPECT_EQ(igen.usik1, f.usik1);
    EXPECT_EQ(igen.usik2, f.usik2);
    EXPECT_EQ(igen.tekst, f.tekst);
}

// A short end year takes the start's leading digits: '1850 - 60' ends in 1860. An end month
// earlier than the start moves to the next year. A century splits into thirds: 1800-1832,
// 1833-1866, 1867-1899. 'før' starts at 0 and 'efter' ends in uafsluttet. 'ultimo februar 1944'
// ends on the 29th, since 1944 is a leap year. 'primo maj' ends at 1944.051, the 10th. 'vinteren
// 1944' runs from December into 1945 and is written '1944/45'. 'ca.' before a decade marks both
// sides and spells out the years.
INSTANTIATE_TEST_SUITE_P(
    Sprog, Former,
    ::testing::Values(
        Form {"kort_slutaar", "1850 - 60", 1850, false, 1860, false, "1850 - 1860"},
        Form {"kort_slutaar_aarti", "1944 - 45", 1944, false, 1945, false, "1944 - 1945"},
        Form {"kort_slutaar_1923", "1923 - 24", 1923, false, 1924, false, "1923 - 1924"},
        Form {"kort_slutaar_uden_blanke", "1850-60", 1850, false, 1860, false, "1850 - 1860"},
        Form {"kort_slutaar_skraastreg", "1944/45", 1944, false, 1945, false, "1944 - 1945"},
        Form {"hele_aar_uden_blanke", "1920-1935", 1920, false, 1935, false, "1920 - 1935"},
        Form {"hele_aar_skraastreg", "1944/1945", 1944, false, 1945, false, "1944 - 1945"},
        Form {"kort_slutaar_cirka", "ca. 1850 - 60", 1850, true, 1860, false, "Ca. 1850 - 1860"},
        // Read in the start's decade the end would be before the start: it is a year by itself.
        Form {"kort_slutaar_foer_start", "1858 - 5", 5, false, 1858, false, "5 - 1858"},
        Form {"slutmaaned_naeste_aar", "december 1923 - januar", 1923.12, false, 1924.01, false,
              "december 1923 - januar 1924"},
        Form {"slutdag_naeste_aar", "15. december 1923 - 3. januar", 1923.1215, false, 1924.0103, false,
              "15. december 1923 - 3. januar 1924"},
        Form {"en_tankestreg", "1923 – 1950", 1923, false, 1950, false, "1923 - 1950"},
        Form {"em_tankestreg", "1923—1950", 1923, false, 1950, false, "1923 - 1950"},
        Form {"iso", "1923-04-15", 1923.0415, false, 1923.0415, false, "15. april 1923"},
        Form {"iso_interval", "1923-04-15 - 1923-05-01", 1923.0415, false, 1923.0501, false, "15. april - 1. maj 1923"},
        Form {"d_punktum", "d. 15. april 1923", 1923.0415, false, 1923.0415, false, "15. april 1923"},
        Form {"den", "den 15. april 1923", 1923.0415, false, 1923.0415, false, "15. april 1923"},
        Form {"kl_med_punktum", "15. april 1923 kl. 20.36", dato_tal(1923, 4, 15, 20, 36), false,
              dato_tal(1923, 4, 15, 20, 36), false, "15. april 1923 20:36"},
        Form {"sept", "sept 1923", 1923.09, false, 1923.09, false, "september 1923"},
        Form {"foer_kristus", "44 f.Kr.", -44, false, -44, false, "-44"},
        Form {"efter_kristus", "14 e.Kr.", 14, false, 14, false, "14"},
        Form {"era_interval", "44 f.Kr. - 14 e.Kr.", -44, false, 14, false, "-44 - 14"},
        Form {"aarti", "1920'erne", 1920, false, 1929, false, "1920'erne"},
        Form {"aarti_som_aar", "1920 - 1929", 1920, false, 1929, false, "1920'erne"},
        Form {"aarhundrede", "1800-tallet", 1800, false, 1899, false, "1800-tallet"},
        Form {"aarhundrede_aarene", "1800-årene", 1800, false, 1899, false, "1800-tallet"},
        Form {"begyndelsen", "begyndelsen af 1800-tallet", 1800, false, 1832, false, "begyndelsen af 1800-tallet"},
        Form {"midten", "Midten af 1800-tallet", 1833, false, 1866, false, "midten af 1800-tallet"},
        Form {"slutningen", "slutningen af 1800-tallet", 1867, false, 1899, false, "slutningen af 1800-tallet"},
        Form {"begyndelsen_aarti", "begyndelsen af 1920'erne", 1920, false, 1923, false, "begyndelsen af 1920'erne"},
        Form {"slutningen_aarti", "slutningen af 1940'erne", 1947, false, 1949, false, "slutningen af 1940'erne"},
        Form {"foer", "før 1900", 0, false, 1900, false, "før 1900"},
        Form {"efter", "efter 1900", 1900, false, uafsluttet, false, "efter 1900"},
        Form {"efter_dato", "efter 9. april 1940", 1940.0409, false, uafsluttet, false, "efter 9. april 1940"},
        Form {"foer_cirka", "før ca. 1900", 0, false, 1900, true, "før ca. 1900"},
        Form {"sommer", "sommeren 1944", 1944.06, false, 1944.08, false, "sommeren 1944"},
        Form {"foraar", "foråret 1945", 1945.03, false, 1945.05, false, "foråret 1945"},
        Form {"efteraar", "efteråret 1945", 1945.09, false, 1945.11, false, "efteråret 1945"},
        Form {"vinter", "vinteren 1944/45", 1944.12, false, 1945.02, false, "vinteren 1944/45"},
        Form {"vinter_et_aar", "vinteren 1944", 1944.12, false, 1945.02, false, "vinteren 1944/45"},
        Form {"primo_aar", "primo 1944", 1944.01, false, 1944.04, false, "primo 1944"},
        Form {"medio_aar", "medio 1944", 1944.05, false, 1944.08, false, "medio 1944"},
        Form {"ultimo_aar", "ultimo 1944", 1944.09, false, 1944.12, false, "ultimo 1944"},
        Form {"primo_maaned", "primo maj 1944", 1944.0501, false, 1944.051, false, "primo maj 1944"},
        Form {"ultimo_februar", "ultimo februar 1944", 1944.0221, false, 1944.0229, false, "ultimo februar 1944"},
        Form {"cirka_ord", "ca. 1920'erne", 1920, true, 1929, true, "Ca. 1920 - Ca. 1929"}),
    Raekkenavn {});

struct Ugyldig
{
    const char *navn;
    const char *tekst;
};

class Ugyldige : public ::testing::TestWithParam<Ugyldig>
{
};

TEST_P(Ugyldige, SoegesSomNavngivenPeriode)
{
    // Each text must come back as IkkeDato rather than as a date.
    EXPECT_EQ(fortolk_datotekst(QString::fromUtf8(GetParam().tekst)).art, Art::IkkeDato) << GetParam().tekst;
}

// Five-digit years are refused, as are impossible days: 31 June, and 29 February 1900, which is no
// leap year. Decades and centuries must be round, and a winter must span consecutive years. 'før'
// cannot start a range. '1950-1900' without blanks is refused, unlike '1858 - 5'.
INSTANTIATE_TEST_SUITE_P(Sprog, Ugyldige,
                         ::testing::Values(Ugyldig {"aar_10000", "10000"}, Ugyldig {"aarhundredmarkoer", "1000000"},
                                           Ugyldig {"slut_10000", "1900 - 10000"}, Ugyldig {"31_juni", "31. juni 1944"},
                                           Ugyldig {"29_2_1900", "29 2 1900"},
                                           Ugyldig {"aarti_ikke_rundt", "1925'erne"},
                                           Ugyldig {"aarhundrede_ikke_rundt", "1850-tallet"},
                                           Ugyldig {"vinter_forkert_aar", "vinteren 1944/47"},
                                           Ugyldig {"foer_interval", "før 1900 - 1950"},
                                           Ugyldig {"baglaens_uden_blanke", "1950-1900"}),
                         Raekkenavn {});

TEST(Datoord, AarUdenForFireCifreAfvisesMenOrdetUafsluttetGaelder)
{
    // Four digits, with or without a minus, are the widest accepted year.
    EXPECT_EQ(fortolk_datotekst(u"9999").art, Art::Dato);
    EXPECT_EQ(fortolk_datotekst(u"-9999").art, Art::Dato);
    const Fortolkning f = fortolk_datotekst(u"1923 - uafsluttet");
    ASSERT_EQ(f.art, Art::Dato);
    EXPECT_EQ(f.dato2, uafsluttet);
    // The word uafsluttet as the end sets usik2 even though no 'ca.' was written.
    EXPECT_TRUE(f.usik2);
}

TEST(Aarstalsfelt, AarAdvarselOgAfvisning)
{
    using A = Aarstalsudfald::Art;
    // 2026 is passed as the current year: 1950 through 2026 are accepted, and one year beyond
    // either edge only warns. Letters, a minus, a comma or an empty text are refused. 'Automatisk'
    // has its own outcome.
    const struct
    {
        const char *tekst;
        A art;
    } tilfaelde[] = {{"Automatisk", A::Automatisk},
                     {"1975", A::Aar},
                     {"2026", A::Aar},
                     {"1950", A::Aar},
                     {"1949", A::Advarsel},
                     {"2027", A::Advarsel},
                     {"19x5", A::Afvist},
                     {"-1975", A::Afvist},
                     {"", A::Afvist},
                     {"1975,5", A::Afvist}};
    for (const auto &c : tilfaelde)
        EXPECT_EQ(tjek_aarstalsfelt(QString::fromUtf8(c.tekst), 2026).art, c.art) << c.tekst;
}

} // namespace
} // namespace korvo::dating
