/*
 * Tests Farveskemaer, which holds one colour per window for three schemes: two standard ones and
 * scheme 2, which can be set, written as text and read back. The tests cover the default colours
 * and window 1 taking the colour of the window foelg_organisering names. They also cover the text
 * round trip and its rejection of malformed input, hex conversion of colours, Farvevalg's limits
 * on editing, and saving a user's choice in the database.
 */
#include "app/Farveskemaer.h"
#include "db/Database.h"
#include "support/TestDatabase.h"

#include <gtest/gtest.h>

using namespace korvo;
using namespace korvo::app;

TEST(Farveskemaer, Standardfarverne)
{
    const Farveskemaer f;
    // Scheme 0 has its own colour per window; window 11 has the grey that every window has in
    // schemes 1 and 2 before anything is set.
    EXPECT_EQ(f.farve(0, 0), (Rgb {192, 255, 255}));
    EXPECT_EQ(f.farve(0, 5), (Rgb {255, 192, 255}));
    EXPECT_EQ(f.farve(0, 8), (Rgb {221, 221, 221}));
    EXPECT_EQ(f.farve(0, 11), (Rgb {192, 192, 192}));
    for (int skema : {1, 2})
        for (int v = 0; v < Farveskemaer::AntalVinduer; ++v)
            EXPECT_EQ(f.farve(skema, v), (Rgb {192, 192, 192}));
    EXPECT_EQ(Farveskemaer::skemanavne(),
              (QStringList {QStringLiteral("Pastelfarver  (standard)"), QStringLiteral("Grå  (standard)"),
                            QStringLiteral("Brugerdefineret")}));
}

TEST(Farveskemaer, MaterialetFaarDenOrganiserendesFarveIAlleSkemaer)
{
    Farveskemaer f;
    f.saet(2, 0, {1, 2, 3});
    f.saet(2, 2, {4, 5, 6});
    // After foelg_organisering(2), window 1 takes window 2's colour in every scheme: the standard
    // (192, 255, 192) in scheme 0 and the set (4, 5, 6) in scheme 2.
    f.foelg_organisering(2);
    EXPECT_EQ(f.farve(0, 1), (Rgb {192, 255, 192}));
    EXPECT_EQ(f.farve(2, 1), (Rgb {4, 5, 6}));
    // Back at 0, window 1 mirrors window 0: (192, 255, 255) in scheme 0 and (1, 2, 3) in scheme 2.
    f.foelg_organisering(0);
    EXPECT_EQ(f.farve(0, 1), (Rgb {192, 255, 255}));
    EXPECT_EQ(f.farve(2, 1), (Rgb {1, 2, 3}));
}

TEST(Farveskemaer, BrugerskemaSkrivesOgLaesesTilbage)
{
    Farveskemaer f;
    // Window v gets (v, 255 - v, 10v), so window 1 writes 1;254;10.
    for (int v = 0; v < Farveskemaer::FarvedeVinduer; ++v)
        f.saet(2, v, {v, 255 - v, 10 * v});
    const QString tekst = f.brugerskema_tekst();
    EXPECT_TRUE(tekst.startsWith(QStringLiteral("0;255;0;1;254;10;")));
    // Each value ends with a semicolon, so 24 semicolons are 8 windows of three values each.
    EXPECT_EQ(tekst.count(QLatin1Char(';')), 24);
    Farveskemaer g;
    EXPECT_TRUE(g.laes_brugerskema(tekst));
    EXPECT_EQ(g.brugerskema_tekst(), tekst);
}

TEST(Farveskemaer, FejlbehaeftetBrugerskemaBeholderStandard)
{
    // Each case is parsed into a fresh scheme. Accepted text sets window 0 to (1, 2, 3), rejected
    // text leaves it equal to Rgb {}, and window 1, which no case sets, stays Rgb {} throughout.
    struct
    {
        const char *tekst;
        bool ok;
    } const tilfaelde[] = {
        {"1;2;3;", true},     {"1;2;3", true}, // without the last ";"
        {" 1 ; 2 ;3;", true}, {"1;2;", false}, // a broken triple
        {"1;2;3;4;", false},  {"1;2;x;", false}, {"1;2;256;", false}, {"1;-2;3;", false},
        {"1;2;3.5;", false},  {";;;", false},    {"1;2;3;;", false},
    };
    for (const auto &t : tilfaelde) {
        Farveskemaer f;
        EXPECT_EQ(f.laes_brugerskema(QString::fromUtf8(t.tekst)), t.ok) << t.tekst;
        EXPECT_EQ(f.farve(2, 0), (t.ok ? Rgb {1, 2, 3} : Rgb {})) << t.tekst;
        EXPECT_EQ(f.farve(2, 1), Rgb {}) << t.tekst;
    }
    // All twelve windows may come; more may not.
    Farveskemaer f;
    EXPECT_TRUE(f.laes_brugerskema(QStringLiteral("9;9;9;").repeated(12)));
    EXPECT_EQ(f.farve(2, 11), (Rgb {9, 9, 9}));
    EXPECT_FALSE(Farveskemaer().laes_brugerskema(QStringLiteral("9;9;9;").repeated(13)));
}

TEST(Farveskemaer, Farvesplit)
{
    // Six hex digits in either case give the three bytes: C0 = 192, FF = 255, fe = 254.
    EXPECT_EQ(farvesplit(QStringLiteral("C0FFfe")), (Rgb {192, 255, 254}));
    EXPECT_EQ(farvesplit(QStringLiteral("000000")), (Rgb {0, 0, 0}));
    // Wrong length, a space, a sign, a 0x prefix and non-hex digits are all rejected.
    for (const char *skidt : {"", "C0FFF", "C0FFFFF", "C0 FFF", "+1FFFF", "0xFFFF", "GG0000"})
        EXPECT_FALSE(farvesplit(QString::fromUtf8(skidt)).has_value()) << skidt;
    // Two upper-case digits per byte, so 10 becomes 0A.
    EXPECT_EQ(hekstekst({192, 255, 10}), QStringLiteral("C0FF0A"));
}

TEST(Farveskemaer, FarvevalgAendrerKunBrugerskemaet)
{
    // Built on scheme 0, window 3's standard colour cannot be changed and keeps (255, 255, 192).
    Farvevalg v(Farveskemaer(), 0);
    v.vaelg_vindue(3);
    EXPECT_FALSE(v.kan_aendres());
    EXPECT_FALSE(v.saet_farve({1, 2, 3}));
    EXPECT_EQ(v.skemaer().farve(0, 3), (Rgb {255, 255, 192}));
    v.vis_skema(2);
    // Only scheme 2 accepts changes, and the out-of-range 300 is clamped to 255 rather than
    // refused.
    EXPECT_TRUE(v.saet_farve({1, 2, 300}));
    EXPECT_EQ(v.valgt_farve(), (Rgb {1, 2, 255}));
    v.vaelg_vindue(9); // only windows 0–7 have their own colour
    // 9 is clamped to 7, the last window with its own colour.
    EXPECT_EQ(v.valgt_vindue(), 7);
}

TEST(Farveskemaer, ValgetGemmesHosBrugeren)
{
    test::TestDatabase t;
    // Stores scheme 2 and its text 1;2;3; for user 1 in the Farveskema and BrugerFarveskema
    // columns.
    gem_farvevalg(t.db(), 1, 2, QStringLiteral("1;2;3;"));
    EXPECT_EQ(t.db()
                  .vaerdi(QStringLiteral("SELECT Farveskema || '/' || BrugerFarveskema FROM brugere WHERE autonr = 1"))
                  .toString(),
              QStringLiteral("2/1;2;3;"));
}
