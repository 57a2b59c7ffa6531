/*
 * Exercises the image engine: making reduced working copies, reading picture sizes and refusing
 * bad input. `lav_billede` writes a small three-band sRGB picture through vips after
 * `start_billedmotor`. The tests then check fit-to-box scaling, that the output format follows the
 * target name, and that non-pictures leave no file behind. A hand-built PNG whose header claims a
 * huge size checks that neither reading the size nor copying decodes it.
 */
#include "files/Billeder.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>
#include <vips/vips8>

using namespace korvo::files;

namespace {

// A colour picture of the given size written by the engine itself.
QString lav_billede(const QTemporaryDir &d, const char *navn, int b, int h)
{
    // The engine has to be started before any vips call in this helper.
    EXPECT_TRUE(start_billedmotor());
    const QString sti = d.path() + QLatin1Char('/') + QLatin1String(navn);
    // The first band is the x coordinate, joined with two constant bands at 80 and 160, so the
    // picture has colour and a horizontal gradient.
    vips::VImage::xyz(b, h)
        .extract_band(0)
        .cast(VIPS_FORMAT_UCHAR)
        .bandjoin({vips::VImage::black(b, h).cast(VIPS_FORMAT_UCHAR) + 80,
                   vips::VImage::black(b, h).cast(VIPS_FORMAT_UCHAR) + 160})
        .copy(vips::VImage::option()->set("interpretation", VIPS_INTERPRETATION_sRGB))
        .write_to_file(QFile::encodeName(sti).constData());
    return sti;
}

} // namespace

TEST(Billeder, ArbejdskopiPasserISidenOgBliverAldrigStoerre)
{
    QTemporaryDir d;
    const QString tif = lav_billede(d, "scan.tif", 900, 600);
    const QString jpg = d.path() + QStringLiteral("/ud.jpg");

    // The 900×600 source fits a 300 box by its width at one third, giving 300×200; reading the
    // written file back confirms the stored size.
    const Billede lille = lav_kopi(tif, jpg, 300, 70);
    EXPECT_TRUE(lille.lavet);
    EXPECT_EQ(lille.bredde, 300);
    EXPECT_EQ(lille.hoejde, 200);
    const Billede laest = billedstoerrelse(jpg);
    EXPECT_EQ(laest.bredde, 300);
    EXPECT_EQ(laest.hoejde, 200);

    // A portrait original fits by its height.
    const QString hoej = lav_billede(d, "hoej.png", 200, 800);
    // The 200×800 source fits a 100 box by its height, so the scale is one eighth and the width
    // becomes 25.
    const Billede h = lav_kopi(hoej, d.path() + QStringLiteral("/h.jpg"), 100, 40);
    EXPECT_EQ(h.hoejde, 100);
    EXPECT_EQ(h.bredde, 25);

    // Asked for more than the original has: the copy keeps the original's size.
    const Billede stor = lav_kopi(tif, d.path() + QStringLiteral("/stor.jpg"), 3000, 70);
    // A box of 3000 would enlarge the 900-wide source, so the copy keeps 900 as its longest side.
    EXPECT_EQ(stor.laengste_side(), 900);
}

TEST(Billeder, GifBliverGifOgJpegBliverJpeg)
{
    QTemporaryDir d;
    const QString kilde = lav_billede(d, "a.png", 120, 80);
    ASSERT_TRUE(lav_kopi(kilde, d.path() + QStringLiteral("/k.gif"), 60, 70).lavet);
    ASSERT_TRUE(lav_kopi(kilde, d.path() + QStringLiteral("/k.jpg"), 60, 70).lavet);
    QFile g(d.path() + QStringLiteral("/k.gif"));
    QFile j(d.path() + QStringLiteral("/k.jpg"));
    ASSERT_TRUE(g.open(QIODevice::ReadOnly));
    ASSERT_TRUE(j.open(QIODevice::ReadOnly));
    // The same PNG source gives a GIF or a JPEG depending on the target's extension, checked by
    // each format's leading bytes.
    EXPECT_TRUE(g.read(6).startsWith("GIF8"));
    EXPECT_EQ(j.read(2), QByteArray("\xff\xd8"));
}

TEST(Billeder, EnFilDerIkkeErEtBilledeGiverIntetOgEfterladerIntet)
{
    QTemporaryDir d;
    QFile f(d.path() + QStringLiteral("/falsk.jpg"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("\xff\xd8 ikke et billede");
    f.close();
    const QString maal = d.path() + QStringLiteral("/ud.jpg");
    // The file starts with JPEG's first two bytes but holds no picture; the copy fails and no
    // target file may be left over.
    EXPECT_FALSE(lav_kopi(f.fileName(), maal, 100, 70).lavet);
    EXPECT_FALSE(QFileInfo::exists(maal));
    EXPECT_FALSE(billedstoerrelse(d.path() + QStringLiteral("/mangler.png")).lavet);
}

namespace {

// A bitwise CRC-32 for the PNG chunks built below. `0u - (c & 1u)` is all ones when the low bit is
// set and zero otherwise, so the polynomial is XORed in only on odd bits.
quint32 crc32(const QByteArray &b)
{
    quint32 c = 0xffffffffu;
    for (const char ch : b) {
        c ^= quint8(ch);
        for (int k = 0; k < 8; ++k)
            c = (c >> 1) ^ (0xedb88320u & (0u - (c & 1u)));
    }
    return ~c;
}

// Appends `v` as four big-endian bytes, the order PNG uses for lengths, sizes and checksums.
void be32(QByteArray &b, quint32 v)
{
    b.append(char(v >> 24)).append(char(v >> 16)).append(char(v >> 8)).append(char(v));
}

} // namespace

TEST(Billeder, EtBilledeOverPixelgraensenAfkodesIkke)
{
    // A few hundred bytes whose header claims 30000 x 30000 pixels.
    QByteArray png("\x89PNG\r\n\x1a\n", 8);
    QByteArray ihdr("IHDR");
    be32(ihdr, 30000);
    be32(ihdr, 30000);
    // These five bytes complete the 13-byte IHDR body after the two 4-byte dimensions.
    ihdr.append("\x08\x02\x00\x00\x00", 5);
    be32(png, 13);
    png += ihdr;
    // The checksum covers the chunk type and body, which is why the CRC is taken over `ihdr`
    // including "IHDR".
    be32(png, crc32(ihdr));
    QByteArray iend("IEND");
    be32(png, 0);
    png += iend;
    be32(png, crc32(iend));

    QTemporaryDir d;
    QFile f(d.path() + QStringLiteral("/bombe.png"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(png);
    f.close();
    // The file is well formed, so refusal here can only come from the pixel count its header
    // claims.
    EXPECT_FALSE(billedstoerrelse(f.fileName()).lavet);
    EXPECT_FALSE(lav_kopi(f.fileName(), d.path() + QStringLiteral("/ud.jpg"), 100, 70).lavet);
}
