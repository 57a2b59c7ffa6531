// The rules of the window bar's buttons, in twips as the bar is laid out: which buttons carry a
// search lamp, how wide each is for a given main-window width, where a click counts as a lamp
// click, and when the short caption is drawn.
#pragma once

namespace korvo::app {

// 15 twips to a pixel at 96 dpi.
inline constexpr int TwipsPrPixel = 15;
inline constexpr int AntalVinduesknapper = 12;

// Buttons 7 (Log), 9 (Rapporter) and 10 (Filoversigt) have no lamp.
bool har_lampe(int knap);
// The width of a button with a lamp for a main window this wide; one without is 180 narrower.
// Whole pixels, so the row does not drift.
int knapenhed(int hovedbredde, int twips_pr_pixel = TwipsPrPixel);
int knapbredde(int knap, int enhed);

// A press less than 210 twips from the left edge of a button with a lamp hits the lamp.
bool er_lampeklik(int x, bool lampe);
// Where the caption starts: after the lamp, at a small margin, or centred.
int caption_start(bool lampe, bool centreret, int captionbredde, int knapbredde);
// The full caption does not fit: its width, its start and a margin of 30 exceed the button.
bool vis_kort_caption(int captionbredde, int start, int knapbredde);

} // namespace korvo::app
