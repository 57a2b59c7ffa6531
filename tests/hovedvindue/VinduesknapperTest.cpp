/*
 * Checks the arithmetic that lays out the main window's row of buttons: which buttons carry a
 * lamp, the width unit derived from the window width in twips, each button's width, and the hit
 * test and caption position within a button. The functions take plain numbers, so each case is a
 * direct call with known values.
 */
#include "app/Vinduesknapper.h"

#include <gtest/gtest.h>

using namespace korvo::app;

TEST(Vinduesknapper, KnapperUdenLampeEr180Smallere)
{
    for (int i = 0; i < AntalVinduesknapper; ++i)
        EXPECT_EQ(har_lampe(i), i != 7 && i != 9 && i != 10) << i;
    const int enhed = knapenhed(18000);
    for (int i = 0; i < AntalVinduesknapper; ++i)
        EXPECT_EQ(knapbredde(i, enhed), har_lampe(i) ? enhed : enhed - 180) << i;
}

TEST(Vinduesknapper, Breddereglen)
{
    struct
    {
        int hovedbredde; // twips
        int enhed;
    } const tilfaelde[] = {
        // (W - 2100 + 540) \ 180 × 15
        {18000, 1365}, // 16440 \ 180 = 91 pixels
        {18014, 1365}, // part of a pixel rounds down
        {19200, 1470}, // 17640 \ 180 = 98
        {1560, 0}, // exactly nothing left
        {1000, -60}, // a tiny window: rounded down, and the buttons get no width
    };
    for (const auto &t : tilfaelde) {
        EXPECT_EQ(knapenhed(t.hovedbredde), t.enhed) << t.hovedbredde;
        // Every unit is a whole number of pixels.
        EXPECT_EQ(t.enhed % TwipsPrPixel, 0);
    }
    // With the unit at -60, buttons with and without a lamp both get width 0 rather than a
    // negative width.
    EXPECT_EQ(knapbredde(7, knapenhed(1000)), 0);
    EXPECT_EQ(knapbredde(0, knapenhed(1000)), 0);
}

TEST(Vinduesknapper, RaekkenFylderVinduetUdenAtGaaUdOver)
{
    for (int pixels = 640; pixels <= 2560; pixels += 37) {
        const int bredde = pixels * TwipsPrPixel;
        const int enhed = knapenhed(bredde);
        // The row starts at a fixed left offset, and a 15-twip gap follows each button.
        int hoejre = 1530 + 315 + 15;
        for (int i = 0; i < AntalVinduesknapper; ++i)
            hoejre += knapbredde(i, enhed) + 15;
        EXPECT_LE(hoejre, bredde) << pixels;
        // Rounding the unit down to whole pixels leaves some slack at the right, which must stay
        // under this bound for every width tried.
        EXPECT_GT(hoejre, bredde - 12 * 15 - 60 - 180) << pixels;
    }
}

TEST(Vinduesknapper, LampeklikOgKortCaption)
{
    EXPECT_TRUE(er_lampeklik(0, true));
    EXPECT_TRUE(er_lampeklik(209, true));
    // The lamp area covers x from 0 to 209, and without a lamp no position counts as a lamp click.
    EXPECT_FALSE(er_lampeklik(210, true));
    EXPECT_FALSE(er_lampeklik(30, false));

    EXPECT_EQ(caption_start(true, true, 600, 1500), 270);
    EXPECT_EQ(caption_start(false, false, 600, 1500), 90);
    EXPECT_EQ(caption_start(false, true, 600, 1500), 450);
    // Caption + start + 30 must fit.
    EXPECT_FALSE(vis_kort_caption(1200, 270, 1500));
    // 1200 + 270 + 30 = 1500 just fits, while 1201 gives 1501 and switches to the short caption.
    EXPECT_TRUE(vis_kort_caption(1201, 270, 1500));
}
