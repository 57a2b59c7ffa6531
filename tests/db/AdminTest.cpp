/*
 * Drives the korvo-admin commands `ny`, `tjek`, `demo` and `opgrader` in process through `koer`,
 * which returns the exit code and the captured output and error text. Across the tests, 0 means
 * success, 1 means a failed check or upgrade, and 2 means bad usage or a refused file. SHA-256
 * hashes of whole files show either that a command left a file byte-for-byte untouched or that two
 * demo runs produced identical files. Some tests edit a file directly through `db::Database`
 * between commands to build damaged or older archives.
 */
#include "db/AdminKoersel.h"
#include "db/Database.h"
#include "support/TestDatabase.h"

#include <QCryptographicHash>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace korvo;
using korvo::test::koer;
using korvo::test::Koersel;

namespace {

// Hashes the whole file. If the open fails, `readAll` yields empty data and the hash is that of
// nothing.
QByteArray hash(const QString &sti)
{
    QFile f(sti);
    f.open(QIODevice::ReadOnly);
    return QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256);
}

} // namespace

// A second `ny` on an existing file must fail with code 2 and leave the file's bytes exactly as
// before.
TEST(Admin, NyTjekOgNegterOverskrivning)
{
    QTemporaryDir mappe;
    const QString sti = mappe.filePath(QStringLiteral("arkiv.korvo"));
    EXPECT_EQ(koer({QStringLiteral("ny"), sti}).kode, 0);
    const Koersel tjek = koer({QStringLiteral("tjek"), sti});
    EXPECT_EQ(tjek.kode, 0);
    EXPECT_EQ(tjek.ud, QStringLiteral("OK\n"));

    const QByteArray foer = hash(sti);
    const Koersel igen = koer({QStringLiteral("ny"), sti});
    EXPECT_EQ(igen.kode, 2);
    EXPECT_TRUE(igen.fejl.contains(QStringLiteral("findes allerede")));
    EXPECT_EQ(hash(sti), foer);
}

// A schema fault is reported on standard output with code 1, unlike usage errors, which go to the
// error stream with code 2.
TEST(Admin, TjekFinderSkemafejl)
{
    QTemporaryDir mappe;
    const QString sti = mappe.filePath(QStringLiteral("arkiv.korvo"));
    ASSERT_EQ(koer({QStringLiteral("ny"), sti}).kode, 0);
    db::Database::aabn(sti)->udfoer(QStringLiteral("DROP TABLE logon"));
    const Koersel tjek = koer({QStringLiteral("tjek"), sti});
    EXPECT_EQ(tjek.kode, 1);
    EXPECT_TRUE(tjek.ud.contains(QStringLiteral("Tabellen logon mangler")));
}

TEST(Admin, ForkertBrugGiverDanskBeskedOgKode2)
{
    QTemporaryDir mappe;
    struct Tilfaelde
    {
        QStringList arg;
        QString tekst;
    };
    // Each row is a command line and a fragment its error text must contain; every row must give
    // code 2.
    const QList<Tilfaelde> tilfaelde = {
        {{}, QStringLiteral("mangler en kommando")},
        {{QStringLiteral("flyt"), QStringLiteral("x")}, QStringLiteral("Ukendt kommando")},
        {{QStringLiteral("tjek")}, QStringLiteral("skal have et filnavn")},
        {{QStringLiteral("tjek"), mappe.filePath(QStringLiteral("mangler.korvo"))}, QStringLiteral("findes ikke")},
        {{QStringLiteral("demo"), mappe.filePath(QStringLiteral("d.korvo")), QStringLiteral("--materiale"),
          QStringLiteral("mange")},
         QStringLiteral("--materiale skal være et tal")},
    };
    for (const Tilfaelde &t : tilfaelde) {
        const Koersel k = koer(t.arg);
        EXPECT_EQ(k.kode, 2) << t.arg.join(QLatin1Char(' ')).toStdString();
        EXPECT_TRUE(k.fejl.contains(t.tekst)) << k.fejl.toStdString();
    }

    // 4096 bytes of 'x' form a file of plausible size that is not a database.
    QFile tekst(mappe.filePath(QStringLiteral("noter.txt")));
    ASSERT_TRUE(tekst.open(QIODevice::WriteOnly));
    tekst.write(QByteArray(4096, 'x'));
    tekst.close();
    const Koersel k = koer({QStringLiteral("tjek"), tekst.fileName()});
    EXPECT_EQ(k.kode, 2);
    EXPECT_TRUE(k.fejl.contains(QStringLiteral("ikke en Korvo-database")));
    EXPECT_EQ(koer({QStringLiteral("--help")}).kode, 0);
}

// Two demo runs with the same `--materiale` must produce byte-identical files, so demo generation
// is deterministic. The result must pass `tjek`.
TEST(Admin, DemoErEnsVedSammeIndstillingerOgBestaarTjek)
{
    QTemporaryDir mappe;
    const QString a = mappe.filePath(QStringLiteral("a.korvo"));
    const QString b = mappe.filePath(QStringLiteral("b.korvo"));
    ASSERT_EQ(koer({QStringLiteral("demo"), a, QStringLiteral("--materiale"), QStringLiteral("200")}).kode, 0);
    ASSERT_EQ(koer({QStringLiteral("demo"), b, QStringLiteral("--materiale"), QStringLiteral("200")}).kode, 0);
    EXPECT_EQ(hash(a), hash(b));
    EXPECT_EQ(koer({QStringLiteral("tjek"), a}).kode, 0);

    auto db = db::Database::aabn(a);
    EXPECT_EQ(db->vaerdi(QStringLiteral("SELECT count(*) FROM Materiale")).toInt(), 200);
    // Every material's journal exists and its jn matches the journal.
    EXPECT_EQ(db->vaerdi(QStringLiteral("SELECT count(*) FROM Materiale m JOIN Journaler j ON j.autonr = m.Journal "
                                        "WHERE m.jn = concat(j.Journalaar, '/', j.Journalnummer, '-')"))
                  .toInt(),
              200);
    // The demo spreads journals over more than five years and includes some links.
    EXPECT_GT(db->vaerdi(QStringLiteral("SELECT count(DISTINCT Journalaar) FROM Journaler")).toInt(), 5);
    EXPECT_GT(db->vaerdi(QStringLiteral("SELECT count(*) FROM Tilknytninger")).toInt(), 0);
}

// Checks the demo's referential consistency with 300 materials, then that a second run reproduces
// the elements and index rows.
TEST(Admin, DemoensBegivenhederOgTilknytningerHoererTilMaterialet)
{
    QTemporaryDir mappe;
    const QString a = mappe.filePath(QStringLiteral("a.korvo"));
    ASSERT_EQ(koer({QStringLiteral("demo"), a, QStringLiteral("--materiale"), QStringLiteral("300")}).kode, 0);
    auto db = db::Database::aabn(a);
    EXPECT_EQ(
        db->vaerdi(QStringLiteral("SELECT count(*) FROM Tilknytninger t LEFT JOIN Materiale m ON m.autonr = t.post "
                                  "WHERE m.autonr IS NULL"))
            .toInt(),
        0);
    // Runs a one-value query and reads it as an int.
    const auto tal = [&](const char *sql) { return db->vaerdi(QString::fromUtf8(sql)).toInt(); };
    // Every journal records its accession.
    EXPECT_EQ(tal("SELECT count(DISTINCT post) FROM Begivenheder WHERE tabel = 0 AND art = 2"),
              tal("SELECT count(*) FROM Journaler"));
    EXPECT_GT(tal("SELECT count(*) FROM Begivenheder WHERE tabel = 1"), 50);
    // Elements of every kind on events of journals, material, collections and actors, events at
    // every access level, no element without its event, a link that is not http.
    EXPECT_EQ(tal("SELECT count(DISTINCT tabel) FROM Elementer WHERE tabel BETWEEN -14 AND -3"), 12);
    // Kind -12 elements hang off events of exactly four different record tables.
    EXPECT_EQ(tal("SELECT count(DISTINCT b.tabel) FROM Elementer e JOIN Begivenheder b ON b.autonr = e.post "
                  "WHERE e.tabel = -12"),
              4);
    EXPECT_EQ(tal("SELECT count(DISTINCT Adgang) FROM Begivenheder"), 4);
    EXPECT_EQ(tal("SELECT count(*) FROM Elementer e LEFT JOIN Begivenheder b ON b.autonr = e.post "
                  "WHERE e.tabel < 0 AND b.autonr IS NULL"),
              0);
    EXPECT_GT(tal("SELECT count(*) FROM Elementer WHERE tabel = -11 AND Sti NOT LIKE 'http%'"), 0);
    // Every kind -12 element carries non-empty collected text.
    EXPECT_EQ(tal("SELECT count(*) FROM Elementer WHERE tabel = -12 AND coalesce(Samlet_tekst, '') = ''"), 0);
    // Every record and template indexed at its three levels, the full text in its own column.
    EXPECT_EQ(tal("SELECT count(*) FROM begivenhedsindeks"),
              3
                  * tal("SELECT (SELECT count(*) FROM Journaler) + (SELECT count(*) FROM Materiale) + "
                        "(SELECT count(*) FROM Samlinger) + (SELECT count(*) FROM aktorer) + "
                        "(SELECT count(*) FROM Bogsamling) + (SELECT count(*) FROM Skabelon_journaler) + "
                        "(SELECT count(*) FROM Skabelon_materiale) + (SELECT count(*) FROM Skabelon_samlinger)"));
    // The level-2 index text must equal the material's own Begivenheder column, with NULL read as
    // empty. `IS NOT` makes a NULL text count as a mismatch.
    EXPECT_EQ(tal("SELECT count(*) FROM Materiale m JOIN begivenhedsindeks i ON i.tabel = 1 AND i.post = m.autonr "
                  "AND i.niveau = 2 WHERE i.tekst IS NOT coalesce(m.Begivenheder, '')"),
              0);

    // The same seed gives the same archive.
    const QString b = mappe.filePath(QStringLiteral("b.korvo"));
    ASSERT_EQ(koer({QStringLiteral("demo"), b, QStringLiteral("--materiale"), QStringLiteral("300")}).kode, 0);
    auto db2 = db::Database::aabn(b);
    // Every element field and every index row are concatenated, so any difference between the two
    // files shows up.
    for (const char *sql : {"SELECT group_concat(concat(autonr, tabel, post, Hovedfelt, Relation, Metode, "
                            "Samlet_tekst, Sti), '|') FROM Elementer",
                            "SELECT group_concat(concat(tabel, post, niveau, tekst), '|') FROM begivenhedsindeks"})
        EXPECT_EQ(db->vaerdi(QString::fromUtf8(sql)), db2->vaerdi(QString::fromUtf8(sql))) << sql;
}

namespace {

// An archive at an older version with a scratch table, which an upgrade run would drop.
QString gammelt_arkiv(QTemporaryDir &mappe, const QString &version)
{
    const QString sti = mappe.filePath(QStringLiteral("arkiv.korvo"));
    // The exit code of `ny` is not checked here.
    koer({QStringLiteral("ny"), sti});
    auto db = db::Database::aabn(sti);
    db->udfoer(QStringLiteral("UPDATE brugeroplysninger SET Indstilling = ?1 WHERE Type = 'KorvoVersion'"), {version});
    db->udfoer(QStringLiteral("CREATE TABLE x_tmp (post INTEGER)"));
    return sti;
}

} // namespace

// An unparseable version and one newer than the program must both be refused without touching the
// file. The unchanged hash also shows the scratch table was not dropped.
TEST(Admin, OpgraderRoererIkkeEnDatabaseMedUgyldigEllerNyereVersion)
{
    for (const auto &[version, forventet] :
         {std::pair {QStringLiteral("abc"), QStringLiteral("som ikke er et versionsnummer")},
          std::pair {QStringLiteral("2.99.0"), QStringLiteral("nyere end dette programs version")}}) {
        QTemporaryDir mappe;
        const QString sti = gammelt_arkiv(mappe, version);
        const QByteArray foer = hash(sti);
        const Koersel k = koer({QStringLiteral("opgrader"), sti});
        EXPECT_NE(k.kode, 0) << version.toStdString();
        EXPECT_TRUE(k.fejl.contains(forventet)) << k.fejl.toStdString();
        EXPECT_FALSE(k.ud.contains(QStringLiteral("opgraderet")));
        EXPECT_EQ(hash(sti), foer) << version.toStdString();
    }
}

TEST(Admin, OpgraderSigerIkkeOpgraderetNaarVersionenIkkeKunneSkrives)
{
    QTemporaryDir mappe;
    const QString sti = gammelt_arkiv(mappe, QStringLiteral("2.1.20"));
    // The trigger aborts any write of the version row, so the upgrade cannot record its new
    // version.
    db::Database::aabn(sti)->udfoer(
        QStringLiteral("CREATE TRIGGER stop_version BEFORE UPDATE ON brugeroplysninger WHEN NEW.Type = "
                       "'KorvoVersion' BEGIN SELECT RAISE(ABORT, 'versionen kan ikke skrives'); END"));
    const Koersel k = koer({QStringLiteral("opgrader"), sti});
    // The run must then fail with code 1 and still report the old version, not claim it upgraded.
    EXPECT_EQ(k.kode, 1);
    EXPECT_FALSE(k.ud.contains(QStringLiteral("(opgraderet)"))) << k.ud.toStdString();
    EXPECT_TRUE(k.ud.contains(QStringLiteral("Databasen er på version 2.1.20"))) << k.ud.toStdString();
}

// A file an earlier build left: none of the program's own indexes, korvoikon added after filtype
// (as the original program added it), the durations at 16–21 and no series 7.
TEST(Admin, TjekSigerOKEfterOpgraderingAfEnAeldreFil)
{
    // Rebuilds a file as an older build left it, checks that `tjek` rejects it, and checks that
    // `opgrader` repairs it until `tjek` prints OK.
    QTemporaryDir mappe;
    const QString sti = gammelt_arkiv(mappe, QStringLiteral("2.1.43"));
    {
        auto db = db::Database::aabn(sti);
        QStringList indekser;
        // `sql IS NOT NULL` skips indexes SQLite makes itself for constraints, which cannot be
        // dropped.
        db::Saetning s(*db, QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'index' AND sql IS NOT NULL"));
        while (s.trin())
            indekser << s.vaerdi(0).toString();
        // Names are collected first and dropped afterwards, so the schema is not changed while the
        // query is still being stepped.
        for (const QString &ix : std::as_const(indekser))
            db->udfoer(QStringLiteral("DROP INDEX \"%1\"").arg(ix));
        // Dropping and re-adding `korvoikon` moves it to the last column in both tables.
        for (const char *t : {"Filer", "Filer_slettet"}) {
            db->udfoer(QStringLiteral("ALTER TABLE %1 DROP COLUMN korvoikon").arg(QString::fromUtf8(t)));
            db->udfoer(QStringLiteral("ALTER TABLE %1 ADD COLUMN korvoikon TEXT").arg(QString::fromUtf8(t)));
        }
        // Shifts units 25–30 down by 9 to 16–21; the upgrade must move them back, in the order
        // checked below.
        db->udfoer(QStringLiteral("UPDATE måleenheder SET autonr = autonr - 9 WHERE autonr BETWEEN 25 AND 30"));
        db->udfoer(QStringLiteral("DELETE FROM nummerserier WHERE autonr = 7"));
    }
    ASSERT_EQ(koer({QStringLiteral("tjek"), sti}).kode, 1);

    const Koersel op = koer({QStringLiteral("opgrader"), sti});
    EXPECT_EQ(op.kode, 0) << op.fejl.toStdString();
    const Koersel tjek = koer({QStringLiteral("tjek"), sti});
    EXPECT_EQ(tjek.kode, 0);
    EXPECT_EQ(tjek.ud, QStringLiteral("OK\n"));
    auto db = db::Database::aabn(sti);
    EXPECT_EQ(db->vaerdi(QStringLiteral("SELECT group_concat(navn, ',') FROM (SELECT navn FROM måleenheder "
                                        "WHERE autonr BETWEEN 25 AND 30 ORDER BY autonr)"))
                  .toString(),
              QStringLiteral("Sekunder,Minutter,Timer,Minutter:Sekunder,Timer:Minutter,Timer:Minutter:Sekunder"));
    EXPECT_TRUE(db->vaerdi(QStringLiteral("SELECT 1 FROM nummerserier WHERE autonr = 7")).isValid());
}
