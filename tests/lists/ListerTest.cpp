/*
 * Tests creating, renaming, deleting and locking point lists and their entries. Each list has a
 * point ending in a colon and a table named by tabelnavn_for from its number. Entries carry dotted
 * codes of at most five characters per level, and every change passes a rights value that can get
 * it refused. Refusals come back as Danish text in afvisning, while the table itself rejects an
 * over-long code by throwing KorvoFejl. The last test forks two processes to check that list
 * numbers stay distinct when lists are created at once.
 */
#include "db/Database.h"
#include "lists/Dispositionslister.h"
#include "lists/Listeposter.h"
#include "platform/KorvoFejl.h"
#include "support/TestDatabase.h"

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

using namespace korvo;
using namespace korvo::lists;

namespace {

// One normalisation case, where an empty expected point means the input is refused.
struct Punktraekke
{
    const char *navn;
    const char *indtastet;
    const char *punkt; // empty: refused
};

class NormaliserPunkt : public ::testing::TestWithParam<Punktraekke>
{
};

TEST_P(NormaliserPunkt, GemmesMedEtKolonEllerAfvises)
{
    const Punkt p = normaliser_punkt(QString::fromUtf8(GetParam().indtastet));
    EXPECT_EQ(p.punkt, QString::fromUtf8(GetParam().punkt));
    // Exactly one of the point and the refusal text is filled.
    EXPECT_EQ(p.afvisning.isEmpty(), p.punkt.isEmpty() == false);
}

// A missing colon is added and blanks are trimmed, even before the colon. Empty input, a lone
// colon, two colons or text after the colon are refused.
INSTANTIATE_TEST_SUITE_P(Punkter, NormaliserPunkt,
                         ::testing::Values(Punktraekke {"uden_kolon", "Placering", "Placering:"},
                                           Punktraekke {"med_kolon_og_blanke", "  Hylde nr. :  ", "Hylde nr.:"},
                                           Punktraekke {"dansk_bogstav", "Årstal på æske:", "Årstal på æske:"},
                                           Punktraekke {"tom", "", ""}, Punktraekke {"kun_blanke", "   ", ""},
                                           Punktraekke {"kun_kolon", " : ", ""}, Punktraekke {"to_koloner", "::", ""},
                                           Punktraekke {"kolon_inde", "Sted: Odense", ""}),
                         [](const auto &i) { return std::string(i.param.navn); });

class ListerTest : public ::testing::Test
{
protected:
    // Failures are recorded with EXPECT so the test goes on, and the result is returned even when
    // it was refused.
    Liste opret(const QString &punkt, const QStringList &felter = {}, qint64 knyt = 0)
    {
        const Listesvar s = opret_liste(t.db(), {punkt, felter, knyt}, 3);
        EXPECT_TRUE(s.afvisning.isEmpty()) << s.afvisning.toStdString();
        return s.liste;
    }
    Listepost post(const Liste &l, const QStringList &foraelder, const QString &nummer, const QString &tekst,
                   int rettigheder = 3)
    {
        // An empty number asks for automatic numbering.
        const Postsvar s = opret_listepost(t.db(), {l, rettigheder}, {foraelder, nummer, nummer.isEmpty(), tekst});
        EXPECT_TRUE(s.afvisning.isEmpty()) << s.afvisning.toStdString();
        return s.post;
    }
    test::TestDatabase t;
};

} // namespace

TEST_F(ListerTest, SlettetPunktGivesTilNyListeOgDobbeltAfvises)
{
    const Liste a = opret(QStringLiteral("Placering"), {QStringLiteral("Reol"), QStringLiteral("Hylde")});
    EXPECT_EQ(a.punkt, QStringLiteral("Placering:"));
    EXPECT_TRUE(t.db().tabel_findes(tabelnavn_for(a.nr)));
    // Points are compared regardless of case and of a missing colon.
    EXPECT_EQ(opret_liste(t.db(), {QStringLiteral("placering:"), {}, 0}, 3).afvisning,
              QStringLiteral("Der findes allerede en liste med dette dispositionspunkt."));

    // Deleting returns an empty text on success.
    EXPECT_TRUE(slet_liste(t.db(), a.punkt, 3).isEmpty());
    EXPECT_FALSE(find_liste(t.db(), a.punkt));
    const Liste b = opret(QStringLiteral("Placering:"), {QStringLiteral("Rum")});
    // The deleted point is given to a new active list with status 1, under a table number of its
    // own.
    EXPECT_EQ(b.status, 1);
    EXPECT_NE(b.nr, a.nr); // a table of its own, the old one kept
    EXPECT_EQ(b.felter[0], QStringLiteral("Rum"));
    // An unused column name is stored as an empty string.
    EXPECT_EQ(b.felter[1], QString());
    // The deleted list's row in lister is taken over rather than a second row added.
    EXPECT_EQ(test::antal(t.db(), QStringLiteral("SELECT count(*) FROM lister")), 1);
    EXPECT_TRUE(t.db().tabel_findes(tabelnavn_for(a.nr)));

    // Knyt: a second point shares the table.
    const Liste c = opret(QStringLiteral("Magasin"), {}, b.nr);
    // Linking to b.nr makes the new point share b's table.
    EXPECT_EQ(c.nr, b.nr);
    // Renaming onto a deleted point takes it over; onto an active one is refused.
    opret(QStringLiteral("Gammel"));
    EXPECT_TRUE(slet_liste(t.db(), QStringLiteral("Gammel:"), 3).isEmpty());
    // Renaming Magasin: onto the deleted Gammel: succeeds.
    EXPECT_TRUE(ret_liste(t.db(), c.punkt, {QStringLiteral("Gammel"), {}, 0}, 3).afvisning.isEmpty());
    EXPECT_TRUE(find_liste(t.db(), QStringLiteral("Gammel:")));
    EXPECT_EQ(ret_liste(t.db(), QStringLiteral("Gammel:"), {QStringLiteral("Placering"), {}, 0}, 3).afvisning,
              QStringLiteral("Der findes allerede en liste med dette dispositionspunkt."));
    // Rights 0 cannot create a list.
    EXPECT_EQ(opret_liste(t.db(), {QStringLiteral("Ny"), {}, 0}, 0).afvisning,
              QStringLiteral("Du har ikke rettigheder til at foretage ændringer."));
}

TEST_F(ListerTest, KoderOverFemTegnAfvisesAfVinduetOgTabellen)
{
    const Liste l = opret(QStringLiteral("Emne"));
    // The five-character limit is checked before any insert and has its own message.
    EXPECT_EQ(opret_listepost(t.db(), {l, 3}, {{}, QStringLiteral("123456"), false, QStringLiteral("x")}).afvisning,
              QStringLiteral("Nummeret må højst have fem tegn."));
    // A period in a number is refused with a message that names it.
    EXPECT_NE(opret_listepost(t.db(), {l, 3}, {{}, QStringLiteral("1.2"), false, QStringLiteral("x")})
                  .afvisning.indexOf(QStringLiteral("punktum")),
              -1);
    // Inserted straight into the table, a six-character code is rejected by the table itself,
    // while five characters pass.
    EXPECT_THROW(
        t.db().udfoer(QStringLiteral("INSERT INTO %1 (Tekst, kode0) VALUES ('x', '123456')").arg(tabelnavn_for(l.nr))),
        KorvoFejl);
    EXPECT_NO_THROW(
        t.db().udfoer(QStringLiteral("INSERT INTO %1 (Tekst, kode0) VALUES ('x', '12345')").arg(tabelnavn_for(l.nr))));
}

TEST_F(ListerTest, NytNummerFoelgerMedNedTilUnderpunkterne)
{
    const Liste l = opret(QStringLiteral("Emne"));
    const Listepost a = post(l, {}, {}, QStringLiteral("Bygninger"));
    const Listepost b = post(l, a.koder, {}, QStringLiteral("Kirker"));
    post(l, b.koder, QStringLiteral("7"), QStringLiteral("Landsbykirker"));
    const Listepost anden = post(l, {}, {}, QStringLiteral("Personer"));
    // The second top-level entry is numbered 0002 automatically.
    EXPECT_EQ(anden.fuld_kode(), QStringLiteral("0002"));

    // Renumbering Bygninger to 0002 is refused while Personer holds that number.
    EXPECT_EQ(
        ret_listepost(t.db(), {l, 3}, a.autonr, {{}, QStringLiteral("0002"), false, QStringLiteral("B")}).afvisning,
        QStringLiteral("Nummeret er allerede i brug - prøv et andet."));
    const Postsvar s
        = ret_listepost(t.db(), {l, 3}, a.autonr, {{}, QStringLiteral("B"), false, QStringLiteral("Huse")});
    ASSERT_TRUE(s.afvisning.isEmpty());
    const Listeindhold ind = laes_listeposter(t.db(), l.nr);
    ASSERT_EQ(ind.poster().size(), 4u);
    // The entry numbered 7 moved with its ancestors: 0001.0001.7 became B.0001.7.
    const int dyb = ind.find(QStringLiteral("B.0001.7"));
    ASSERT_GE(dyb, 0);
    EXPECT_FALSE(ind.poster()[size_t(dyb)].foraeldreloes);
    // One text per level from the root down, with an empty string for the unused fourth level.
    EXPECT_EQ(
        ind.niveautekster(dyb),
        (QStringList {QStringLiteral("Huse"), QStringLiteral("Kirker"), QStringLiteral("Landsbykirker"), QString()}));
    // Nothing is left under the old code.
    EXPECT_EQ(ind.find(QStringLiteral("0001.0001")), -1);

    // Rights 1 create but neither edit nor delete; rights 0 only browse.
    EXPECT_TRUE(opret_listepost(t.db(), {l, 1}, {{}, {}, true, QStringLiteral("Ting")}).afvisning.isEmpty());
    EXPECT_FALSE(opret_listepost(t.db(), {l, 0}, {{}, {}, true, QStringLiteral("Ting")}).afvisning.isEmpty());
    EXPECT_FALSE(ret_listepost(t.db(), {l, 1}, a.autonr, {{}, QStringLiteral("C"), false, QStringLiteral("x")})
                     .afvisning.isEmpty());
    // Rights 1 cannot delete either.
    EXPECT_FALSE(slet_listepost(t.db(), {l, 1}, {QStringLiteral("B")}).isEmpty());
}

TEST_F(ListerTest, LaastListeKanIkkeAendres)
{
    const Liste l = opret(QStringLiteral("Emne"));
    // Status 2 locks the list.
    t.db().udfoer(QStringLiteral("UPDATE lister SET Status = 2"));
    EXPECT_EQ(opret_listepost(t.db(), {l, 3}, {{}, {}, true, QStringLiteral("x")}).afvisning,
              QStringLiteral("Listen er låst, så dens punkter kan ikke ændres."));
    // Even with rights 3, a locked list cannot be deleted.
    EXPECT_FALSE(slet_liste(t.db(), l.punkt, 3).isEmpty());
    EXPECT_TRUE(find_liste(t.db(), l.punkt));
}

TEST_F(ListerTest, IndlaesningTaalerForaeldreloesePoster)
{
    const Liste l = opret(QStringLiteral("Emne"));
    // As an old renumbering left it: 0001 was renamed without its sub-entries.
    t.db().udfoer(QStringLiteral("INSERT INTO %1 (Tekst, kode0, kode1, kode2) VALUES ('Rod', '0009', NULL, NULL), "
                                 "('Barn', '0001', '0001', NULL), ('Barnebarn', '0001', '0001', '0001'), "
                                 "('Dyb', '0009', '0003', '0001')")
                      .arg(tabelnavn_for(l.nr)));
    // The rows are written straight into the table, skipping every check in opret_listepost.
    const Listeindhold ind = laes_listeposter(t.db(), l.nr);
    ASSERT_EQ(ind.poster().size(), 4u);
    const int barn = ind.find(QStringLiteral("0001.0001"));
    const int barnebarn = ind.find(QStringLiteral("0001.0001.0001"));
    const int dyb = ind.find(QStringLiteral("0009.0003.0001"));
    // 0001 does not exist, so Barn gets no parent and is marked orphaned.
    EXPECT_EQ(ind.poster()[size_t(barn)].foraelder, -1);
    EXPECT_TRUE(ind.poster()[size_t(barn)].foraeldreloes);
    // Barnebarn's direct parent exists, so it is linked to it and not marked orphaned.
    EXPECT_EQ(ind.poster()[size_t(barnebarn)].foraelder, barn);
    EXPECT_FALSE(ind.poster()[size_t(barnebarn)].foraeldreloes);
    // 0009.0003 is missing, so Dyb is linked to its nearest existing ancestor 0009 and is still
    // marked orphaned.
    EXPECT_EQ(ind.poster()[size_t(dyb)].foraelder, ind.find(QStringLiteral("0009")));
    EXPECT_TRUE(ind.poster()[size_t(dyb)].foraeldreloes);
}

TEST_F(ListerTest, SletningTagerUnderpunkterneMedOgNumreGenbrugesForfra)
{
    const Liste l = opret(QStringLiteral("Emne"));
    const Listepost a = post(l, {}, {}, QStringLiteral("A"));
    const Listepost b = post(l, a.koder, {}, QStringLiteral("B"));
    post(l, a.koder, QStringLiteral("0003"), QStringLiteral("C"));
    post(l, b.koder, {}, QStringLiteral("D"));
    post(l, {}, {}, QStringLiteral("Andet"));
    // Under A, 0001 and 0003 are taken, so the lowest free number, 0002, is given out.
    EXPECT_EQ(automatisk_nummer(t.db(), l.nr, a.koder), QStringLiteral("0002"));
    // All descendants count: B, C and D.
    EXPECT_EQ(antal_underpunkter(t.db(), l.nr, a.koder), 3);
    int slettet = 0;
    // Rights 2 are enough to delete, and slettet receives the number of entries removed.
    EXPECT_TRUE(slet_listepost(t.db(), {l, 2}, a.koder, &slettet).isEmpty());
    // A and its three descendants.
    EXPECT_EQ(slettet, 4);
    EXPECT_EQ(laes_listeposter(t.db(), l.nr).poster().size(), 1u);
}

// Two workstations create lists at once: each list gets a table of its own.
TEST(ListerSamtidighed, ToArbejdsstationerFaarAldrigSammeListenummer)
{
    test::TestDatabase t;
    // Each child creates this many lists, each with its own point.
    constexpr int Omgange = 15;
    pid_t boern[2];
    for (int n = 0; n < 2; ++n) {
        // Each child opens its own connection to the same database file, as a second workstation
        // would.
        boern[n] = fork();
        ASSERT_GE(boern[n], 0);
        if (boern[n] == 0) {
            // The child exits with 0 on success, 2 on a refused creation and 1 on any exception,
            // and the loop stops at the first refusal.
            int kode = 0;
            try {
                auto db = db::Database::aabn(t.sti());
                for (int i = 0; i < Omgange && kode == 0; ++i) {
                    const Listesvar s = opret_liste(*db, {QStringLiteral("P%1-%2").arg(n).arg(i), {}, 0}, 3);
                    if (!s.afvisning.isEmpty())
                        kode = 2;
                }
            } catch (...) {
                kode = 1;
            }
            // _exit ends the child without running atexit handlers or flushing stdio buffers
            // copied from the test process.
            _exit(kode);
        }
    }
    for (pid_t barn : boern) {
        int status = 0;
        // The parent waits for both children before counting, so every row is in place.
        waitpid(barn, &status, 0);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }
    // All 30 lists must have distinct numbers.
    EXPECT_EQ(test::antal(t.db(), QStringLiteral("SELECT count(DISTINCT autonr) FROM lister")), 2 * Omgange);
}
