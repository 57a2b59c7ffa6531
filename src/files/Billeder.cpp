/*
 * Starts the libvips picture engine once, reads a picture's size from its header under a pixel
 * limit, and writes reduced JPEG or GIF copies. lav_kopi first calls billedstoerrelse, which
 * starts the engine, so no copy is made of a picture the engine cannot open or one with more than
 * MaksPixels. Motortraade sets the engine's thread count per picture while it lives, then restores
 * the earlier value.
 */
#include "files/Billeder.h"

#include <QFile>

#include <vips/vips8>

#include <algorithm>
#include <mutex>
#include <thread>

namespace korvo::files {

bool start_billedmotor()
{
    static std::once_flag engang;
    // If initialisation fails, startet stays false, and call_once never runs the lambda again, so
    // every later call also returns false.
    static bool startet = false;
    std::call_once(engang, [] {
        if (VIPS_INIT("korvo") != 0)
            return;
        // Only the loaders that are fuzzed and maintained for hostile input.
        vips_block_untrusted_set(TRUE);
        // Work copies are made once per file; the operation cache would only hold memory.
        vips_cache_set_max(0);
        startet = true;
    });
    return startet;
}

Motortraade::Motortraade(int arbejdere, int traade)
    : m_foer(start_billedmotor() ? vips_concurrency_get() : 0)
{
    if (!m_foer)
        return;
    const int kerner = std::max(1, int(std::thread::hardware_concurrency()));
    // The cores are split evenly among the workers: 8 cores and 3 workers give 8 / 3 = 2 threads
    // each, and 16 workers give 0, raised to 1.
    vips_concurrency_set(traade > 0 ? traade : std::max(1, kerner / std::max(1, arbejdere)));
}

Motortraade::~Motortraade()
{
    if (m_foer)
        vips_concurrency_set(m_foer);
}

namespace {

vips::VImage aabn(const QString &kilde)
{
    const QByteArray sti = QFile::encodeName(kilde);
    // Sequential access lets the engine decode the pixels in one pass from top to bottom when they
    // are needed.
    return vips::VImage::new_from_file(sti.constData(), vips::VImage::option()->set("access", VIPS_ACCESS_SEQUENTIAL));
}

} // namespace

Billede billedstoerrelse(const QString &kilde)
{
    if (!start_billedmotor())
        return {};
    try {
        const vips::VImage b = aabn(kilde);
        // The product is taken in qint64 so that width times height cannot overflow int; 20000 ×
        // 20000 = 400,000,000 is exactly the limit and is still accepted.
        const qint64 pixels = qint64(b.width()) * b.height();
        if (pixels <= 0 || pixels > MaksPixels)
            return {};
        return {true, b.width(), b.height()};
    } catch (const vips::VError &) {
        // Clears the engine's error buffer so that messages from failed files do not pile up.
        vips_error_clear();
        return {};
    }
}

Billede lav_kopi(const QString &kilde, const QString &maal, int side, int kvalitet)
{
    if (side <= 0 || !billedstoerrelse(kilde).lavet)
        return {};
    const QByteArray ind = QFile::encodeName(kilde);
    const QByteArray ud = QFile::encodeName(maal);
    try {
        // Width and height are both side, and the size is DOWN, so the copy fits a side × side
        // square and is never enlarged: 4000 × 3000 with side 400 gives 400 × 300. no_rotate false
        // lets the engine turn the picture upright.
        vips::VImage b = vips::VImage::thumbnail(
            ind.constData(), side,
            vips::VImage::option()->set("height", side)->set("size", VIPS_SIZE_DOWN)->set("no_rotate", false));
        // JPEG and GIF hold no alpha: flatten onto white.
        if (b.has_alpha())
            b = b.flatten(vips::VImage::option()->set("background", std::vector<double> {255, 255, 255}));
        // Other colour spaces, such as CMYK, are turned into sRGB; a black-and-white picture keeps
        // its single band.
        if (b.interpretation() != VIPS_INTERPRETATION_sRGB && b.interpretation() != VIPS_INTERPRETATION_B_W)
            b = b.colourspace(VIPS_INTERPRETATION_sRGB);
        // Deeper pixel formats, such as 16-bit or float, are cast to 8 bits, which both JPEG and
        // GIF need.
        if (b.format() != VIPS_FORMAT_UCHAR)
            b = b.cast(VIPS_FORMAT_UCHAR);
        if (maal.endsWith(QLatin1String(".gif"), Qt::CaseInsensitive))
            b.gifsave(ud.constData());
        else
            b.jpegsave(ud.constData(),
                       vips::VImage::option()->set("Q", kvalitet)->set("strip", true)->set("optimize_coding", true));
        // Returns the size of the written copy, not the size of the original.
        return {true, b.width(), b.height()};
    } catch (const vips::VError &) {
        vips_error_clear();
        // Removes whatever a failed save left at maal.
        QFile::remove(maal);
        return {};
    }
}

} // namespace korvo::files
