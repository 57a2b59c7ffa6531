/*
 * Tests moving registered originals between registered folders with `flyt_originaler` and
 * `laeg_ved_siden`. The fixture registers files through `tilfoej_filer`, looks up or inserts
 * folder rows in filstier, and reads a file's registered path as folder path plus Original. The
 * cases cover name clashes, which get a "_Korvo_N" suffix, files missing on disk, log entries, the
 * HTML report, up-front refusals, and moves across file systems. A forked child is killed at each
 * move step; then the register must still point at existing content, and a rerun must finish the
 * move without duplicates.
 */
#include "files/Flytning.h"

#include "db/Database.h"
#include "files/Tilfoejelse.h"
#include "support/TestDatabase.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <csignal>
#include <sys/wait.h>
#include <unistd.h>

using namespace korvo;
using namespace korvo::files;

namespace {

class Flytning : public testing::Test
{
protected:
    Flytning()
    {
        m.arkivmappe = arkiv.path();
        m.rettigheder = 1;
        m.bruger = 1;
        f.arkivmappe = arkiv.path();
        // Moving needs rights 2; the refusal test shows rights 1 is turned away.
        f.rettigheder = 2;
        f.bruger = 1;
        QDir(disk.path()).mkpath(QStringLiteral("fra"));
        QDir(disk.path()).mkpath(QStringLiteral("til"));
    }

    QString skriv(const QString &relativ, const QByteArray &indhold)
    {
        const QString sti = disk.path() + QLatin1Char('/') + relativ;
        QFile fil(sti);
        EXPECT_TRUE(fil.open(QIODevice::WriteOnly));
        fil.write(indhold);
        return sti;
    }
    static QByteArray laes(const QString &sti)
    {
        QFile fil(sti);
        return fil.open(QIODevice::ReadOnly) ? fil.readAll() : QByteArray("<mangler>");
    }
    qint64 registrer(const QString &sti)
    {
        const Tilfoejelsesresultat r = tilfoej_filer(t.db(), m, {sti});
        EXPECT_EQ(r.nye_filer.size(), 1);
        return r.nye_filer.value(0);
    }
    // Returns the filstier number for a folder under the test disk, inserting the row with a
    // trailing slash if it is missing. Repeated calls therefore give the same number.
    qint64 mappe(const QString &navn)
    {
        const QString sti = disk.path() + QLatin1Char('/') + navn + QLatin1Char('/');
        qint64 nr = test::antal(t.db(), QStringLiteral("SELECT autonr FROM filstier WHERE sti = ?1"), {sti});
        if (!nr) {
            t.db().udfoer(QStringLiteral("INSERT INTO filstier (sti, disk) VALUES (?1, '')"), {sti});
            nr = t.db().seneste_autonr();
        }
        return nr;
    }
    // The full path is the folder row's path with the file's Original name appended, so the folder
    // path must end with a slash.
    QString registreret_sti(db::Database &db, qint64 n)
    {
        return db
            .vaerdi(QStringLiteral("SELECT s.sti || f.Original FROM Filer f JOIN filstier s ON s.autonr = f.Sti WHERE "
                                   "f.autonr = ?1"),
                    {n})
            .toString();
    }

    test::TestDatabase t;
    QTemporaryDir arkiv, disk;
    Tilfoejelsesmiljoe m;
    Flytmiljoe f;
};

TEST_F(Flytning, FlytterUdenAtOverskriveOgRetterRegistretOgLoggen)
{
    const qint64 a = registrer(skriv(QStringLiteral("fra/a'b <i>.txt"), "ny a"));
    const qint64 b = registrer(skriv(QStringLiteral("fra/100%_x.txt"), "x"));
    const qint64 borte = registrer(skriv(QStringLiteral("fra/borte <i>.txt"), "væk"));
    QFile::remove(disk.path() + QStringLiteral("/fra/borte <i>.txt"));
    skriv(QStringLiteral("til/a'b <i>.txt"), "den der var der");
    // Both the plain name and its "_Korvo_1" form are taken in the target, so a's move must step
    // on to "_Korvo_2".
    skriv(QStringLiteral("til/a'b <i>_Korvo_1.txt"), "også optaget");
    const qint64 fra = mappe(QStringLiteral("fra")), til = mappe(QStringLiteral("til"));

    const Flytresultat r = flyt_originaler(t.db(), f, {fra}, til);
    EXPECT_EQ(r.fejl, QString());
    EXPECT_EQ(r.flyttet, 2);
    // Three files were registered; "borte" was deleted from disk and counts as missing, leaving
    // two moved.
    EXPECT_EQ(r.mangler, 1);

    const QString ny_a = disk.path() + QStringLiteral("/til/a'b <i>_Korvo_2.txt");
    EXPECT_EQ(registreret_sti(t.db(), a), ny_a);
    EXPECT_EQ(laes(ny_a), "ny a");
    EXPECT_EQ(laes(disk.path() + QStringLiteral("/til/a'b <i>.txt")), "den der var der");
    // A name holding "%" and "_" moves under its own name.
    EXPECT_EQ(registreret_sti(t.db(), b), disk.path() + QStringLiteral("/til/100%_x.txt"));
    EXPECT_EQ(registreret_sti(t.db(), borte), disk.path() + QStringLiteral("/fra/borte <i>.txt"));
    EXPECT_EQ(QDir(disk.path() + QStringLiteral("/fra")).entryList(QDir::Files | QDir::Hidden), QStringList());

    // The log keeps a's old name in field 2 and b's old folder number in field 3, both for table
    // 6.
    EXPECT_EQ(t.db()
                  .vaerdi(QStringLiteral("SELECT foertekst FROM log WHERE tabel = 6 AND post = ?1 AND felt = 2"), {a})
                  .toString(),
              QStringLiteral("a'b <i>.txt"));
    EXPECT_EQ(t.db()
                  .vaerdi(QStringLiteral("SELECT foertekst FROM log WHERE tabel = 6 AND post = ?1 AND felt = 3"), {b})
                  .toString(),
              QString::number(fra));

    ASSERT_FALSE(r.rapport.isEmpty());
    EXPECT_TRUE(r.rapport.startsWith(arkiv.path() + QStringLiteral("/Rapporter/flytfiler_")));
    const QString html = QString::fromUtf8(laes(r.rapport));
    // The missing file's name appears escaped in the report, and the report contains no raw "<i>"
    // anywhere.
    EXPECT_TRUE(html.contains(QStringLiteral("Filen borte &lt;i&gt;.txt findes ikke")));
    EXPECT_TRUE(html.contains(QStringLiteral("Flyttede filer: 2 af ialt 3")));
    EXPECT_FALSE(html.contains(QStringLiteral("<i>")));
}

TEST_F(Flytning, ValgetAfvisesFoerNogetFlyttes)
{
    const qint64 fra = mappe(QStringLiteral("fra")), til = mappe(QStringLiteral("til"));
    EXPECT_EQ(flyt_originaler(t.db(), f, {fra}, 0).afvist, QStringLiteral("Du skal vælge en sti at flytte til."));
    EXPECT_EQ(flyt_originaler(t.db(), f, {til}, til).afvist,
              QStringLiteral("Du skal vælge mindst en sti at flytte fra."));
    // Each refusal comes back as text in `afvist` before any file is touched: no target, a source
    // equal to the target, or too few rights.
    f.rettigheder = 1;
    EXPECT_FALSE(flyt_originaler(t.db(), f, {fra}, til).afvist.isEmpty());
}

TEST_F(Flytning, NavnetFaarNaesteLedigeTal)
{
    const QString kilde = skriv(QStringLiteral("fra/foto.jpg"), "1");
    skriv(QStringLiteral("til/foto.jpg"), "0");
    QString fejl;
    const QString til = disk.path() + QStringLiteral("/til/");
    // The third argument is the wanted name, not the source's name. The first call gets "_Korvo_1"
    // because "foto.jpg" is taken, and the second gets "_Korvo_2" because "_1" now exists too.
    EXPECT_EQ(laeg_ved_siden(kilde, til, QStringLiteral("foto.jpg"), fejl), QStringLiteral("foto_Korvo_1.jpg"));
    const QString anden = skriv(QStringLiteral("fra/andet"), "2");
    EXPECT_EQ(laeg_ved_siden(anden, til, QStringLiteral("foto.jpg"), fejl), QStringLiteral("foto_Korvo_2.jpg"));
    EXPECT_EQ(laes(til + QStringLiteral("foto.jpg")), "0");
}

TEST_F(Flytning, TvaersAfFilsystemerKopieresOgKontrolleres)
{
    // If this second folder cannot be created, the test is skipped.
    QTemporaryDir andet(QStringLiteral("/dev/shm/korvo-XXXXXX"));
    if (!andet.isValid())
        GTEST_SKIP() << "intet andet filsystem";
    // The file is 3 MiB (3 << 20 = 3,145,728 bytes), and the copy is compared byte for byte.
    const qint64 a = registrer(skriv(QStringLiteral("fra/stor.bin"), QByteArray(3 << 20, 'k')));
    t.db().udfoer(QStringLiteral("INSERT INTO filstier (sti, disk) VALUES (?1, '')"),
                  {andet.path() + QLatin1Char('/')});
    const qint64 til = t.db().seneste_autonr();
    const Flytresultat r = flyt_originaler(t.db(), f, {mappe(QStringLiteral("fra"))}, til);
    EXPECT_EQ(r.flyttet, 1) << r.fejl.toStdString();
    EXPECT_EQ(registreret_sti(t.db(), a), andet.path() + QStringLiteral("/stor.bin"));
    EXPECT_EQ(laes(andet.path() + QStringLiteral("/stor.bin")), QByteArray(3 << 20, 'k'));
    EXPECT_FALSE(QFileInfo::exists(disk.path() + QStringLiteral("/fra/stor.bin")));
    // Hidden files are listed too, so only the moved file may remain in the target, nothing else.
    EXPECT_EQ(QDir(andet.path()).entryList(QDir::Files | QDir::Hidden), QStringList {QStringLiteral("stor.bin")});
}

// A process killed at each step of a move leaves every registered file where the register says,
// with its content; running the move again finishes it without a second name.
class FlytningDraebt : public Flytning, public testing::WithParamInterface<Flyttrin>
{
};

// Each parameter names the move step after which the child process kills itself.
TEST_P(FlytningDraebt, RegistretPegerPaaEnFilDerFindes)
{
    QList<std::pair<qint64, QByteArray>> filer;
    for (const char *navn : {"en.txt", "to '%_.txt", "tre.txt"}) {
        const QByteArray indhold = QByteArray("indhold af ") + navn;
        filer.append({registrer(skriv(QStringLiteral("fra/") + QString::fromUtf8(navn), indhold)), indhold});
    }
    const qint64 fra = mappe(QStringLiteral("fra")), til = mappe(QStringLiteral("til"));
    const Flyttrin trin = GetParam();

    // The child opens its own connection to the same database file and shares nothing else with
    // the parent's run.
    const pid_t barn = fork();
    ASSERT_GE(barn, 0);
    if (barn == 0) {
        auto db = db::Database::aabn(t.sti());
        Flytmiljoe mb = f;
        int n = 0;
        mb.efter_trin = [&](Flyttrin s) {
            // The kill comes the second time the chosen step is reached, so one file has passed
            // that step and the second is cut off there.
            if (s == trin && ++n == 2)
                ::kill(::getpid(), SIGKILL);
        };
        flyt_originaler(*db, mb, {fra}, til);
        // If the hook never fired, `_exit` leaves without running test teardown or exit handlers
        // in the child; the parent's check below then fails.
        _exit(0);
    }
    int status = 0;
    waitpid(barn, &status, 0);
    // The child must have died from SIGKILL, which proves the chosen step was reached twice.
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << status;

    auto db = db::Database::aabn(t.sti());
    for (const auto &[nr, indhold] : filer)
        EXPECT_EQ(laes(registreret_sti(*db, nr)), indhold) << nr;

    const Flytresultat r = flyt_originaler(*db, f, {fra}, til);
    EXPECT_EQ(r.fejl, QString());
    for (const auto &[nr, indhold] : filer) {
        EXPECT_TRUE(registreret_sti(*db, nr).startsWith(disk.path() + QStringLiteral("/til/")));
        EXPECT_EQ(laes(registreret_sti(*db, nr)), indhold);
    }
    // After the rerun, all three files are in "til" and there are exactly three, so no interrupted
    // file got a second name.
    EXPECT_EQ(QDir(disk.path() + QStringLiteral("/til")).entryList(QDir::Files | QDir::Hidden).size(), 3);
}

INSTANTIATE_TEST_SUITE_P(Trin, FlytningDraebt,
                         testing::Values(Flyttrin::Lagt, Flyttrin::IndeITransaktion, Flyttrin::Gemt, Flyttrin::Fjernet),
                         [](const testing::TestParamInfo<Flyttrin> &i) {
                             switch (i.param) {
                             case Flyttrin::Lagt: return "EfterLagt";
                             case Flyttrin::IndeITransaktion: return "IndeITransaktion";
                             case Flyttrin::Gemt: return "EfterGemt";
                             case Flyttrin::Fjernet: return "EfterFjernet";
                             }
                             // Gives each instance a readable name; the empty return covers values
                             // outside the listed steps.
                             return "";
                         });

} // namespace
