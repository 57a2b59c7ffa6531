/*
 * Tests the saved window layout. skriv_placeringer and laes_placeringer turn a list of placements
 * into semicolon-terminated groups of five numbers and back. opsaetningsnavn and opsaetningsdata
 * split a saved setup into its name line and that data. placering, placer and uden_overhaeng
 * convert between pixel rectangles and fractions of a screen area. Reading is lenient and drops
 * bad groups instead of failing, while writing uses a dot and no exponent whatever the default
 * locale.
 */
#include "app/Vinduesopsaetning.h"
#include "support/TestDatabase.h"

#include <QLocale>

#include <gtest/gtest.h>

using namespace korvo::app;

namespace {

using Placeringer = QList<Vinduesplacering>;

// One reading case: a test name, the saved text, and the placements it must yield.
struct Laesning
{
    const char *navn;
    const char *data;
    Placeringer forventet;
};

class LaesPlaceringer : public ::testing::TestWithParam<Laesning>
{
};

} // namespace

TEST(Vinduesopsaetning, SkriverFasteDecimalpunkterUdenEksponent)
{
    // A workstation with a Danish locale must write the same text as any other.
    const QLocale foer;
    QLocale::setDefault(QLocale(QLocale::Danish, QLocale::Denmark));
    const QString tekst
        = skriv_placeringer({{0, 0, 0, 0.33, 0.55}, {4, 0.000001, -0.05, 1, 0.4500678}, {11, 0.00000001, 0.5, 2, 1}});
    // The default locale is restored right after writing, so later tests see the one they started
    // with.
    QLocale::setDefault(foer);
    EXPECT_EQ(tekst, QStringLiteral("0;0;0;0.33;0.55;4;0.000001;-0.05;1;0.450068;11;0;0.5;2;1;"));
    // An empty list writes an empty string, not a lone separator.
    EXPECT_EQ(skriv_placeringer({}), QString());
}

TEST(Vinduesopsaetning, SkrevetTekstLaesesTilbage)
{
    const Placeringer p {{0, 0.1, 0.2, 0.3, 0.4}, {8, 0.75, 0.5, 0.25, 0.125}, {11, -0.1, 0, 1, 1}};
    // The values have few enough decimals to survive the written precision, so the read-back can
    // compare exactly.
    EXPECT_EQ(laes_placeringer(skriv_placeringer(p)), p);
}

TEST_P(LaesPlaceringer, Tilfaelde)
{
    EXPECT_EQ(laes_placeringer(QString::fromUtf8(GetParam().data)), GetParam().forventet);
}

// The cases cover both decimal separators, a comma-decimal exponent, a missing final semicolon,
// blanks and CR LF, a short trailing group, a group holding text, window numbers that are out of
// range or not whole, unusable sizes or positions including nan, and a repeated window where the
// later group wins.
INSTANTIATE_TEST_SUITE_P(
    Vinduesopsaetning, LaesPlaceringer,
    ::testing::Values(
        Laesning {"Tom", "", {}}, Laesning {"Punktum", "1;0.5;0.25;0.5;0.75;", {{1, 0.5, 0.25, 0.5, 0.75}}},
        Laesning {"Komma", "1;0,5;0,25;0,5;0,75;", {{1, 0.5, 0.25, 0.5, 0.75}}},
        Laesning {"AeldreEksponent", "2;1,234568E-02;0;1;1;", {{2, 0.01234568, 0, 1, 1}}},
        Laesning {"UdenSidsteSemikolon", "1;0;0;1;1", {{1, 0, 0, 1, 1}}},
        Laesning {"MellemrumOgLinjeskift", " 1 ; 0 ;0;1;1;\r\n", {{1, 0, 0, 1, 1}}},
        Laesning {"UfuldstaendigGruppeDroppes", "0;0;0;1;1;4;0;0;", {{0, 0, 0, 1, 1}}},
        Laesning {"TekstIGruppeSpringesOver", "0;x;0;1;1;4;0;0;1;1;", {{4, 0, 0, 1, 1}}},
        Laesning {"UkendtVindueSpringesOver", "12;0;0;1;1;-1;0;0;1;1;1.5;0;0;1;1;3;0;0;1;1;", {{3, 0, 0, 1, 1}}},
        Laesning {"UbrugeligStoerrelse", "0;0;0;0;1;1;0;0;1;-1;2;0;0;9;1;5;7;0;1;1;6;0;0;1;nan;", {}},
        Laesning {"SidsteVindueVinder", "0;0;0;1;1;0;0.5;0.5;0.5;0.5;", {{0, 0.5, 0.5, 0.5, 0.5}}}),
    [](const auto &raekke) { return std::string(raekke.param.navn); });

TEST(Vinduesopsaetning, NavnOgData)
{
    struct
    {
        QString tekst, navn, data;
    } const tilfaelde[] = {
        {QStringLiteral("Standard\r\n0;0;0;1;1;"), QStringLiteral("Standard"), QStringLiteral("0;0;0;1;1;")},
        {QStringLiteral("Kun LF\n1;0;0;1;1;"), QStringLiteral("Kun LF"), QStringLiteral("1;0;0;1;1;")},
        {QStringLiteral("Uden data"), QStringLiteral("Uden data"), QString()},
        {QStringLiteral("\r\n0;0;0;1;1;"), QString(), QStringLiteral("0;0;0;1;1;")},
    };
    for (const auto &t : tilfaelde) {
        // A CR LF or a lone LF ends the name. With no line break the whole text is the name, and a
        // leading break gives an empty name.
        EXPECT_EQ(opsaetningsnavn(t.tekst), t.navn);
        EXPECT_EQ(opsaetningsdata(t.tekst), t.data);
    }
    // Name and data are joined with CR LF.
    EXPECT_EQ(opsaetningstekst(QStringLiteral("Æbler"), QStringLiteral("1;")), QStringLiteral("Æbler\r\n1;"));
}

TEST(Vinduesopsaetning, PlaceringOgPixelsFoelgerOmraadet)
{
    const QSize omraade(1000, 500);
    const Vinduesplacering p = placering(2, QRect(250, 100, 500, 250), omraade);
    // 250/1000, 100/500, 500/1000 and 250/500 give 0.25, 0.2, 0.5 and 0.5.
    EXPECT_EQ(p, (Vinduesplacering {2, 0.25, 0.2, 0.5, 0.5}));
    // On an area twice as large, the same fractions give a rectangle twice as large.
    EXPECT_EQ(placer({p}, QSize(2000, 1000)), (QList<QRect> {QRect(500, 200, 1000, 500)}));
    // Rounded, not cut off.
    EXPECT_EQ(placer({{0, 0.3333, 0, 0.6667, 1}}, QSize(100, 10)), (QList<QRect> {QRect(33, 0, 67, 10)}));
}

TEST(Vinduesopsaetning, OverhaengFormindskerOmraadet)
{
    const QSize omraade(1000, 600);
    // A rectangle that exactly fills the area leaves it unchanged.
    EXPECT_EQ(uden_overhaeng({QRect(0, 0, 1000, 600)}, omraade), omraade);
    // 100 too far right, 50 too low: the area shrinks by the largest overhang each way.
    EXPECT_EQ(uden_overhaeng({QRect(900, 0, 200, 100), QRect(0, 500, 100, 150), QRect(950, 0, 100, 10)}, omraade),
              QSize(900, 550));
    // Never below half the area.
    EXPECT_EQ(uden_overhaeng({QRect(0, 0, 5000, 5000)}, omraade), QSize(500, 300));
}

TEST(Vinduesopsaetning, StandardopsaetningenHolderSigPaaSkaermen)
{
    // The default layout must round-trip through text and, placed on a 1280×900 area, must stick
    // out nowhere.
    const Placeringer p = standardplaceringer();
    EXPECT_EQ(laes_placeringer(skriv_placeringer(p)), p);
    const QSize omraade(1280, 900);
    EXPECT_EQ(uden_overhaeng(placer(p, omraade), omraade), omraade);
}
