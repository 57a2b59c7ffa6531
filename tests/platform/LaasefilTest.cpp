#include "platform/Laasefil.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

using namespace korvo::platform;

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
    EXPECT_FALSE(her.proev_eksklusiv());
    EXPECT_TRUE(her.delt(100));
    her.slip();
    (void)!write(til_barn[1], "x", 1);
    int status = 0;
    waitpid(barn, &status, 0);
    EXPECT_TRUE(her.proev_eksklusiv()); // the other program has ended
}
