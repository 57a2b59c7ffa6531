/*
 * Checks the element-kind table and the access rule. The first test walks every kind from -16 to
 * -1. It demands a descriptor, a heading and an attachment that agrees with er_begivenhedselement,
 * then pins a few table names and texts. The second test runs a small table of rights and web
 * flags through Adgangsregel. It checks which event and file access levels each combination lets
 * through.
 */
#include "elements/Elementarter.h"
#include "elements/Adgangsregel.h"
#include "support/TestDatabase.h"

#include <gtest/gtest.h>

using namespace korvo;
using namespace korvo::elements;

TEST(Elementarter, HverArtHarSinTabelOgSitOphaeng)
{
    for (int art = -16; art <= -1; ++art) {
        const Elementart *a = elementart(art);
        ASSERT_NE(a, nullptr) << art;
        EXPECT_FALSE(overskrift(art).isEmpty()) << art;
        EXPECT_EQ(a->ophaeng == Ophaeng::PaaBegivenhed, er_begivenhedselement(art)) << art;
    }
    // Kinds outside -16..-1 have no descriptor, so a caller must check for null before
    // dereferencing the result.
    EXPECT_EQ(elementart(0), nullptr);
    EXPECT_EQ(elementart(-17), nullptr);
    // Employments share the elements' table but hang on the main record.
    EXPECT_EQ(elementtabel(Ansaettelse), QStringLiteral("Elementer"));
    EXPECT_EQ(elementart(Ansaettelse)->ophaeng, Ophaeng::PaaHovedpost);
    EXPECT_EQ(elementtabel(Adresse), QStringLiteral("Adresser"));
    EXPECT_EQ(elementtabel(Tilknytning), QStringLiteral("Tilknytninger"));
    EXPECT_EQ(elementtabel(Begivenhed), QStringLiteral("Begivenheder"));
    EXPECT_EQ(elementtabel(Filhenvisning), QStringLiteral("Elementer"));
    EXPECT_EQ(overskrift(Datering), QStringLiteral("Datering"));
    EXPECT_EQ(overskrift(Stedsangivelse), QStringLiteral("Sted"));
    EXPECT_EQ(ental(Filhenvisning), QStringLiteral("Fil-henvisning"));
    EXPECT_EQ(flertal(Boghenvisning), QStringLiteral("Litteraturhenvisninger"));
}

TEST(Adgangsregel, RettighederBestemmerHvadDerSesOgWebeksportenSerSomEnGaest)
{
    struct Tilfaelde
    {
        int rettigheder;
        bool web;
        int begivenheder_set; // the highest event level shown
        int filer_set; // the highest file level shown
    };
    // Each row reads like this: with rights 1 and no web flag, event levels 0 to 2 and file levels
    // 0 to 3 are shown. The last row has full rights but the web flag, and it expects the same
    // limits as rights 0.
    for (const Tilfaelde &t : {Tilfaelde {0, false, 0, 1}, Tilfaelde {1, false, 2, 3}, Tilfaelde {2, false, 3, 4},
                               Tilfaelde {3, false, 3, 4}, Tilfaelde {3, true, 0, 1}}) {
        const Adgangsregel r(t.rettigheder, t.web);
        for (int adgang = 0; adgang <= 4; ++adgang) {
            // Events are checked only up to level 3, while files are checked up to level 4.
            if (adgang <= 3) {
                EXPECT_EQ(r.maa_se_begivenhed(adgang), adgang <= t.begivenheder_set)
                    << t.rettigheder << t.web << adgang;
            }
            EXPECT_EQ(r.maa_se_fil(adgang), adgang <= t.filer_set) << t.rettigheder << t.web << adgang;
        }
    }
    // The web flag lowers the reported rights to 0 as well, not just the checks.
    EXPECT_EQ(Adgangsregel(3, true).rettigheder(), 0);
    EXPECT_TRUE(Adgangsregel::alt().maa_se_begivenhed(3));
}
