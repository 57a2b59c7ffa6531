/*
 * Exercises `aabn_database` through a fixture whose `AabningsMiljoe` is wired to recorders.
 * Messages go to a `Meddelelsesoptager`, status lines and access modes are appended to string
 * lists, and the disk-space callback reports whatever `ledig` holds against a fixed 1000 MB total.
 * Each test changes the test database, a lock file, file or folder permissions, or the ini file
 * before opening. It then checks the returned result (access mode, `opgraderet`, `komprimeret`,
 * `skrivebeskyttet`, `sti`), the recorded messages and what is on disk. A parameterized suite
 * damages a copy of the database in several ways and expects a refusal with a Danish message that
 * names the file, with the bytes left as they were.
 */
#include "db/Aabning.h"
#include "db/Database.h"
#include "platform/IniFil.h"
#include "platform/Laasefil.h"
#include "platform/Logfil.h"
#include "support/Meddelelsesoptager.h"
#include "support/TestDatabase.h"

#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

using namespace korvo;
using namespace korvo::db;

namespace {

// One MB here is 2^20 bytes; every size and free-space figure in the tests is built from it.
constexpr qint64 MB = 1048576;

class AabningTest : public ::testing::Test
{
protected:
    // `ini` is built from `t.mappe()`, which works only because `t` is declared before `ini` in
    // the member list; reordering the fields would read an unconstructed `t`.
    AabningTest()
        : ini(t.mappe() + QStringLiteral("/Korvo.ini"))
    {
        // `m` keeps raw pointers to fixture members and lambdas capturing `this`, so it is valid
        // only while the fixture lives.
        m.meddelelser = &beskeder;
        m.ini = &ini;
        m.programmappe = t.mappe();
        m.status = [this](const QString &s) { status << s; };
        m.vis_adgang = [this](Adgang a) { adgang << adgangstekst(a); };
        // The path argument is ignored and `ledig` is read at call time, so a test can set `ledig`
        // just before calling `aabn_database` to choose which space verdict it gets.
        m.diskplads = [this](const QString &) {
            return platform::Diskplads {QStringLiteral("/arkiv"), ledig, 1000 * MB};
        };
    }

    // Only updates an existing KorvoVersion row; after that row is deleted this does nothing.
    void saet_version(const QString &v)
    {
        t.db().udfoer(QStringLiteral("UPDATE brugeroplysninger SET Indstilling = ?1 WHERE Type = 'KorvoVersion'"), {v});
    }
    QString version(Database &db)
    {
        return db.vaerdi(QStringLiteral("SELECT Indstilling FROM brugeroplysninger WHERE Type = 'KorvoVersion'"))
            .toString();
    }

    test::TestDatabase t;
    platform::IniFil ini;
    test::Meddelelsesoptager beskeder;
    AabningsMiljoe m;
    QStringList status, adgang;
    qint64 ledig = 1000 * MB;
};

} // namespace

// With a 100 MB database, 20 MB free stops, anything from 25 MB up to 60 MB warns, and 100 MB is
// Ok. An unknown free amount (-1) also counts as Ok. The streamed `ledig / MB` identifies the
// failing row.
TEST(Plads, TaersklerneOgTeksterne)
{
    struct Tilfaelde
    {
        qint64 stoerrelse, ledig;
        Pladsvurdering forventet;
    };
    const QList<Tilfaelde> tilfaelde = {
        {100 * MB, 20 * MB, Pladsvurdering::Stop},     {100 * MB, 25 * MB, Pladsvurdering::Advarsel},
        {100 * MB, 30 * MB, Pladsvurdering::Advarsel}, {100 * MB, 60 * MB, Pladsvurdering::Advarsel},
        {100 * MB, 100 * MB, Pladsvurdering::Ok},      {100 * MB, -1, Pladsvurdering::Ok},
    };
    for (const Tilfaelde &c : tilfaelde)
        EXPECT_EQ(vurder_plads(c.stoerrelse, c.ledig), c.forventet) << c.ledig / MB;
    // 12345 MB is written with a dot as thousands separator.
    EXPECT_EQ(megabytes(12345 * MB), QStringLiteral("12.345"));
    EXPECT_TRUE(
        plads_stoptekst(100 * MB, 20 * MB, QStringLiteral("/arkiv"))
            .startsWith(QStringLiteral("Der er kun 20 MB ledig plads på /arkiv - det er for lidt til at Korvo")));
    EXPECT_TRUE(plads_stoptekst(100 * MB, 20 * MB, QStringLiteral("/arkiv"))
                    .endsWith(QStringLiteral(
                        "Frigør mindst 100 MB på /arkiv - eller flyt databasen til et andet drev med bedre plads.")));
}

// A fresh file with two scratch tables and mode 0640. The open is expected to pass through Udelt
// to Delt, drop both tables, compact because nothing is on record, and report "Komprimerer
// databasen" without any message to the user.
TEST_F(AabningTest, FoersteProgramAabnerUdeltRyderOpKomprimererOgGaarTilDelt)
{
    t.db().udfoer(QStringLiteral("CREATE TABLE x_sam_mat7 (post INTEGER)"));
    t.db().udfoer(QStringLiteral("CREATE TABLE i_web (post INTEGER)"));
    const QString sti = t.sti();
    ::chmod(QFile::encodeName(sti).constData(), 0640);
    auto a = aabn_database(sti, m);
    ASSERT_TRUE(a.has_value());
    EXPECT_EQ(a->adgang, Adgang::Delt);
    EXPECT_EQ(adgang,
              (QStringList {QStringLiteral("Database-adgang: Udelt"), QStringLiteral("Database-adgang: Delt")}));
    EXPECT_FALSE(a->db->tabel_findes(QStringLiteral("x_sam_mat7")));
    EXPECT_FALSE(a->db->tabel_findes(QStringLiteral("i_web")));
    EXPECT_TRUE(a->komprimeret); // no compaction on record yet
    // The recorded compaction value is the file size after compaction, which later opens compare
    // against to decide whether the file has grown.
    EXPECT_EQ(a->db->vaerdi(QStringLiteral("SELECT Indstilling FROM brugeroplysninger WHERE Type = 'komprimeret'"))
                  .toLongLong(),
              QFileInfo(sti).size());
    // The 0640 mode must survive compaction: group read is kept and read for others is not added.
    EXPECT_EQ(QFileInfo(sti).permissions() & QFileDevice::ReadGroup, QFileDevice::ReadGroup);
    EXPECT_EQ(QFileInfo(sti).permissions() & QFileDevice::ReadOther, QFileDevice::Permissions());
    // No `.ny` sibling may be left behind once compaction has finished.
    EXPECT_FALSE(QFileInfo::exists(sti + QStringLiteral(".ny")));
    EXPECT_EQ(a->db->vaerdi(QStringLiteral("SELECT navn FROM opslag WHERE autonr = 292")).toString(),
              QStringLiteral("Karakteristik"));
    EXPECT_TRUE(status.contains(QStringLiteral("Komprimerer databasen")));
    EXPECT_TRUE(beskeder.beskeder.isEmpty());
}

// A second lock holder already has the file shared. The open therefore goes straight to Delt and
// neither upgrades the 2.1.20 version nor compacts.
TEST_F(AabningTest, AndetProgramAabnerDeltUdenOpgraderingOgKomprimering)
{
    saet_version(QStringLiteral("2.1.20"));
    platform::Laasefil anden(platform::Laasefil::sti_for(t.sti()));
    ASSERT_TRUE(anden.delt(100));
    auto a = aabn_database(t.sti(), m);
    ASSERT_TRUE(a.has_value());
    EXPECT_EQ(a->adgang, Adgang::Delt);
    EXPECT_EQ(adgang, QStringList {QStringLiteral("Database-adgang: Delt")});
    EXPECT_FALSE(a->opgraderet);
    EXPECT_FALSE(a->komprimeret);
    EXPECT_EQ(version(*a->db), QStringLiteral("2.1.20"));
}

// Opened with no other holder, the older version is upgraded to the program's own version text.
TEST_F(AabningTest, AeldreVersionOpgraderesNaarDenAabnesAlene)
{
    saet_version(QStringLiteral("2.1.20"));
    auto a = aabn_database(t.sti(), m);
    ASSERT_TRUE(a.has_value());
    EXPECT_TRUE(a->opgraderet);
    EXPECT_EQ(version(*a->db), programmets_version().tekst());
}

// A file from major version 1 is refused with exactly one message, titled "Programmet afsluttes".
TEST_F(AabningTest, AndenHovedversionStopperMedBeskeden)
{
    saet_version(QStringLiteral("1.9.3"));
    EXPECT_FALSE(aabn_database(t.sti(), m).has_value());
    ASSERT_EQ(beskeder.beskeder.size(), 1);
    EXPECT_EQ(beskeder.beskeder[0].tekst,
              QStringLiteral(
                  "Du prøver at åbne en database, der er beregnet til brug med version 1 af Korvo, med version 2."));
    EXPECT_EQ(beskeder.beskeder[0].titel, QStringLiteral("Programmet afsluttes"));
}

// A missing version row is filled in with the program's version, and that is not counted as an
// upgrade.
TEST_F(AabningTest, ManglendeVersionTilfoejesUdenOpgradering)
{
    t.db().udfoer(QStringLiteral("DELETE FROM brugeroplysninger WHERE Type = 'KorvoVersion'"));
    auto a = aabn_database(t.sti(), m);
    ASSERT_TRUE(a.has_value());
    EXPECT_FALSE(a->opgraderet);
    EXPECT_EQ(version(*a->db), programmets_version().tekst());
}

// Size/5 is 20 % free, like 20 MB of 100 MB, so the open stops. Size/2 is 50 %, which opens with
// one warning but skips compaction.
TEST_F(AabningTest, ForLidtPladsStopperOgLidtPladsAdvarerUdenKomprimering)
{
    const qint64 stoerrelse = QFileInfo(t.sti()).size();
    ledig = stoerrelse / 5;
    EXPECT_FALSE(aabn_database(t.sti(), m).has_value());
    ASSERT_EQ(beskeder.beskeder.size(), 1);
    EXPECT_TRUE(beskeder.beskeder[0].tekst.startsWith(QStringLiteral("Der er kun ")));

    // Cleared so the size check below counts only the warning from the second open.
    beskeder.beskeder.clear();
    ledig = stoerrelse / 2;
    auto a = aabn_database(t.sti(), m);
    ASSERT_TRUE(a.has_value());
    ASSERT_EQ(beskeder.beskeder.size(), 1);
    EXPECT_TRUE(beskeder.beskeder[0].tekst.startsWith(QStringLiteral("For at sikre at Korvo kan køre problemfrit")));
    EXPECT_FALSE(a->komprimeret);
}

// For a missing path, `vaelg_database` is asked exactly once. The chosen file's absolute path is
// stored in the ini under Databasenavn/Databasenavn.
TEST_F(AabningTest, ManglendeFilLaderBrugerenVaelgeOgHuskerValget)
{
    int spurgt = 0;
    m.vaelg_database = [&] {
        ++spurgt;
        return t.sti();
    };
    auto a = aabn_database(t.mappe() + QStringLiteral("/findes_ikke.korvo"), m);
    ASSERT_TRUE(a.has_value());
    EXPECT_EQ(spurgt, 1);
    EXPECT_EQ(ini.laes(QStringLiteral("Databasenavn"), QStringLiteral("Databasenavn")),
              QFileInfo(t.sti()).absoluteFilePath());

    // An empty choice makes the open fail.
    m.vaelg_database = [] { return QString(); }; // the user gives up
    EXPECT_FALSE(aabn_database(t.mappe() + QStringLiteral("/findes_ikke.korvo"), m).has_value());
}

// The first open compacts because nothing is on record, and the second does not. After
// `bestil_komprimering` the third compacts again. Each block ends the earlier result before the
// next open.
TEST_F(AabningTest, KomprimeringsbestillingGiverKomprimeringVedNaesteStart)
{
    {
        auto a = aabn_database(t.sti(), m);
        ASSERT_TRUE(a && a->komprimeret);
    }
    {
        auto a = aabn_database(t.sti(), m);
        ASSERT_TRUE(a);
        EXPECT_FALSE(a->komprimeret); // not grown since
        bestil_komprimering(*a->db);
    }
    auto a = aabn_database(t.sti(), m);
    ASSERT_TRUE(a);
    EXPECT_TRUE(a->komprimeret);
}

// With `kun_eksklusiv` set, another shared holder causes a refusal whose message says the file is
// open in another program.
TEST_F(AabningTest, KunEksklusivNaegterNaarAndreErInde)
{
    platform::Laasefil anden(platform::Laasefil::sti_for(t.sti()));
    ASSERT_TRUE(anden.delt(100));
    m.kun_eksklusiv = true;
    EXPECT_FALSE(aabn_database(t.sti(), m).has_value());
    ASSERT_EQ(beskeder.beskeder.size(), 1);
    EXPECT_TRUE(beskeder.beskeder[0].tekst.contains(QStringLiteral("er åben i et andet program")));
}

TEST_F(AabningTest, KunEksklusivMedSkrivebeskyttetLaasefilSigerDet)
{
    // Root ignores permission bits, so the read-only lock file would not block it.
    if (::geteuid() == 0)
        GTEST_SKIP() << "root may write any file";
    const QString laas = platform::Laasefil::sti_for(t.sti());
    {
        // Creates an empty lock file and closes it at the end of the block, before its mode is set
        // to 0444.
        QFile f(laas);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    ASSERT_EQ(::chmod(QFile::encodeName(laas).constData(), 0444), 0);
    m.kun_eksklusiv = true;
    EXPECT_FALSE(aabn_database(t.sti(), m).has_value());
    ASSERT_EQ(beskeder.beskeder.size(), 1);
    // The failure to write the lock file must be reported as a lock-file problem, not as
    // contention from another program.
    EXPECT_TRUE(beskeder.beskeder[0].tekst.contains(QStringLiteral("Låsefilen")))
        << beskeder.beskeder[0].tekst.toStdString();
    EXPECT_FALSE(beskeder.beskeder[0].tekst.contains(QStringLiteral("andet program")));
}

// Opening through a symlink must use the real file: its lock, its canonical path in `a->sti`, and
// its compaction record. The link must stay a link, and no lock file may appear under the link's
// name.
TEST_F(AabningTest, GennemEtLinkBrugesDenRigtigeFilsLaasOgKomprimering)
{
    const QString link = t.mappe() + QStringLiteral("/link.korvo");
    ASSERT_TRUE(QFile::link(t.sti(), link));
    const QString rigtig = QFileInfo(t.sti()).canonicalFilePath();
    {
        // Another program has the file open under its real name: the link must see it.
        platform::Laasefil anden(platform::Laasefil::sti_for(t.sti()), t.sti());
        ASSERT_TRUE(anden.delt(100));
        auto a = aabn_database(link, m);
        ASSERT_TRUE(a.has_value());
        EXPECT_EQ(adgang, QStringList {QStringLiteral("Database-adgang: Delt")});
        EXPECT_FALSE(a->komprimeret);
        EXPECT_EQ(a->sti, rigtig);
    }
    auto a = aabn_database(link, m);
    ASSERT_TRUE(a.has_value());
    EXPECT_TRUE(a->komprimeret);
    EXPECT_TRUE(QFileInfo(link).isSymLink());
    EXPECT_EQ(QFileInfo(link).canonicalFilePath(), rigtig);
    EXPECT_FALSE(QFileInfo::exists(link + QStringLiteral(".laas")));
    // The compaction record is read straight from the real file to show it was written there.
    auto direkte = Database::aabn(t.sti());
    EXPECT_TRUE(
        direkte->vaerdi(QStringLiteral("SELECT 1 FROM brugeroplysninger WHERE Type = 'komprimeret'")).isValid());
}

// The indexing that follows runs alone on the file; the key stays until it is done.
TEST_F(AabningTest, AfventendeIndekseringHolderDatabasenUdeltOgSkrivesILoggen)
{
    // A pending index is detected only from the `[Begivenheder] Index` ini key. Once detected, the
    // open stays Udelt, the key's line is written to the log, and the key itself is left in place.
    platform::Logfil log(t.mappe() + QStringLiteral("/Korvo.log"));
    EXPECT_FALSE(begivenhedsindeksering_afventer(ini, &log));
    ini.skriv(QStringLiteral("Begivenheder"), QStringLiteral("Index"), QStringLiteral("0;1;"));
    m.indeksering_afventer = begivenhedsindeksering_afventer(ini, &log);
    EXPECT_TRUE(m.indeksering_afventer);
    auto a = aabn_database(t.sti(), m);
    ASSERT_TRUE(a.has_value());
    EXPECT_EQ(a->adgang, Adgang::Udelt);
    QFile f(log.sti());
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_TRUE(QString::fromUtf8(f.readAll()).contains(QStringLiteral("[Begivenheder] Index=0;1;")));
    EXPECT_EQ(ini.laes(QStringLiteral("Begivenheder"), QStringLiteral("Index")), QStringLiteral("0;1;"));
}

namespace {

// One damage case: `navn` names the test, `lav` damages the file at the given path, and
// `forventet` is a UTF-8 fragment the user's message must contain.
struct Daarligfil
{
    const char *navn;
    std::function<void(const QString &)> lav;
    const char *forventet;
};

void skriv_fil(const QString &sti, const QByteArray &indhold)
{
    QFile f(sti);
    // A fatal assertion here returns only from `skriv_fil`, not from the calling test.
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(indhold);
}

class DaarligFilTest : public AabningTest, public testing::WithParamInterface<Daarligfil>
{
};

} // namespace

// The engine's own words ("no such table", "malformed", "unable to open") never reach the user.
TEST_P(DaarligFilTest, SigerPaaDanskHvadDerErGaltOgSkriverIntet)
{
    // Works on a copy so the fixture's own database stays intact.
    const QString sti = t.mappe() + QStringLiteral("/daarlig.korvo");
    ASSERT_TRUE(QFile::copy(t.sti(), sti));
    GetParam().lav(sti);
    // The snapshot is taken after the damage, so the check at the end shows the failed open wrote
    // nothing more.
    const QByteArray foer = [&] {
        QFile f(sti);
        f.open(QIODevice::ReadOnly);
        return f.readAll();
    }();
    EXPECT_FALSE(aabn_database(sti, m).has_value());
    ASSERT_EQ(beskeder.beskeder.size(), 1);
    const QString tekst = beskeder.beskeder[0].tekst;
    EXPECT_TRUE(tekst.contains(QString::fromUtf8(GetParam().forventet))) << tekst.toStdString();
    EXPECT_TRUE(tekst.contains(QStringLiteral("daarlig.korvo")));
    ::chmod(QFile::encodeName(sti).constData(), 0644);
    // Read permission was restored just above so the unreadable case can be reread.
    QFile f(sti);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), foer);
}

// For the truncated case the length is cut to half and then rounded down to a whole 4096-byte
// page. For example, 45000 bytes becomes 22500 and then 20480.
INSTANTIATE_TEST_SUITE_P(
    Aabning, DaarligFilTest,
    testing::Values(
        Daarligfil {"Tom", [](const QString &sti) { skriv_fil(sti, {}); }, "er tom (0 byte)"},
        Daarligfil {"Tekstfil", [](const QString &sti) { skriv_fil(sti, QByteArray("Journaler\n").repeated(500)); },
                    "er ikke en Korvo-database"},
        Daarligfil {"AndenSqliteDatabase",
                    [](const QString &sti) {
                        // The copy is removed first so the path holds only the new, unrelated
                        // SQLite database.
                        QFile::remove(sti);
                        Database::opret_fil(sti)->udfoer(QStringLiteral("CREATE TABLE noget (a INTEGER)"));
                    },
                    "er ikke en Korvo-database"},
        Daarligfil {"Afkortet", [](const QString &sti) { QFile(sti).resize(QFileInfo(sti).size() / 2 / 4096 * 4096); },
                    "er kortere, end den skal være"},
        Daarligfil {"UdenLaeseret", [](const QString &sti) { ::chmod(QFile::encodeName(sti).constData(), 0); },
                    "kan ikke læses"}),
    [](const testing::TestParamInfo<Daarligfil> &i) { return std::string(i.param.navn); });

// A 0444 file opens read-only and shared, without compaction or cleanup, so the scratch table
// survives. No `web` folder is created, and a write raises `KorvoFejl`. The file bytes must be
// unchanged afterwards, and the mode is put back at the end.
TEST_F(AabningTest, SkrivebeskyttetFilAabnesTilLaesningUdenAtNogetSkrives)
{
    t.db().udfoer(QStringLiteral("CREATE TABLE x_sam_mat7 (post INTEGER)"));
    const QString sti = t.sti();
    ::chmod(QFile::encodeName(sti).constData(), 0444);
    const QByteArray foer = [&] {
        QFile f(sti);
        f.open(QIODevice::ReadOnly);
        return f.readAll();
    }();
    {
        auto a = aabn_database(sti, m);
        ASSERT_TRUE(a.has_value());
        EXPECT_TRUE(a->skrivebeskyttet);
        EXPECT_EQ(a->adgang, Adgang::Delt);
        EXPECT_FALSE(a->komprimeret);
        ASSERT_EQ(beskeder.beskeder.size(), 1);
        EXPECT_TRUE(beskeder.beskeder[0].tekst.contains(QStringLiteral("kun til læsning")));
        EXPECT_TRUE(a->db->tabel_findes(QStringLiteral("x_sam_mat7")));
        EXPECT_FALSE(QFileInfo::exists(t.mappe() + QStringLiteral("/web")));
        // If the DELETE does not throw, the test fails explicitly.
        try {
            a->db->udfoer(QStringLiteral("DELETE FROM logon"));
            ADD_FAILURE() << "en skrivebeskyttet database tog imod en ændring";
        } catch (const KorvoFejl &f) {
            EXPECT_TRUE(f.beskrivelse().contains(QStringLiteral("er skrivebeskyttet"))) << f.tekst().toStdString();
        }
    }
    QFile f(sti);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), foer);
    ::chmod(QFile::encodeName(sti).constData(), 0644);
}

// In a 0555 folder, an older version that needs an upgrade is refused, naming the version. Even at
// the current version, `kun_eksklusiv` is refused because the file can be neither upgraded nor
// compacted.
TEST_F(AabningTest, SkrivebeskyttetMappeGiverLaesningOgOpgraderingNaegtes)
{
    saet_version(QStringLiteral("2.1.20"));
    ::chmod(QFile::encodeName(t.mappe()).constData(), 0555);
    EXPECT_FALSE(aabn_database(t.sti(), m).has_value());
    ASSERT_EQ(beskeder.beskeder.size(), 1);
    EXPECT_TRUE(beskeder.beskeder[0].tekst.contains(QStringLiteral("skal opgraderes fra version 2.1.20")));

    beskeder.beskeder.clear();
    m.kun_eksklusiv = true;
    saet_version(programmets_version().tekst());
    EXPECT_FALSE(aabn_database(t.sti(), m).has_value());
    ASSERT_EQ(beskeder.beskeder.size(), 1);
    EXPECT_TRUE(beskeder.beskeder[0].tekst.contains(QStringLiteral("kan hverken opgraderes eller komprimeres")));
    ::chmod(QFile::encodeName(t.mappe()).constData(), 0755);
    // After the folder is writable again, the version is the one `saet_version` wrote, so the
    // refused opens did not change it.
    EXPECT_EQ(version(t.db()), programmets_version().tekst());
}
