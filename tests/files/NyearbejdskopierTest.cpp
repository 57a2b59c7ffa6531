/*
 * Checks ret_arbejdskopier, which rebuilds the archive work copies of registered pictures whose
 * current copy size is among the chosen sizes. Each test first registers generated pictures
 * through tilfoej_filer with tm, whose billedmax fixes the starting copy size. It then calls
 * ret_arbejdskopier with m, whose side is the new target. Results are read back from the Filer
 * rows, from the copy files on disk and from the returned counts, and both settings point at the
 * same temporary archive.
 */
#include "files/Nyearbejdskopier.h"

#include "files/Billeder.h"
#include "files/Tilfoejelse.h"
#include "platform/KorvoFejl.h"
#include "support/TestDatabase.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>
#include <vips/vips8>

using namespace korvo;
using namespace korvo::files;

namespace {

class Nyearbejdskopier : public testing::Test
{
protected:
    // Registration makes copies of at most 200 pixels and the rebuild aims at 300, so a rebuilt
    // copy can be told apart by its size.
    Nyearbejdskopier()
    {
        m.arkivmappe = arkiv.path();
        m.rettigheder = 1;
        m.side = 300;
        tm.arkivmappe = arkiv.path();
        tm.rettigheder = 1;
        tm.bruger = 1;
        tm.billedmax = 200;
    }
    // A picture registered with a work copy of at most 200 pixels.
    qint64 billede(const QString &navn, int b, int h)
    {
        EXPECT_TRUE(start_billedmotor());
        // Writes a b by h three-band sRGB picture with every value 90. vips picks the format from
        // the extension, so "tegning.gif" is written as a GIF.
        const QString sti = kilder.path() + QLatin1Char('/') + navn;
        (vips::VImage::black(b, h, vips::VImage::option()->set("bands", 3)) + 90)
            .cast(VIPS_FORMAT_UCHAR)
            .copy(vips::VImage::option()->set("interpretation", VIPS_INTERPRETATION_sRGB))
            .write_to_file(QFile::encodeName(sti).constData());
        const Tilfoejelsesresultat r = tilfoej_filer(t.db(), tm, {sti});
        EXPECT_EQ(r.nye_filer.size(), 1);
        // value(0) gives 0 when nothing was registered, so the test goes on instead of crashing.
        return r.nye_filer.value(0);
    }
    QString kopi(qint64 n)
    {
        return t.db().vaerdi(QStringLiteral("SELECT Arbejdskopi FROM Filer WHERE autonr = ?1"), {n}).toString();
    }
    int str(qint64 n)
    {
        return int(t.db().vaerdi(QStringLiteral("SELECT arbkopi_str FROM Filer WHERE autonr = ?1"), {n}).toInt());
    }
    int paa_disk(qint64 n) { return billedstoerrelse(arkiv.path() + QLatin1Char('/') + kopi(n)).laengste_side(); }
    // Temporary names left in the archive.
    QStringList rester()
    {
        // A path containing "/." has a name starting with a dot; Hidden is in the filter because
        // such names would otherwise be skipped.
        QStringList ud;
        QDirIterator it(arkiv.path(), QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
        while (it.hasNext())
            if (it.next().contains(QLatin1String("/.")))
                ud << it.filePath();
        return ud;
    }

    test::TestDatabase t;
    QTemporaryDir arkiv, kilder;
    Tilfoejelsesmiljoe tm;
    Nyekopiermiljoe m;
};

} // namespace

TEST_F(Nyearbejdskopier, RetterDeValgteStoerrelserOgSpringerResten)
{
    // Copy sizes after registration: stor 800x400 gets 200, lille 150x100 stays at its own 150,
    // gif and vaek get 200 (vaek then loses its source), and anden, added after billedmax drops to
    // 120, gets 120.
    const qint64 stor = billede(QStringLiteral("stor.tif"), 800, 400);
    const qint64 lille = billede(QStringLiteral("lille.png"), 150, 100); // its copy is as large as it gets
    const qint64 gif = billede(QStringLiteral("tegning.gif"), 600, 300);
    const qint64 vaek = billede(QStringLiteral("vaek.jpg"), 700, 700);
    QFile::remove(kilder.path() + QStringLiteral("/vaek.jpg"));
    tm.billedmax = 120;
    const qint64 anden = billede(QStringLiteral("anden.jpg"), 500, 500); // a size not chosen
    const QList<Stoerrelsesantal> s = arbejdskopistoerrelser(t.db());
    ASSERT_EQ(s.size(), 3);
    EXPECT_EQ(s[0].stoerrelse, 120);
    EXPECT_EQ(s[1].stoerrelse, 150);
    EXPECT_EQ(s[2].stoerrelse, 200);
    EXPECT_EQ(s[2].antal, 3);

    // Pass one: one thread, chosen {150, 200}, target 300. It selects lille, stor, gif and vaek,
    // and only stor and gif are rebuilt, giving 4, 2, 2. Pass two: two threads, target 250, with
    // 300 also chosen. stor and gif, now at 300, go down to 250, and the same two are skipped
    // again.
    for (const int traade : {1, 2}) {
        m.traade = traade;
        m.side = traade == 1 ? 300 : 250;
        const QList<int> valgt = traade == 1 ? QList<int> {150, 200} : QList<int> {150, 200, 300};
        const Nyekopierresultat r = ret_arbejdskopier(t.db(), m, valgt);
        EXPECT_EQ(r.udfoert, 4);
        EXPECT_EQ(r.rettet, 2);
        EXPECT_EQ(r.ikke_rettet, 2);
        EXPECT_FALSE(r.annulleret);
        EXPECT_EQ(str(stor), m.side);
        EXPECT_EQ(paa_disk(stor), m.side);
        EXPECT_EQ(kopi(stor), QStringLiteral("0/%1.jpg").arg(stor));
        EXPECT_EQ(str(gif), m.side);
        EXPECT_EQ(kopi(gif), QStringLiteral("0/%1.gif").arg(gif)); // GIF stays GIF
        EXPECT_EQ(str(lille), 150);
        EXPECT_EQ(str(vaek), 200);
        // 120 is chosen in neither pass, so anden's row is never touched.
        EXPECT_EQ(str(anden), 120);
        EXPECT_EQ(rester(), QStringList());
    }
    EXPECT_EQ(resultattekst({4, 2, 2, false, {}}),
              QStringLiteral("Oprettelsen af nye arbejdskopier er fuldført. Det samlede resultat er som følger:\n\n"
                             "Udført: 4\nRettet: 2\nIkke rettet: 2"));
    // 99 is just below the lowest accepted size, so the message states the allowed range.
    EXPECT_EQ(tjek_ny_stoerrelse(QStringLiteral("99")),
              QStringLiteral("Arbejdskopiernes billedstørrelse er ugyldig, den skal angives med et tal mellem 100 og "
                             "3000. Ret det inden du trykker på denne knap igen."));
}

// The trigger aborts every UPDATE of b's Filer row. Only b fails: a still reaches 300, b keeps 200
// and the exact bytes of its old copy, and no dot-named file is left.
TEST_F(Nyearbejdskopier, FejlVedEnFilEfterladerDensGamleKopiOgRaekke)
{
    const qint64 a = billede(QStringLiteral("a.jpg"), 800, 400);
    const qint64 b = billede(QStringLiteral("b.jpg"), 800, 400);
    QFile f(arkiv.path() + QLatin1Char('/') + kopi(b));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray foer = f.readAll();
    f.close();
    t.db().udfoer(QStringLiteral("CREATE TRIGGER stop BEFORE UPDATE ON Filer WHEN new.autonr = %1 BEGIN SELECT "
                                 "RAISE(ABORT, 'stop'); END")
                      .arg(b));
    const Nyekopierresultat r = ret_arbejdskopier(t.db(), m, {200});
    EXPECT_EQ(r.rettet, 1);
    EXPECT_EQ(r.ikke_rettet, 1);
    ASSERT_EQ(r.fejl.size(), 1);
    EXPECT_EQ(str(a), 300);
    EXPECT_EQ(str(b), 200);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), foer);
    EXPECT_EQ(rester(), QStringList());
}

TEST_F(Nyearbejdskopier, StopEfterToFilerLaderResten)
{
    QList<qint64> filer;
    for (int i = 0; i < 5; ++i)
        filer << billede(QStringLiteral("f%1.png").arg(i), 600, 400);
    m.traade = 2;
    // The callback returns true while fewer than two files are done. Once it reports 2 it returns
    // false, so the two-thread run stops with exactly two rows at 300.
    m.fremdrift = [](int udfoert, int ialt) {
        EXPECT_EQ(ialt, 5);
        return udfoert < 2;
    };
    const Nyekopierresultat r = ret_arbejdskopier(t.db(), m, {200});
    EXPECT_TRUE(r.annulleret);
    EXPECT_EQ(r.udfoert, 2);
    EXPECT_EQ(r.rettet, 2);
    EXPECT_EQ(test::antal(t.db(), QStringLiteral("SELECT count(*) FROM Filer WHERE arbkopi_str = 300")), 2);
    EXPECT_EQ(rester(), QStringList());
    EXPECT_TRUE(resultattekst(r).startsWith(QStringLiteral("Oprettelsen af nye arbejdskopier er annulleret.")));
}

// With rights 0 the call throws instead of returning a result, and the row and its copy name stay
// as registered.
TEST_F(Nyearbejdskopier, EnLaeserMaaIkkeLaveNyeKopier)
{
    const qint64 n = billede(QStringLiteral("a.jpg"), 800, 400);
    const QString foer = kopi(n);
    m.rettigheder = 0;
    EXPECT_THROW(ret_arbejdskopier(t.db(), m, {200}), KorvoFejl);
    EXPECT_EQ(str(n), 200);
    EXPECT_EQ(kopi(n), foer);
}
