#include "records/Startplads.h"

#include <algorithm>

namespace korvo::records {

namespace {

constexpr int PrRaekke = 3;
constexpr int Raekker = 3; // tables 0 to 8: journals … log, notes

} // namespace

QRect startplads(int tabel, QSize vindue, QSize omraade)
{
    const int b = std::clamp(vindue.width(), 0, std::max(0, omraade.width()));
    const int h = std::clamp(vindue.height(), 0, std::max(0, omraade.height()));
    const int kolonne = std::clamp(tabel, 0, PrRaekke * Raekker - 1) % PrRaekke;
    const int raekke = std::clamp(tabel, 0, PrRaekke * Raekker - 1) / PrRaekke;
    // The free room is shared out, so the last column and row end at the workspace's edges.
    const int x = kolonne * std::max(0, omraade.width() - b) / (PrRaekke - 1);
    const int y = raekke * std::max(0, omraade.height() - h) / (Raekker - 1);
    return {x, y, b, h};
}

} // namespace korvo::records
