#include "db/Database.h"
#include "platform/KorvoFejl.h"
#include "records/NyePoster.h"
#include "records/Sletning.h"
#include "support/Meddelelsesoptager.h"
#include "support/TestDatabase.h"
#include "tracking/Laasning.h"
#include "tracking/Motorlaas.h"

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>

using namespace korvo;
using namespace korvo::records;

namespace {

// Counts the Retry/Cancel questions of a busy database and answers Retry.
class Optaget : public test::Meddelelsesoptager
{
public:
    bool spoerg_forsoeg_igen(const QString &, const QString &) override
    {
        ++forsoeg_igen;
        return true;
    }
    int forsoeg_igen = 0;
};

// One workstation's steady work: new journals (the user's template made in the first one),
// lock and unlock, and deleting every other journal again. Exit code 0 when everything went.
int arbejdsstation(const QString &sti, int bruger, int omgange)
{
    try {
        auto db = db::Database::aabn(sti);
        Optaget med;
        for (int i = 0; i < omgange; ++i) {
            const qint64 j = ny_journal(*db, bruger, 2026, &med);
            if (j <= 0)
                return 2;
            bool skiftet = false;
            if (!tracking::med_genforsoeg(&med, [&] { skiftet = tracking::skift_laas(*db, 0, j, 0, bruger, bruger); })
                || !skiftet)
                return 3;
            if (!tracking::med_genforsoeg(&med, [&] { skiftet = tracking::skift_laas(*db, 0, j, bruger, 0, bruger); })
                || !skiftet)
                return 4;
            if (i % 2 == 1) {
                Sletteopgave o;
                o.tabel = 0;
                o.autonr = j;
                o.bruger = bruger;
                o.rettigheder = 3;
                if (!slet_post(*db, o, 2, &med))
                    return 5;
            }
        }
        // Every failure would have left a message; a busy database only asks Retry.
        if (!med.beskeder.isEmpty())
            return 6;
        std::fprintf(stderr, "arbejdsstation %d: %d gange Forsøg igen\n", bruger, med.forsoeg_igen);
        return 0;
    } catch (const KorvoFejl &f) {
        std::fprintf(stderr, "arbejdsstation %d: %s\n", bruger, f.what());
        return 7;
    }
}

TEST(Samtidighed, ToArbejdsstationerSkriverUdenFejl)
{
    test::TestDatabase t;
    t.db().udfoer(QStringLiteral("INSERT INTO Brugere (autonr, Navn, rettigheder) VALUES (2, 'Hansen', 3), "
                                 "(3, 'Jensen', 3)"));
    constexpr int Omgange = 150; // four to five writing actions each
    int start[2];
    ASSERT_EQ(pipe(start), 0);
    pid_t boern[2];
    for (int n = 0; n < 2; ++n) {
        boern[n] = fork();
        ASSERT_GE(boern[n], 0);
        if (boern[n] == 0) {
            close(start[1]);
            char c;
            (void)!read(start[0], &c, 1);
            _exit(arbejdsstation(t.sti(), 2 + n, Omgange));
        }
    }
    close(start[0]);
    (void)!write(start[1], "xx", 2);
    close(start[1]);
    for (const pid_t barn : boern) {
        int status = 0;
        waitpid(barn, &status, 0);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    }
    db::Database &db = t.db();
    // Both templates made once; half of the journals deleted again; no number twice.
    EXPECT_EQ(db.vaerdi(QStringLiteral("SELECT count(*) FROM Skabelon_journaler WHERE autonr IN (2, 3)")).toInt(), 2);
    EXPECT_EQ(db.vaerdi(QStringLiteral("SELECT count(*) FROM Journaler")).toInt(), Omgange);
    EXPECT_EQ(db.vaerdi(QStringLiteral("SELECT count(*) FROM Journaler_slettet")).toInt(), Omgange);
    EXPECT_EQ(db.vaerdi(QStringLiteral("SELECT count(DISTINCT Journalnummer) FROM Journaler")).toInt(), Omgange);
    EXPECT_EQ(db.vaerdi(QStringLiteral("SELECT count(*) FROM Journaler WHERE bruger <> 0")).toInt(), 0);
}

} // namespace
