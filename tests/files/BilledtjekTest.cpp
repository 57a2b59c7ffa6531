/*
 * Tests the picture check: `lav_billedtjek` writes HTML reports of the archive's visible pictures
 * and makes reduced working copies under "BilledTjek". The fixture adds pictures through
 * `tilfoej_filer` into a test database and then sets each one's Adgang. The tests then run the
 * check with different user rights and page sizes. They cover HTML escaping of names, which
 * pictures each right may see, paging with links between reports, removal of stale reports, reuse
 * of existing copies, and stopping through the progress callback.
 */
#include "files/Billedtjek.h"

#include "db/Database.h"
#include "files/Billeder.h"
#include "files/Tilfoejelse.h"
#include "support/TestDatabase.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>
#include <vips/vips8>

using namespace korvo;
using namespace korvo::files;

namespace {

class Billedtjek : public testing::Test
{
protected:
    // `m` configures adding the files and `b` configures the check; both point at the same archive
    // folder.
    Billedtjek()
    {
        m.arkivmappe = arkiv.path();
        m.rettigheder = 1;
        m.bruger = 1;
        m.billedmax = 120;
        b.arkivmappe = arkiv.path();
        b.rettigheder = 1;
    }

    // Writes a flat 300×200 picture whose grey level rises by 30 with each call, so no two
    // pictures from one fixture share content. The picture is added to the archive and its Adgang
    // is set, and the function returns the new file number.
    qint64 billede(const QString &navn, int adgang = 0)
    {
        EXPECT_TRUE(start_billedmotor());
        const QString sti = kilder.path() + QLatin1Char('/') + navn;
        (vips::VImage::black(300, 200, vips::VImage::option()->set("bands", 3)) + double(30 * ++m_antal))
            .cast(VIPS_FORMAT_UCHAR)
            .copy(vips::VImage::option()->set("interpretation", VIPS_INTERPRETATION_sRGB))
            .write_to_file(QFile::encodeName(sti).constData());
        const Tilfoejelsesresultat r = tilfoej_filer(t.db(), m, {sti});
        EXPECT_EQ(r.nye_filer.size(), 1);
        const qint64 n = r.nye_filer.value(0);
        // Adgang decides visibility: with rights 1, value 4 is left out entirely; for a guest, 1
        // shows only the icon and 2 shows nothing.
        t.db().udfoer(QStringLiteral("UPDATE Filer SET Adgang = ?1 WHERE autonr = ?2"), {adgang, n});
        return n;
    }
    QString laes(const QString &sti)
    {
        QFile f(sti);
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
    }
    QString rapportmappe() const { return arkiv.path() + QStringLiteral("/Rapporter/"); }

    test::TestDatabase t;
    QTemporaryDir arkiv, kilder;
    Tilfoejelsesmiljoe m;
    Billedtjekmiljoe b;
    int m_antal = 0;
};

TEST_F(Billedtjek, RapporterViserSynligeBillederMedDeresEgneArbejdskopier)
{
    const qint64 gif = billede(QStringLiteral("<i>\"kort\" & godt.gif"));
    const qint64 jpg = billede(QStringLiteral("hus.jpg"));
    const qint64 hemmelig = billede(QStringLiteral("hemmelig.jpg"), 4);
    const qint64 tif = billede(QStringLiteral("scan.tif"));
    // A leftover report from an earlier run; the check must delete it.
    QFile(rapportmappe() + QStringLiteral("BilledTjek 900.html")).open(QIODevice::WriteOnly); // from an earlier run
    // Two pictures per report: the three visible ones split into "BilledTjek 0.html" (gif, jpg)
    // and "BilledTjek 2.html" (tif), each named by its first picture's index.
    b.pr_rapport = 2;

    const Billedtjekresultat r = lav_billedtjek(t.db(), b);
    EXPECT_EQ(r.fejl, QString());
    EXPECT_EQ(r.billeder, 3);
    EXPECT_EQ(r.konverteret, 3);
    EXPECT_EQ(r.rapporter,
              (QStringList {rapportmappe() + QStringLiteral("BilledTjek 0.html"),
                            rapportmappe() + QStringLiteral("BilledTjek 2.html")}));
    EXPECT_FALSE(QFileInfo::exists(rapportmappe() + QStringLiteral("BilledTjek 900.html")));

    const QString foerste = laes(r.rapporter.at(0));
    const QString anden = laes(r.rapporter.at(1));
    // The odd file name must appear only in escaped form, so its markup cannot reach the page.
    EXPECT_TRUE(foerste.contains(QStringLiteral("&lt;i&gt;&quot;kort&quot; &amp; godt.gif")));
    EXPECT_FALSE(foerste.contains(QStringLiteral("<i>\"kort\"")));
    EXPECT_TRUE(foerste.contains(QStringLiteral("<img src='../0/%1.gif'").arg(gif)));
    EXPECT_TRUE(foerste.contains(QStringLiteral("<img src='../0/%1.jpg'").arg(jpg)));
    EXPECT_TRUE(foerste.contains(QStringLiteral("<img src='../0/%1_ikon.jpg'").arg(jpg)));
    EXPECT_TRUE(foerste.contains(QStringLiteral("<img src='../BilledTjek/0/%1.jpg'").arg(jpg)));
    EXPECT_TRUE(foerste.contains(QStringLiteral("<a href='BilledTjek 2.html'>Vis næste rapport</a>")));
    EXPECT_TRUE(anden.contains(QStringLiteral("../BilledTjek/0/%1.jpg").arg(tif)));
    EXPECT_FALSE((foerste + anden).contains(QStringLiteral("hemmelig")));
    EXPECT_FALSE(QFileInfo::exists(arkiv.path() + QStringLiteral("/BilledTjek/0/%1.jpg").arg(hemmelig)));
    // The 300×200 source is within the check's size limit, so its working copy keeps 300 as its
    // longest side.
    EXPECT_EQ(billedstoerrelse(arkiv.path() + QStringLiteral("/BilledTjek/0/%1.jpg").arg(jpg)).laengste_side(), 300);

    // Again: the reduced originals are used as they are, unless asked otherwise.
    EXPECT_EQ(lav_billedtjek(t.db(), b).konverteret, 0);
    // Turning off reuse makes the check convert all three pictures again.
    b.brug_eksisterende = false;
    EXPECT_EQ(lav_billedtjek(t.db(), b).konverteret, 3);
}

TEST_F(Billedtjek, GaestSerKunIkonetAfFiler)
{
    const qint64 kun_ikon = billede(QStringLiteral("a.jpg"), 1);
    const qint64 intern = billede(QStringLiteral("b.jpg"), 2);
    // Rights 0 is the guest case; `pr_rapport` 0 puts every picture into a single report.
    b.rettigheder = 0;
    b.pr_rapport = 0;
    const Billedtjekresultat r = lav_billedtjek(t.db(), b);
    ASSERT_EQ(r.rapporter.size(), 1);
    const QString html = laes(r.rapporter.at(0));
    EXPECT_TRUE(html.contains(QStringLiteral("../0/%1_ikon.jpg").arg(kun_ikon)));
    EXPECT_FALSE(html.contains(QStringLiteral("../0/%1.jpg").arg(kun_ikon)));
    EXPECT_FALSE(html.contains(QStringLiteral("b.jpg")));
    EXPECT_FALSE(html.contains(QStringLiteral("/%1_ikon").arg(intern)));
    // An icon-only picture gets no working copy, so nothing is converted.
    EXPECT_EQ(r.konverteret, 0);
}

TEST_F(Billedtjek, EscapeStopperEfterDetAktuelleBillede)
{
    billede(QStringLiteral("a.jpg"));
    billede(QStringLiteral("b.jpg"));
    // The callback returns false once its first argument reaches 2, so the run stops with one
    // picture done. The report is still closed properly.
    b.fremdrift = [](int i, int) { return i < 2; };
    const Billedtjekresultat r = lav_billedtjek(t.db(), b);
    EXPECT_TRUE(r.afbrudt);
    EXPECT_EQ(r.billeder, 1);
    EXPECT_TRUE(laes(r.rapporter.at(0)).endsWith(QStringLiteral("</table></body></html>\n")));
}

} // namespace
