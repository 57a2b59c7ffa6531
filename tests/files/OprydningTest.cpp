/*
 * Exercises the archive clean-up. ligger_i decides path containment, and the search-root calls
 * keep a list of folders to look in. forbered_oprydning merges registered files with identical
 * bytes and repeated folder rows. kontroller_stier looks under the search roots for originals that
 * are no longer where the register says. The fixture writes real files under a temporary disk
 * folder, registers them and then changes the disk behind the register's back, with checks made
 * through SQL on Filer, filstier, Elementer and the log tables.
 */
#include "files/Oprydning.h"

#include "db/Database.h"
#include "files/Arkivsti.h"
#include "files/Tilfoejelse.h"
#include "platform/KorvoFejl.h"
#include "support/TestDatabase.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>

using namespace korvo;
using namespace korvo::files;

namespace {

// Table number passed to registrer so the added file is also linked to a record in that table.
constexpr int Materiale = 1;

// One ligger_i case: navn names the test instance and ja is the expected answer to whether sti
// lies in mappe.
struct Indeholdt
{
    const char *navn;
    const char *mappe;
    const char *sti;
    bool ja;
};

class LiggerI : public testing::TestWithParam<Indeholdt>
{
};

TEST_P(LiggerI, SammenlignerDelForDelMedStoreOgSmaaBogstaver)
{
    EXPECT_EQ(ligger_i(QString::fromUtf8(GetParam().mappe), QString::fromUtf8(GetParam().sti)), GetParam().ja);
}

// The cases show a part-by-part comparison. A trailing slash doesn't matter, and "/a/bc" is not
// under "/a/b" despite the shared text prefix. Letter case must match, "%" and "_" are plain
// characters rather than wildcards, a relative folder gives false, and "/" contains an absolute
// path.
INSTANTIATE_TEST_SUITE_P(Stier, LiggerI,
                         testing::Values(Indeholdt {"Samme", "/a/b/", "/a/b", true},
                                         Indeholdt {"Under", "/a/b", "/a/b/c/d.jpg", true},
                                         Indeholdt {"SammePraefiks", "/a/b", "/a/bc/d.jpg", false},
                                         Indeholdt {"Overordnet", "/a/b/c", "/a/b", false},
                                         Indeholdt {"AndreBogstaver", "/a/Fotos", "/a/fotos/x.jpg", false},
                                         Indeholdt {"ProcentOgUnderstreg", "/a/100%_b", "/a/100%_b/x", true},
                                         Indeholdt {"JokertegnErIkkeJoker", "/a/_", "/a/b/x", false},
                                         Indeholdt {"Relativ", "a/b", "a/b/c", false},
                                         Indeholdt {"Rod", "/", "/x/y", true}),
                         [](const testing::TestParamInfo<Indeholdt> &i) { return std::string(i.param.navn); });

class Oprydning : public testing::Test
{
protected:
    // Registration settings (m) and clean-up settings (o) share the archive folder, rights 1 and
    // user 1.
    Oprydning()
    {
        m.arkivmappe = arkiv.path();
        m.rettigheder = 1;
        m.bruger = 1;
        o.arkivmappe = arkiv.path();
        o.rettigheder = 1;
        o.bruger = 1;
    }

    // Creates missing parent folders first, so callers can name nested paths such as
    // "arkiv/ny/under/B omdøbt.txt".
    QString skriv(const QString &relativ, const QByteArray &indhold)
    {
        const QString sti = disk.path() + QLatin1Char('/') + relativ;
        QDir().mkpath(QFileInfo(sti).path());
        QFile f(sti);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(indhold);
        return sti;
    }
    QByteArray laes(const QString &sti)
    {
        QFile f(sti);
        // A missing or unreadable file reads as empty, so a wrong registered path fails the
        // content check instead of throwing.
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    qint64 registrer(const QString &sti, int tabel = -1, qint64 post = 0)
    {
        const Tilfoejelsesresultat r = tilfoej_filer(t.db(), m, {sti}, tabel, post);
        // Streaming the path makes a failed registration name the file in the test output.
        EXPECT_EQ(r.nye_filer.size(), 1) << sti.toStdString();
        return r.nye_filer.value(0);
    }
    // Where the register says file n is.
    QString registreret_sti(qint64 n)
    {
        return t.db()
            .vaerdi(QStringLiteral("SELECT s.sti || f.Original FROM Filer f JOIN filstier s ON s.autonr = f.Sti WHERE "
                                   "f.autonr = ?1"),
                    {n})
            .toString();
    }
    // Shortcut for one-number queries, used both for counts and for reading a single integer
    // column such as Sti or Adgang.
    qint64 antal(const QString &sql, const QVariantList &p = {}) { return test::antal(t.db(), sql, p); }

    test::TestDatabase t;
    QTemporaryDir arkiv, disk;
    Tilfoejelsesmiljoe m;
    Oprydningsmiljoe o;
};

TEST_F(Oprydning, SoegeroedderAfvisesNaarDeLiggerIEnDerAlleredeErPaaListen)
{
    QDir(disk.path()).mkpath(QStringLiteral("fotos/1950"));
    // "fotos_2" shares the text prefix "fotos" but is a separate folder, so it must be accepted
    // later.
    QDir(disk.path()).mkpath(QStringLiteral("fotos_2"));
    const QString fotos = disk.path() + QStringLiteral("/fotos");
    EXPECT_EQ(tilfoej_soegerod(t.db(), fotos, 1), QString());
    // The root is stored with a trailing slash, so the same folder written with a slash is seen as
    // already listed.
    EXPECT_EQ(tilfoej_soegerod(t.db(), fotos + QLatin1Char('/'), 1), QStringLiteral("Søgestien er allerede på listen"));
    EXPECT_EQ(tilfoej_soegerod(t.db(), fotos + QStringLiteral("/1950"), 1),
              QStringLiteral("En overordnet mappe er allerede på listen"));
    EXPECT_EQ(tilfoej_soegerod(t.db(), disk.path() + QStringLiteral("/fotos_2"), 1), QString());
    // A folder that doesn't exist and a call with 0 as the last argument are both refused with
    // some message.
    EXPECT_FALSE(tilfoej_soegerod(t.db(), disk.path() + QStringLiteral("/findes ikke"), 1).isEmpty());
    EXPECT_FALSE(tilfoej_soegerod(t.db(), disk.path(), 0).isEmpty());

    // Three entries: a fixed first one labelled "Filer tilknyttet Korvo", then the accepted roots,
    // stored with a trailing slash.
    const QList<Soegerod> r = soegeroedder(t.db());
    ASSERT_EQ(r.size(), 3);
    EXPECT_EQ(r.at(0).sti, QStringLiteral("Filer tilknyttet Korvo"));
    EXPECT_EQ(r.at(1).sti, fotos + QLatin1Char('/'));

    // Removing autonr 1 is refused, and 0 means no entry was chosen; removing fotos by its autonr
    // succeeds and leaves two entries.
    EXPECT_EQ(fjern_soegerod(t.db(), 1, 1), QStringLiteral("Dette punkt på listen kan ikke slettes"));
    EXPECT_EQ(fjern_soegerod(t.db(), 0, 1), QStringLiteral("Du skal vælge et punkt på listen, før du kan slette det"));
    EXPECT_EQ(fjern_soegerod(t.db(), r.at(1).autonr, 1), QString());
    EXPECT_EQ(soegeroedder(t.db()).size(), 2);
}

// A tree where originals were moved, renamed, copied and lost after they were registered.
TEST_F(Oprydning, KontrolFinderFlyttedeOgOmdoebteFletterDubletterOgMisterIntet)
{
    // e1/e2 and x1/x2 share their bytes; h's bytes will reappear in two new files and d's in a
    // stray copy.
    const QByteArray a_indhold = "A: Jens' hus", b_indhold = "B: 100% bondegaard", c_indhold = "C: forsvundet",
                     d_indhold = "D: bliver", e_indhold = "E: to gange", h_indhold = "H: navnet vinder",
                     x_indhold = "X: kun et fund";
    // Names with quotes, apostrophes, "%" and "_" must still be found and stored unchanged.
    const qint64 a = registrer(skriv(QStringLiteral("gammel/Jens' \"hus\" 100%_1.txt"), a_indhold));
    const qint64 b = registrer(skriv(QStringLiteral("gammel/b_%.txt"), b_indhold));
    const qint64 c = registrer(skriv(QStringLiteral("gammel/c.txt"), c_indhold));
    const qint64 d = registrer(skriv(QStringLiteral("gammel/d.txt"), d_indhold));
    // e1 and e2 hold the same bytes and are linked to records 3 and 4. e2 is given Adgang 3 so the
    // merge can be seen to carry it over.
    const qint64 e1 = registrer(skriv(QStringLiteral("gammel/e.txt"), e_indhold), Materiale, 3);
    const qint64 e2 = registrer(skriv(QStringLiteral("kopi/e 'kopi'.txt"), e_indhold), Materiale, 4);
    const qint64 h = registrer(skriv(QStringLiteral("gammel/h.txt"), h_indhold));
    const qint64 x1 = registrer(skriv(QStringLiteral("gammel/x1.txt"), x_indhold));
    const qint64 x2 = registrer(skriv(QStringLiteral("gammel/x2.txt"), x_indhold));
    t.db().udfoer(QStringLiteral("UPDATE Filer SET Adgang = 3 WHERE autonr = ?1"), {e2});

    // The years pass.
    const auto flyt = [&](const char *fra, const char *til) {
        const QString ny = disk.path() + QLatin1Char('/') + QString::fromUtf8(til);
        ASSERT_TRUE(QDir().mkpath(QFileInfo(ny).path()));
        ASSERT_TRUE(QFile::rename(disk.path() + QLatin1Char('/') + QString::fromUtf8(fra), ny)) << fra;
    };
    // After these steps a has a new folder, and b has a new folder and name. c and h are deleted,
    // with h's bytes placed in two new files. x1 and x2 are both deleted, with their bytes in one
    // new file.
    flyt("gammel/Jens' \"hus\" 100%_1.txt", "arkiv/ny/Jens' \"hus\" 100%_1.txt");
    flyt("gammel/b_%.txt", "arkiv/ny/under/B omdøbt.txt");
    QDir g(disk.path() + QStringLiteral("/gammel"));
    ASSERT_TRUE(QFile::remove(g.filePath(QStringLiteral("c.txt"))));
    ASSERT_TRUE(QFile::remove(g.filePath(QStringLiteral("h.txt"))));
    skriv(QStringLiteral("arkiv/andet/kopi af h.txt"), h_indhold);
    skriv(QStringLiteral("arkiv/zz/h.txt"), h_indhold);
    ASSERT_TRUE(QFile::remove(g.filePath(QStringLiteral("x1.txt"))));
    ASSERT_TRUE(QFile::remove(g.filePath(QStringLiteral("x2.txt"))));
    skriv(QStringLiteral("arkiv/x.txt"), x_indhold);
    // Same content as d, but d is where the register says: the copy is nobody's.
    skriv(QStringLiteral("arkiv/kopi af d.txt"), d_indhold);

    // Run before any search root is added, only e2 merges into e1 and is moved to Filer_slettet.
    // e1 takes over both record links, a henv of 2 and e2's Adgang of 3, and the deletion is
    // logged in log_slettet.
    const Forberedelse f = forbered_oprydning(t.db(), o);
    EXPECT_EQ(f.sammenlagte, QList<qint64> {e2});
    EXPECT_EQ(antal(QStringLiteral("SELECT count(*) FROM Filer_slettet WHERE autonr = ?1"), {e2}), 1);
    EXPECT_EQ(antal(QStringLiteral("SELECT count(*) FROM Elementer WHERE tabel = -14 AND Hovedfelt = ?1"), {e1}), 2);
    EXPECT_EQ(antal(QStringLiteral("SELECT henv FROM Filer WHERE autonr = ?1"), {e1}), 2);
    EXPECT_EQ(antal(QStringLiteral("SELECT Adgang FROM Filer WHERE autonr = ?1"), {e1}), 3);
    EXPECT_EQ(antal(QStringLiteral("SELECT count(*) FROM log_slettet WHERE tabel = 6 AND post = ?1"), {e2}), 1);

    // The arkiv folder becomes a search root, so kontroller_stier looks there for the missing
    // originals.
    ASSERT_EQ(tilfoej_soegerod(t.db(), disk.path() + QStringLiteral("/arkiv"), 1), QString());
    const Kontrolresultat r = kontroller_stier(t.db(), o);
    EXPECT_EQ(r.nye_matches, 4); // a, b, h and one of x1/x2

    EXPECT_EQ(registreret_sti(a), disk.path() + QStringLiteral("/arkiv/ny/Jens' \"hus\" 100%_1.txt"));
    EXPECT_EQ(registreret_sti(b), disk.path() + QStringLiteral("/arkiv/ny/under/B omdøbt.txt"));
    // d keeps its path although "kopi af d.txt" has the same bytes, because d is still where the
    // register says.
    EXPECT_EQ(registreret_sti(d), disk.path() + QStringLiteral("/gammel/d.txt"));
    // Of the two files with h's bytes, the one named like the registered name, "h.txt", is chosen
    // over "kopi af h.txt".
    EXPECT_EQ(registreret_sti(h), disk.path() + QStringLiteral("/arkiv/zz/h.txt"));
    // c is found nowhere, so its registered path is left as it was.
    EXPECT_EQ(registreret_sti(c), disk.path() + QStringLiteral("/gammel/c.txt"));
    const QString x = disk.path() + QStringLiteral("/arkiv/x.txt");
    // x1 and x2 share bytes but only one file holds them, so exactly one of the two is moved to
    // it.
    EXPECT_EQ(int(registreret_sti(x1) == x) + int(registreret_sti(x2) == x), 1);
    // Reading each new path back confirms the register points at a file with the right bytes, not
    // only at a plausible name.
    for (const auto &[nr, indhold] : std::initializer_list<std::pair<qint64, QByteArray>> {
             {a, a_indhold}, {b, b_indhold}, {d, d_indhold}, {h, h_indhold}})
        EXPECT_EQ(laes(registreret_sti(nr)), indhold) << nr;

    // The moves are logged: a new folder for a, a new name and folder for b.
    EXPECT_EQ(antal(QStringLiteral("SELECT count(*) FROM log WHERE tabel = 6 AND post = ?1 AND tekst = 8"), {a}), 1);
    // The old name is logged as foertekst with its "%" and "_" intact.
    EXPECT_EQ(t.db()
                  .vaerdi(QStringLiteral("SELECT foertekst FROM log WHERE tabel = 6 AND post = ?1 AND felt = 2"), {b})
                  .toString(),
              QStringLiteral("b_%.txt"));
    EXPECT_EQ(antal(QStringLiteral("SELECT count(*) FROM log WHERE tabel = 6 AND post = ?1 AND felt = 3"), {b}), 1);

    EXPECT_EQ(r.ikke_fundet, 2); // c and the x that came second
    EXPECT_EQ(r.ok, 6);
    // Problem files are sorted by number because their order isn't relied on; the leftover x is
    // whichever of x1 and x2 didn't get the file.
    QList<qint64> problemer;
    for (const Problem &p : r.problemer)
        problemer << p.fil;
    std::sort(problemer.begin(), problemer.end());
    EXPECT_EQ(problemer, (QList<qint64> {c, registreret_sti(x1) == x ? x2 : x1}));
    // Two problem files give a criterion with one " or " between their conditions.
    EXPECT_EQ(id_kriterium(r.problemer).count(QStringLiteral(" or ")), 1);

    // A second run changes nothing.
    const Kontrolresultat igen = kontroller_stier(t.db(), o);
    EXPECT_EQ(igen.nye_matches, 0);
    EXPECT_EQ(igen.ok, 6);
    // The second run doesn't switch h to the other file with the same bytes.
    EXPECT_EQ(registreret_sti(h), disk.path() + QStringLiteral("/arkiv/zz/h.txt"));
    // The problems stay stored: the status read afterwards still holds two.
    EXPECT_EQ(oprydningsstatus(t.db()).problemer.size(), 2);
}

TEST_F(Oprydning, EnsFingeraftrykMenForskelligeBytesFlettesIkke)
{
    const qint64 p = registrer(skriv(QStringLiteral("p.txt"), "en"));
    const qint64 q = registrer(skriv(QStringLiteral("q.txt"), "to"));
    // As if two contents had the same fingerprint.
    t.db().udfoer(QStringLiteral("UPDATE Filer SET fingeraftryk = 'ens'"));
    // Equal fingerprints alone don't merge: the bytes differ, so both rows remain.
    const Forberedelse f = forbered_oprydning(t.db(), o);
    EXPECT_TRUE(f.sammenlagte.isEmpty());
    EXPECT_EQ(antal(QStringLiteral("SELECT count(*) FROM Filer WHERE autonr IN (?1, ?2)"), {p, q}), 2);
}

TEST_F(Oprydning, FletningLaeggerArbejdskopiOgIkonTilSide)
{
    const qint64 k = registrer(skriv(QStringLiteral("en/foto.txt"), "samme"));
    const qint64 f = registrer(skriv(QStringLiteral("to/foto.txt"), "samme"));
    // The copy lies in folder f / 1000 under the archive; for example, file 2 gives "0/2.jpg". An
    // empty file is enough.
    const QString kopi = QStringLiteral("%1/%2/%3.jpg").arg(arkiv.path()).arg(f / 1000).arg(f);
    QDir().mkpath(QFileInfo(kopi).path());
    QFile(kopi).open(QIODevice::WriteOnly);
    // The later file f merges into k. Its copy is renamed with a ".slettet" suffix rather than
    // removed, and only k's row is left.
    EXPECT_EQ(forbered_oprydning(t.db(), o).sammenlagte, QList<qint64> {f});
    EXPECT_FALSE(QFileInfo::exists(kopi));
    EXPECT_TRUE(QFileInfo::exists(kopi + QStringLiteral(".slettet")));
    EXPECT_EQ(antal(QStringLiteral("SELECT count(*) FROM Filer")), 1);
    EXPECT_EQ(antal(QStringLiteral("SELECT autonr FROM Filer")), k);
}

TEST_F(Oprydning, DobbelteMapperBliverEn)
{
    const qint64 a = registrer(skriv(QStringLiteral("m/a.txt"), "a"));
    // Folder row of a, copied below under another disk name.
    const qint64 mappe = antal(QStringLiteral("SELECT Sti FROM Filer WHERE autonr = ?1"), {a});
    // The same folder registered again from another volume name.
    t.db().udfoer(
        QStringLiteral("INSERT INTO filstier (sti, disk) SELECT sti, 'ANDEN' FROM filstier WHERE autonr = ?1"),
        {mappe});
    // The duplicate folder's id; a bare b.txt row without any fingerprint is pointed at it.
    const qint64 anden = t.db().seneste_autonr();
    t.db().udfoer(QStringLiteral("INSERT INTO Filer (Original, Sti, filtype) VALUES ('b.txt', ?1, 3)"), {anden});
    // b.txt exists in the same folder on disk, and the last check expects its fingerprint to be
    // filled in during preparation.
    skriv(QStringLiteral("m/b.txt"), "b");
    const Forberedelse f = forbered_oprydning(t.db(), o);
    // One set of duplicate folders is found and folded into a single filstier row that both files
    // share.
    EXPECT_EQ(f.mappesaet, 1);
    EXPECT_EQ(antal(QStringLiteral("SELECT count(*) FROM filstier")), 1);
    EXPECT_EQ(antal(QStringLiteral("SELECT count(DISTINCT Sti) FROM Filer")), 1);
    EXPECT_EQ(antal(QStringLiteral("SELECT count(*) FROM Filer WHERE coalesce(fingeraftryk, '') = ''")), 0);
}

TEST_F(Oprydning, GaestMaaIkkeRette)
{
    // With rights 0 both the preparation and the path check throw.
    o.rettigheder = 0;
    EXPECT_THROW(forbered_oprydning(t.db(), o), KorvoFejl);
    EXPECT_THROW(kontroller_stier(t.db(), o), KorvoFejl);
}

} // namespace
