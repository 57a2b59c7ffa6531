/*
 * Tests Laasefil, a lock file beside a database with shared and exclusive locks. The tests cover
 * two objects in one process, a forked child acting as another program, and the mode and owner the
 * lock file gets under a strict umask or when different users of one group create it. Children
 * talk to the parent through pipes and report through exit codes.
 */
#include "platform/Laasefil.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <grp.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace korvo::platform;

// Two Laasefil objects on one path act as separate holders even within one process; an exclusive
// lock blocks a shared one, and two shared holders block any exclusive one.
TEST(Laasefil, DelteLaaseHolderEksklusivUde)
{
    QTemporaryDir mappe;
    const QString sti = Laasefil::sti_for(mappe.filePath(QStringLiteral("a.korvo")));
    Laasefil foerste(sti), anden(sti);
    ASSERT_TRUE(foerste.proev_eksklusiv());
    EXPECT_FALSE(anden.proev_eksklusiv());
    EXPECT_FALSE(anden.delt(100)); // waits only a while for the exclusive holder
    foerste.delt(); // the first program goes on shared
    EXPECT_TRUE(anden.delt(100));
    EXPECT_FALSE(foerste.proev_eksklusiv());
    anden.slip();
    EXPECT_TRUE(foerste.proev_eksklusiv()); // alone again
}

TEST(Laasefil, EtAndetProgramSesGennemLaasefilen)
{
    QTemporaryDir mappe;
    const QString sti = Laasefil::sti_for(mappe.filePath(QStringLiteral("a.korvo")));
    // Two pipes keep the order: the child reports 'j' or 'n' after trying its shared lock, then
    // blocks reading til_barn, so it holds the lock for the whole of the parent's checks.
    int til_barn[2], fra_barn[2];
    ASSERT_EQ(pipe(til_barn), 0);
    ASSERT_EQ(pipe(fra_barn), 0);
    const pid_t barn = fork();
    ASSERT_GE(barn, 0);
    if (barn == 0) {
        // The other workstation: holds the shared lock until told to stop.
        Laasefil l(sti);
        const char svar = l.delt(1000) ? 'j' : 'n';
        (void)!write(fra_barn[1], &svar, 1);
        char c;
        (void)!read(til_barn[0], &c, 1);
        _exit(0);
    }
    char svar = 0;
    ASSERT_EQ(read(fra_barn[0], &svar, 1), 1);
    EXPECT_EQ(svar, 'j');
    Laasefil her(sti);
    // The child's shared lock refuses this exclusive request but still allows a shared one.
    EXPECT_FALSE(her.proev_eksklusiv());
    EXPECT_TRUE(her.delt(100));
    her.slip();
    (void)!write(til_barn[1], "x", 1);
    int status = 0;
    // Waiting for the child to exit means its lock is gone before the exclusive retry.
    waitpid(barn, &status, 0);
    EXPECT_TRUE(her.proev_eksklusiv()); // the other program has ended
}

namespace {

// Runs f in a child process and answers its exit code.
template<typename F> int i_barn(F f)
{
    const pid_t barn = fork();
    if (barn == 0)
        _exit(f());
    int status = 0;
    waitpid(barn, &status, 0);
    // The child's exit code, or 99 if it did not exit normally, for example when a signal killed
    // it.
    return WIFEXITED(status) ? WEXITSTATUS(status) : 99;
}

} // namespace

TEST(Laasefil, FaarDatabasensRettighederTrodsUmask)
{
    QTemporaryDir mappe;
    const QString db = mappe.filePath(QStringLiteral("a.korvo"));
    // The database file gets mode 0664; the lock file should copy it.
    QFile(db).open(QIODevice::WriteOnly);
    ::chmod(QFile::encodeName(db).constData(), 0664);
    // umask 077 would give a new file no group or other bits; the lock is released at the end of
    // the inner scope, before the umask is restored.
    const mode_t gammel = ::umask(077);
    {
        Laasefil l(Laasefil::sti_for(db), db);
        EXPECT_TRUE(l.delt(100));
    }
    ::umask(gammel);
    struct stat st = {};
    ASSERT_EQ(::stat(QFile::encodeName(Laasefil::sti_for(db)).constData(), &st), 0);
    // The lock file has the database's 0664 despite the umask, so its mode comes from the database
    // path passed as the second argument.
    EXPECT_EQ(st.st_mode & 07777, mode_t(0664));
}

// Two users of one group share a database: the first one's umask must not lock the second out.
TEST(Laasefil, EnAndenBrugerIGruppenKanLaase)
{
    // Switching users needs root; without it the test is skipped.
    if (::geteuid() != 0)
        GTEST_SKIP() << "kræver root for at skifte bruger";
    constexpr gid_t gruppe = 47100;
    constexpr uid_t foerste = 47101, anden = 47102;
    QTemporaryDir mappe;
    ::chmod(QFile::encodeName(mappe.path()).constData(), 0777);
    const QString db = mappe.filePath(QStringLiteral("a.korvo"));
    QFile(db).open(QIODevice::WriteOnly);
    ASSERT_EQ(::chown(QFile::encodeName(db).constData(), foerste, gruppe), 0);
    ::chmod(QFile::encodeName(db).constData(), 0660);
    const auto som = [&](uid_t bruger, auto f) {
        return i_barn([&] {
            // Supplementary groups are dropped and the group is set before the user, since the gid
            // can no longer be changed once root is given up; 98 marks a failed switch.
            if (::setgroups(0, nullptr) != 0 || ::setgid(gruppe) != 0 || ::setuid(bruger) != 0)
                return 98;
            ::umask(022);
            return f();
        });
    };
    EXPECT_EQ(som(foerste,
                  [&] {
                      Laasefil l(Laasefil::sti_for(db), db);
                      return l.delt(100) ? 0 : 1;
                  }),
              0);
    // The second user, sharing only the group, can open the lock file the first user created and
    // lock it exclusively.
    EXPECT_EQ(som(anden,
                  [&] {
                      Laasefil l(Laasefil::sti_for(db), db);
                      return l.proev_eksklusiv() ? 0 : 1;
                  }),
              0);
    struct stat st = {};
    ASSERT_EQ(::stat(QFile::encodeName(Laasefil::sti_for(db)).constData(), &st), 0);
    // The lock file stays owned by the first user and carries the database's group.
    EXPECT_EQ(st.st_uid, foerste);
    EXPECT_EQ(st.st_gid, gruppe);
}
