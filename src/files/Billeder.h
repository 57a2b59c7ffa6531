// Work copies and icons made in process by the picture engine. Pictures are decoded with the
// engine's untrusted loaders blocked and a pixel limit, and are never enlarged.
#pragma once

#include <QString>

namespace korvo::files {

// Pictures with more pixels than this are not decoded (a bomb in a small file).
inline constexpr qint64 MaksPixels = 400'000'000;

inline constexpr int IkonSide = 100;
inline constexpr int IkonKvalitet = 40;

struct Billede
{
    bool lavet = false;
    int bredde = 0;
    int hoejde = 0;
    int laengste_side() const { return bredde > hoejde ? bredde : hoejde; }
};

// Starts the engine once per process (thread-safe); false when it cannot start.
bool start_billedmotor();

// Width and height from the header of a picture the engine reads, without decoding it; both 0
// when it is no picture the engine may read or holds more than MaksPixels.
Billede billedstoerrelse(const QString &kilde);

// Writes a copy of kilde to maal that fits a square of side pixels (never larger than the
// original): as GIF when maal ends in ".gif", otherwise as JPEG of the quality given, without
// metadata. Nothing is left at maal when it fails.
Billede lav_kopi(const QString &kilde, const QString &maal, int side, int kvalitet);

// While alive, the engine gives each picture this many threads (0: the cores shared evenly among
// the workers). A pool of workers then uses the cores itself instead of every worker's picture
// asking the engine for all of them. Made and ended on the thread that starts the pool.
class Motortraade
{
public:
    Motortraade(int arbejdere, int traade = 0);
    ~Motortraade();
    Motortraade(const Motortraade &) = delete;
    Motortraade &operator=(const Motortraade &) = delete;

private:
    int m_foer;
};

} // namespace korvo::files
