/*
 * Exercises tilfoej_filer, which registers files in Filer, makes archive work copies and icons for
 * pictures, can link each file to a record and logs the change. It also covers the lookups and the
 * access change built on those rows. Pictures are generated with vips into a temporary source
 * folder, and other files are written as plain bytes. arkivfiler lists everything that ended up in
 * the temporary archive. Several tests force a failure with a trigger or a file in the way, then
 * check that neither the database nor the archive keeps anything from the failed call.
 */
#include "files/Tilfoejelse.h"

#include "db/Database.h"
#include "elements/Elementarter.h"
#include "files/Arkivsti.h"
#include "files/Billeder.h"
#include "files/Filoversigt.h"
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

// Table number passed as tabel so the added files are linked to a record in it, e.g. record 7 in
// the first test.
constexpr int Materiale = 1;

class Tilfoejelse : public testing::Test
{
protected:
    // billedmax 200 caps work copies, so an 800 by 400 picture gets a copy 200 wide.
    Tilfoejelse()
    {
        m.arkivmappe = arkiv.path();
        m.rettigheder = 1;
        m.bruger = 1;
        m.billedmax = 200;
    }

    // Writes a uniform grey sRGB picture, 400 by 300 unless sizes are given; vips picks the format
    // from the extension.
    QString billede(const QString &navn, int b = 400, int h = 300, const QString &mappe = {})
    {
        EXPECT_TRUE(start_billedmotor());
        const QString dir = mappe.isEmpty() ? kilder.path() : mappe;
        const QString sti = dir + QLatin1Char('/') + navn;
        (vips::VImage::black(b, h, vips::VImage::option()->set("bands", 3)) + 90)
            .cast(VIPS_FORMAT_UCHAR)
            .copy(vips::VImage::option()->set("interpretation", VIPS_INTERPRETATION_sRGB))
            .write_to_file(QFile::encodeName(sti).constData());
        return sti;
    }
    // Returns the full path, ready to pass to tilfoej_filer.
    QString fil(const QString &navn, const QByteArray &indhold, const QString &mappe = {})
    {
        QFile f((mappe.isEmpty() ? kilder.path() : mappe) + QLatin1Char('/') + navn);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(indhold);
        return f.fileName();
    }
    // Every file under the archive, relative to it.
    QStringList arkivfiler()
    {
        QStringList ud;
        // Hidden and System are included so dot-named or system files would also show up in the
        // count.
        QDirIterator it(arkiv.path(), QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
        while (it.hasNext())
            ud << QDir(arkiv.path()).relativeFilePath(it.next());
        ud.sort();
        return ud;
    }
    qint64 antal(const QString &sql) { return test::antal(t.db(), sql); }

    test::TestDatabase t;
    QTemporaryDir arkiv, kilder;
    Tilfoejelsesmiljoe m;
};

} // namespace

TEST_F(Tilfoejelse, BilledeFaarArbejdskopiIkonRaekkeLogOgHenvisning)
{
    // A TIFF is converted, so its copy is a JPEG named "0/<n>.jpg" and its stored copy size is
    // billedmax, 200.
    const QString tif = billede(QStringLiteral("scan.tif"), 800, 400);
    const Tilfoejelsesresultat r = tilfoej_filer(t.db(), m, {tif}, Materiale, 7);
    ASSERT_EQ(r.nye_filer.size(), 1);
    ASSERT_EQ(r.nye_henvisninger.size(), 1);
    const qint64 n = r.nye_filer.first();

    db::Saetning s(t.db(),
                   QStringLiteral("SELECT f.Original, s.sti, f.filtype, f.Arbejdskopi, f.arbkopi_str, f.henv, "
                                  "length(f.korvoikon), f.fingeraftryk FROM Filer f JOIN filstier s ON "
                                  "s.autonr = f.Sti WHERE f.autonr = ?1"));
    s.bind(1, n);
    ASSERT_TRUE(s.trin());
    EXPECT_EQ(s.vaerdi(0).toString(), QStringLiteral("scan.tif"));
    // The folder row holds the source folder with a trailing slash; the name is kept apart in
    // Original.
    EXPECT_EQ(s.vaerdi(1).toString(), kilder.path() + QLatin1Char('/'));
    EXPECT_EQ(s.heltal(2), Konverteres);
    EXPECT_EQ(s.vaerdi(3).toString(), QStringLiteral("0/%1.jpg").arg(n));
    EXPECT_EQ(s.heltal(4), 200);
    EXPECT_EQ(s.heltal(5), 1);
    // The icon is also stored in the row; only its length is checked, more than 100 bytes.
    EXPECT_GT(s.heltal(6), 100);
    EXPECT_EQ(s.vaerdi(7).toString(), fingeraftryk(tif));

    EXPECT_EQ(arkivfiler(), (QStringList {QStringLiteral("0/%1.jpg").arg(n), QStringLiteral("0/%1_ikon.jpg").arg(n)}));
    EXPECT_EQ(billedstoerrelse(arkiv.path() + QStringLiteral("/0/%1_ikon.jpg").arg(n)).laengste_side(), IkonSide);

    // The record link runs through a Begivenheder row for table 1, record 7, whose Elementer row
    // holds the file number in Hovedfelt.
    EXPECT_EQ(t.db()
                  .vaerdi(QStringLiteral("SELECT e.Hovedfelt FROM Elementer e JOIN Begivenheder b ON b.autonr = "
                                         "e.post WHERE e.tabel = -14 AND b.tabel = 1 AND b.post = 7 AND b.art = 292"))
                  .toLongLong(),
              n);
    EXPECT_EQ(antal(QStringLiteral("SELECT count(*) FROM log WHERE tabel = 6 AND post = %1 AND felt = -1").arg(n)), 1);
}

TEST_F(Tilfoejelse, SammeFilIgenFindesEllerKnyttesTilDenAndenPost)
{
    // Quotes and apostrophes in the name must come back unchanged from Original at the end.
    const QString navn = QStringLiteral("Karens \"hus\" 'nu'.jpg");
    const QString jpg = billede(navn);
    ASSERT_EQ(tilfoej_filer(t.db(), m, {jpg}, Materiale, 1).nye_filer.size(), 1);

    // Adding the same file to the same record again reports it in allerede_knyttet and makes no
    // link.
    const Tilfoejelsesresultat igen = tilfoej_filer(t.db(), m, {jpg}, Materiale, 1);
    EXPECT_EQ(igen.allerede_knyttet, QStringList {jpg});
    EXPECT_TRUE(igen.nye_henvisninger.isEmpty());

    // For another record the existing row is reused and only a new link is made.
    const Tilfoejelsesresultat anden = tilfoej_filer(t.db(), m, {jpg}, Materiale, 2);
    EXPECT_TRUE(anden.nye_filer.isEmpty());
    EXPECT_EQ(anden.nye_henvisninger.size(), 1);

    // Without a record the file is reported in fandtes, and the user message names its path.
    const Tilfoejelsesresultat kun = tilfoej_filer(t.db(), m, {jpg});
    EXPECT_EQ(kun.fandtes, QStringList {jpg});
    EXPECT_TRUE(tilfoejelsesbesked(kun).contains(jpg));

    // After four calls there is still one Filer row, with two links.
    EXPECT_EQ(antal(QStringLiteral("SELECT count(*) FROM Filer")), 1);
    EXPECT_EQ(t.db().vaerdi(QStringLiteral("SELECT Original FROM Filer")).toString(), navn);
    EXPECT_EQ(antal(QStringLiteral("SELECT count(*) FROM Elementer WHERE tabel = -14")), 2);
}

TEST_F(Tilfoejelse, SammeIndholdUnderEtAndetNavnFindes)
{
    QTemporaryDir anden;
    const QString a = fil(QStringLiteral("brev.pdf"), "%PDF-1.4 samme");
    const QString b = fil(QStringLiteral("kopi af brev.pdf"), "%PDF-1.4 samme", anden.path());
    const QString c = fil(QStringLiteral("andet.pdf"), "%PDF-1.4 andet");
    // All three get rows. b, whose bytes equal a's, is reported in samme_indhold; a, added first,
    // is not.
    const Tilfoejelsesresultat r = tilfoej_filer(t.db(), m, {a, b, c});
    ASSERT_EQ(r.nye_filer.size(), 3);
    EXPECT_EQ(r.samme_indhold, QStringList {b});
    // Both rows with a's fingerprint come back, in the order they were added.
    EXPECT_EQ(filer_med_indhold(t.db(), fingeraftryk(a)), (QList<qint64> {r.nye_filer[0], r.nye_filer[1]}));
}

TEST_F(Tilfoejelse, FejlMidtITilknytningenEfterladerIntet)
{
    const QString jpg = billede(QStringLiteral("a.jpg"));
    // Every insert into Elementer aborts, so the call fails while linking. No Filer, Begivenheder
    // or log row may remain, and the archive must be empty.
    t.db().udfoer(QStringLiteral("CREATE TRIGGER stop BEFORE INSERT ON Elementer BEGIN SELECT RAISE(ABORT, 'stop'); "
                                 "END"));
    EXPECT_THROW(tilfoej_filer(t.db(), m, {jpg}, Materiale, 3), KorvoFejl);
    EXPECT_EQ(antal(QStringLiteral("SELECT count(*) FROM Filer")), 0);
    EXPECT_EQ(antal(QStringLiteral("SELECT count(*) FROM Begivenheder")), 0);
    EXPECT_EQ(antal(QStringLiteral("SELECT count(*) FROM log")), 0);
    EXPECT_EQ(arkivfiler(), QStringList());
}

TEST_F(Tilfoejelse, EnFilPaaIkonetsPladsOverskrivesIkkeOgArbejdskopienFjernesIgen)
{
    const QString jpg = billede(QStringLiteral("a.jpg"));
    // The next file number is 1; something already lies where its icon would go.
    ASSERT_TRUE(QDir(arkiv.path()).mkpath(QStringLiteral("0")));
    fil(QStringLiteral("1_ikon.jpg"), "fremmed", arkiv.path() + QStringLiteral("/0"));
    // The call throws rather than overwrite the foreign file. Only that file remains, with its
    // bytes intact, and no copy is left beside it.
    EXPECT_THROW(tilfoej_filer(t.db(), m, {jpg}), KorvoFejl);
    EXPECT_EQ(antal(QStringLiteral("SELECT count(*) FROM Filer")), 0);
    EXPECT_EQ(arkivfiler(), QStringList {QStringLiteral("0/1_ikon.jpg")});
    QFile f(arkiv.path() + QStringLiteral("/0/1_ikon.jpg"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray("fremmed"));
}

TEST_F(Tilfoejelse, AndreFilerKopieresEfterIndstillingen)
{
    // 150000 bytes is 146 kB: 150000 / 1024 is about 146.48, cut down to the figure in the
    // question.
    const QString doc = fil(QStringLiteral("referat.odt"), QByteArray(150000, 'x'));
    QStringList spurgt;
    // Answering false declines the copy, so the file is registered with an empty Arbejdskopi and
    // nothing goes into the archive.
    m.spoerg = [&](const QString &s) {
        spurgt << s;
        return false;
    };
    m.kopi_andre = 2; // ask above 100 kB
    const Tilfoejelsesresultat r = tilfoej_filer(t.db(), m, {doc});
    EXPECT_EQ(spurgt,
              QStringList {QStringLiteral("Filen %1 fylder 146 kb - vil du kopiere den til "
                                          "arbejdskopimappen?")
                               .arg(doc)});
    EXPECT_EQ(arkivfiler(), QStringList());
    EXPECT_EQ(t.db().vaerdi(QStringLiteral("SELECT Arbejdskopi FROM Filer")).toString(), QString());

    // With 1 the small pdf is copied to "0/<n>.pdf" without a question, since spurgt stays at one
    // entry.
    m.kopi_andre = 1;
    const QString pdf = fil(QStringLiteral("b.pdf"), "%PDF");
    const QString exe = fil(QStringLiteral("c.exe"), "MZ");
    const Tilfoejelsesresultat r2 = tilfoej_filer(t.db(), m, {pdf, exe});
    ASSERT_EQ(r2.nye_filer.size(), 2);
    // The program file is registered, but never copied into the archive.
    EXPECT_EQ(arkivfiler(), QStringList {QStringLiteral("0/%1.pdf").arg(r2.nye_filer[0])});
    EXPECT_EQ(spurgt.size(), 1);
}

TEST_F(Tilfoejelse, UdenRettighederTilfoejesIntet)
{
    m.rettigheder = 0;
    // Lack of rights comes back in stop rather than as a thrown KorvoFejl.
    const Tilfoejelsesresultat r = tilfoej_filer(t.db(), m, {billede(QStringLiteral("a.jpg"))});
    EXPECT_EQ(r.stop, QStringLiteral("Du har ikke rettigheder til at foretage ændringer."));
    EXPECT_EQ(antal(QStringLiteral("SELECT count(*) FROM Filer")), 0);
}

TEST_F(Tilfoejelse, EnPostLaastAfEnAndenFaarIngenFiler)
{
    // Record 9 in Materiale is held by another user, bruger + 1.
    t.db().udfoer(QStringLiteral("INSERT INTO Materiale (autonr, bruger) VALUES (9, ?1)"), {m.bruger + 1});
    const Tilfoejelsesresultat r = tilfoej_filer(t.db(), m, {billede(QStringLiteral("a.jpg"))}, Materiale, 9);
    // The stop text starts with the lock message, and neither a row nor a link is made.
    EXPECT_TRUE(r.stop.startsWith(QStringLiteral("Posten er låst af"))) << r.stop.toStdString();
    EXPECT_EQ(antal(QStringLiteral("SELECT count(*) FROM Filer")), 0);
    EXPECT_EQ(antal(QStringLiteral("SELECT count(*) FROM Elementer")), 0);

    // The user's own lock is no hindrance.
    t.db().udfoer(QStringLiteral("UPDATE Materiale SET bruger = ?1 WHERE autonr = 9"), {m.bruger});
    // Once the lock is the user's own, the same picture gets a link.
    EXPECT_EQ(tilfoej_filer(t.db(), m, {billede(QStringLiteral("a.jpg"))}, Materiale, 9).nye_henvisninger.size(), 1);
}

TEST_F(Tilfoejelse, HenvisningerOgAdgang)
{
    const Tilfoejelsesresultat r = tilfoej_filer(
        t.db(), m, {billede(QStringLiteral("a.jpg")), fil(QStringLiteral("b.pdf"), "%PDF")}, Materiale, 4);
    tilfoej_filer(t.db(), m, {billede(QStringLiteral("c.png"))}, Materiale, 5);
    // Links for Materiale record 4 come in the order the files were given, a.jpg then b.pdf; c.png
    // belongs to record 5.
    const QList<Filraekke> h = filhenvisninger(t.db(), Materiale, 4);
    ASSERT_EQ(h.size(), 2);
    EXPECT_EQ(h[0].original, QStringLiteral("a.jpg"));
    EXPECT_EQ(h[0].henvisning, r.nye_henvisninger[0]);
    // original_sti joins the stored folder and name back into the full source path.
    EXPECT_EQ(h[1].original_sti(), kilder.path() + QStringLiteral("/b.pdf"));
    EXPECT_TRUE(filhenvisninger(t.db(), 0, 4).isEmpty()); // another table's record 4
    EXPECT_EQ(alle_filer(t.db()).size(), 3);

    const qint64 n = h[0].autonr;
    EXPECT_FALSE(skift_adgang(t.db(), n, 2, 0, 1)); // a guest
    // With the same rights and user, the value 5 is refused and 4 is accepted.
    EXPECT_FALSE(skift_adgang(t.db(), n, 5, 1, 1));
    EXPECT_TRUE(skift_adgang(t.db(), n, 4, 1, 1));
    EXPECT_EQ(filhenvisninger(t.db(), Materiale, 4)[0].adgang, 4);
    // The change leaves a log row for felt 5 with "Fri" as foertekst.
    EXPECT_EQ(t.db()
                  .vaerdi(QStringLiteral("SELECT foertekst FROM log WHERE tabel = 6 AND post = ?1 AND felt = 5"), {n})
                  .toString(),
              QStringLiteral("Fri"));
}

TEST_F(Tilfoejelse, MangeBillederPaaFlereArbejdereBeholderRaekkefoelgen)
{
    QStringList stier;
    for (int i = 0; i < 6; ++i)
        stier << billede(QStringLiteral("b%1.png").arg(i), 300 + 10 * i, 200);
    m.traade = 3;
    QList<int> set;
    // The done counts are collected; the last one must be 6 of 6.
    m.fremdrift = [&](int faerdige, int i_alt) {
        set << faerdige;
        EXPECT_EQ(i_alt, 6);
        return true;
    };
    const Tilfoejelsesresultat r = tilfoej_filer(t.db(), m, stier);
    ASSERT_EQ(r.nye_filer.size(), 6);
    EXPECT_FALSE(r.afbrudt);
    ASSERT_FALSE(set.isEmpty());
    EXPECT_EQ(set.last(), 6);
    // Rows keep the order of the input paths even with three workers. Every copy ends up 200 wide;
    // for example, 350 by 200 becomes 200 by about 114.
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(t.db().vaerdi(QStringLiteral("SELECT Original FROM Filer WHERE autonr = ?1"), {r.nye_filer[i]}),
                  QStringLiteral("b%1.png").arg(i));
        EXPECT_EQ(billedstoerrelse(arkiv.path() + QLatin1Char('/') + arbejdskopinavn(r.nye_filer[i], "jpg")).bredde,
                  200); // 300 + 10 i wide, fitted into 200
    }
    EXPECT_EQ(arkivfiler().size(), 12); // no temporary file is left beside the copies
}

TEST_F(Tilfoejelse, StopUnderKonverteringenTilfoejerIntetHalvt)
{
    QStringList stier;
    for (int i = 0; i < 8; ++i)
        stier << billede(QStringLiteral("s%1.png").arg(i), 600, 400);
    m.traade = 2;
    // Progress always answers stop, so the two-worker run ends early.
    m.fremdrift = [](int, int) { return false; };
    const Tilfoejelsesresultat r = tilfoej_filer(t.db(), m, stier);
    EXPECT_TRUE(r.afbrudt);
    // The files that did finish are whole: each counted row has a copy name, and the archive holds
    // exactly two files per row.
    EXPECT_LT(r.nye_filer.size(), 8);
    EXPECT_EQ(antal(QStringLiteral("SELECT count(*) FROM Filer")), r.nye_filer.size());
    EXPECT_EQ(antal(QStringLiteral("SELECT count(*) FROM Filer WHERE Arbejdskopi = ''")), 0);
    EXPECT_EQ(arkivfiler().size(), 2 * r.nye_filer.size());
}
