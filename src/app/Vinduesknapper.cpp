/*
 * Holds the window bar's twip arithmetic. knapenhed derives one unit width from the main window
 * width and the three buttons without a lamp, and knapbredde takes 180 off for those buttons.
 */
#include "app/Vinduesknapper.h"

namespace korvo::app {

bool har_lampe(int knap)
{
    return knap != 7 && knap != 9 && knap != 10;
}

int knapenhed(int hovedbredde, int tpp)
{
    int uden_lampe = 0;
    for (int i = 0; i < AntalVinduesknapper; ++i)
        uden_lampe += har_lampe(i) ? 0 : 1;
    const int raa = hovedbredde - 2100 + 180 * uden_lampe;
    // Integer division that rounds down also below zero: a tiny window gets no width, not a negative.
    const int deler = 12 * tpp;
    // Example: width 18000 at 15 twips per pixel gives raa = 18000 − 2100 + 540 = 16440, and 16440
    // / 180 = 91 pixels, a unit of 1365 twips; a button without a lamp gets 1185.
    const int pixels = raa >= 0 ? raa / deler : -((-raa + deler - 1) / deler);
    return pixels * tpp;
}

int knapbredde(int knap, int enhed)
{
    const int b = har_lampe(knap) ? enhed : enhed - 180;
    return b > 0 ? b : 0;
}

bool er_lampeklik(int x, bool lampe)
{
    return lampe && x < 210;
}

int caption_start(bool lampe, bool centreret, int captionbredde, int knapbredde)
{
    if (lampe)
        return 270;
    if (centreret)
        return (knapbredde - captionbredde) / 2;
    return 90;
}

bool vis_kort_caption(int captionbredde, int start, int knapbredde)
{
    return captionbredde + start + 30 > knapbredde;
}

} // namespace korvo::app
