/*
 * Tests for saving edits made in a Postvindue on the Materiale table, either by navigating with
 * naviger or directly with gem_post, which returns 1 when the record was written and 0 when it was
 * not. The fixture opens the window on the first of two materials with a message recorder whose
 * queued answers (svar3, svar) play the user's replies. A second connection from the test database
 * acts as another workstation that locks, deletes or edits the record between the edit and the
 * save. Forked processes check that a killed save leaves the database whole and that two
 * workstations never both store the same free journal number.
 */
#include "records/Gemning.h"
#include "db/Database.h"
#include "records/Nummerkontrol.h"
#include "records/Postvindue.h"
#include "support/Meddelelsesoptager.h"
#include "support/TestDatabase.h"

#include <gtest/gtest.h>

#include <csignal>
#include <sys/wait.h>
#include <unistd.h>

using namespace korvo;
using namespace korvo::records;
using Svar = platform::Meddelelser::Svar;

namespace {

class GemningTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        t.db().udfoer(QStringLiteral("INSERT INTO Journaler (Journalaar, Journalnummer) VALUES (1923, 1)"));
        t.db().udfoer(QStringLiteral("INSERT INTO Materiale (Journal, Loebenummer, Navn, Materialetype, iok) VALUES "
                                     "(1, 1, 'Kakkelovn', 3, 1), (1, 2, 'Skøde', 1, 1)"));
        omg.bruger = 1;
        omg.rettigheder = 3;
        omg.meddelelser = &med;
        // Navigation runs the real change check through this hook, which asks the three-way
        // question the tests answer through svar3.
        omg.tjek_aendringer = [](Postvindue &w) { return tjek_aendringer(w); };
        v = std::make_unique<Postvindue>(t.db(), 1, omg);
        // The window opens on the first material, autonr 1.
        v->aabn_tabel();
    }
    QString navn(int nr)
    {
        return t.db().vaerdi(QStringLiteral("SELECT Navn FROM Materiale WHERE autonr = ?1"), {nr}).toString();
    }

    test::TestDatabase t;
    test::Meddelelsesoptager med;
    Omgivelser omg;
    std::unique_ptr<Postvindue> v;
};

} // namespace

TEST_F(GemningTest, JaGemmerDeRettedeFelterOgNulstillerWebGodkendelsen)
{
    // Field 3 is Navn and field 2 the løbenummer. A new number must be confirmed with
    // bekraeft_nummer before it can be saved.
    v->tekst_aendret(3, QStringLiteral("Kakkelovn med rør"));
    v->tekst_aendret(2, QStringLiteral("7"));
    EXPECT_TRUE(v->bekraeft_nummer(2));
    // Ja to the three-way question saves before moving on.
    med.svar3 = {Svar::Ja};
    EXPECT_TRUE(v->naviger(Naeste));
    EXPECT_EQ(navn(1), QStringLiteral("Kakkelovn med rør"));
    // Only the saved record has iok reset from 1 to 0; material 2 keeps 1.
    EXPECT_EQ(t.db()
                  .vaerdi(QStringLiteral("SELECT concat(Loebenummer, '|', iok) FROM Materiale WHERE autonr = 1"))
                  .toString(),
              QStringLiteral("7|0"));
    EXPECT_EQ(t.db().vaerdi(QStringLiteral("SELECT iok FROM Materiale WHERE autonr = 2")).toInt(), 1);
    EXPECT_EQ(med.beskeder.first().titel, QStringLiteral("Bekræft ændringer"));
}

TEST_F(GemningTest, NejSmiderVaekOgAnnullerBliver)
{
    v->tekst_aendret(3, QStringLiteral("Ændret"));
    // Annuller keeps the window on record 1 with the edit still pending. Nej then drops the edit
    // and lets navigation go on.
    med.svar3 = {Svar::Annuller};
    EXPECT_FALSE(v->naviger(Naeste));
    EXPECT_EQ(v->aktuelt_autonr(), 1);
    EXPECT_TRUE(v->snavset());
    med.svar3 = {Svar::Nej};
    EXPECT_TRUE(v->naviger(Naeste));
    EXPECT_EQ(navn(1), QStringLiteral("Kakkelovn"));
    EXPECT_EQ(v->aktuelt_autonr(), 2);
}

TEST_F(GemningTest, UbekraeftetNummerBlokererGemning)
{
    // The number is typed but never confirmed, so even a Ja answer cannot save, and navigation
    // stays on record 1.
    v->tekst_aendret(2, QStringLiteral("2"));
    med.svar3 = {Svar::Ja};
    EXPECT_FALSE(v->naviger(Naeste));
    EXPECT_TRUE(
        med.beskeder.last().tekst.startsWith(QStringLiteral("Den aktuelle post i Materiale kan ikke gemmes. Feltet "
                                                            "\"Løbenummer\" er ikke udfyldt korrekt.")));
    EXPECT_EQ(v->aktuelt_autonr(), 1);
}

TEST_F(GemningTest, LaastImensAfvisesVedGemning)
{
    // The lock below sets bruger 2, which the expected message resolves to this user's name.
    t.db().udfoer(QStringLiteral("INSERT INTO Brugere (Navn, rettigheder) VALUES ('Karen Holm', 2)"));
    v->tekst_aendret(3, QStringLiteral("Ændret"));
    // Another connection locks the record after the edit began.
    t.ny_forbindelse()->udfoer(QStringLiteral("UPDATE Materiale SET bruger = 2 WHERE autonr = 1"));
    med.svar3 = {Svar::Ja};
    EXPECT_EQ(gem_post(*v), 0);
    EXPECT_EQ(navn(1), QStringLiteral("Kakkelovn"));
    EXPECT_EQ(med.beskeder.last().tekst,
              QStringLiteral("Posten er låst af Karen Holm, så ændringerne kan ikke gemmes."));

    // The journal's lock covers its material.
    t.db().udfoer(QStringLiteral("UPDATE Materiale SET bruger = 0"));
    t.db().udfoer(QStringLiteral("UPDATE Journaler SET bruger = 2"));
    med.svar3 = {Svar::Ja};
    // The journal's lock alone refuses the save, with a message of its own.
    EXPECT_EQ(gem_post(*v), 0);
    EXPECT_TRUE(med.beskeder.last().tekst.startsWith(QStringLiteral("Journalen er låst af Karen Holm")));
}

TEST_F(GemningTest, SlettetAfAndenImensRedderTekstenTilNotesblokken)
{
    QString blok;
    // Collects whatever the window sends to the notepad.
    v->omgivelser().til_notesblok = [&](const QString &tekst) { blok += tekst; };
    v->tekst_aendret(3, QStringLiteral("Ændret navn"));
    t.ny_forbindelse()->udfoer(QStringLiteral("DELETE FROM Materiale WHERE autonr = 1"));
    med.svar3 = {Svar::Ja};
    // The save fails, the edited text is kept in the notepad under a heading, and the window moves
    // to the next record with nothing pending.
    EXPECT_EQ(gem_post(*v), 0);
    EXPECT_TRUE(med.beskeder.last().tekst.startsWith(
        QStringLiteral("Den aktuelle post i tabellen Materiale er blevet slettet af en anden bruger")));
    EXPECT_TRUE(blok.contains(QStringLiteral("Seneste ændringer i slettet post fra tabellen Materiale")));
    EXPECT_TRUE(blok.contains(QStringLiteral("Navn\nÆndret navn")));
    EXPECT_EQ(v->aktuelt_autonr(), 2);
    EXPECT_FALSE(v->snavset());
}

TEST_F(GemningTest, LogRaekkePrRettetFelt)
{
    t.db().udfoer(QStringLiteral("UPDATE Materiale SET Beskrivelse = 'Sort' WHERE autonr = 1"));
    // Redisplays the record, so the stored Beskrivelse 'Sort' is the window's starting value.
    v->genvis();
    v->tekst_aendret(3, QStringLiteral("Kakkelovn, sort")); // changed
    v->tekst_aendret(4, QString()); // removed
    v->tekst_aendret(5, QStringLiteral("Fra Vesterby")); // filled
    med.svar3 = {Svar::Ja};
    // There are three edits and one log row each. foertekst holds the old text, which is empty for
    // the field that was blank, af holds the saving user, and the tekst code differs for the
    // changed, removed and filled field.
    ASSERT_EQ(gem_post(*v), 1);
    db::Saetning s(
        t.db(),
        QStringLiteral("SELECT felt, tekst, foertekst, af FROM log WHERE tabel = 1 AND post = 1 ORDER BY felt"));
    QStringList raekker;
    while (s.trin())
        raekker << QStringLiteral("%1|%2|%3|%4")
                       .arg(s.heltal(0))
                       .arg(s.heltal(1))
                       .arg(s.vaerdi(2).toString())
                       .arg(s.heltal(3));
    EXPECT_EQ(
        raekker,
        (QStringList {QStringLiteral("3|8|Kakkelovn|1"), QStringLiteral("4|9|Sort|1"), QStringLiteral("5|10||1")}));
}

TEST_F(GemningTest, IngenBekraeftelserGemmerUdenAtSpoerge)
{
    // At confirmation level 2 the save asks nothing, so no message is recorded.
    v->omgivelser().bekraeftelser = 2;
    v->tekst_aendret(3, QStringLiteral("Uden spørgsmål"));
    EXPECT_EQ(gem_post(*v), 1);
    EXPECT_TRUE(med.beskeder.isEmpty());
    EXPECT_EQ(navn(1), QStringLiteral("Uden spørgsmål"));
}

TEST_F(GemningTest, SammenstoedViserDenAndensFeltOgBeggesRettelserGemmes)
{
    v->omgivelser().bekraeftelser = 2;
    QList<Sammenstoedsfelt> vist;
    // The hook gets the title and the fields the other user changed since the record was read.
    // Returning true accepts the choices left in valgt.
    v->omgivelser().sammenstoed = [&](const QString &titel, QList<Sammenstoedsfelt> &felter) {
        EXPECT_EQ(titel, QStringLiteral("Sammenstød i Materiale"));
        vist = felter;
        return true;
    };
    v->tekst_aendret(3, QStringLiteral("Mit navn"));
    t.ny_forbindelse()->udfoer(
        QStringLiteral("UPDATE Materiale SET Beskrivelse = 'Den andens tekst' WHERE autonr = 1"));
    EXPECT_EQ(gem_post(*v), 1);
    ASSERT_EQ(vist.size(), 1);
    EXPECT_EQ(vist[0].overskrift, QStringLiteral("Beskrivelse"));
    EXPECT_EQ(vist[0].nu, QStringLiteral("Den andens tekst"));
    EXPECT_EQ(vist[0].valgt, 2); // the other user's value preselected
    // Navn from this window and Beskrivelse from the other connection are both stored, since they
    // touched different fields.
    EXPECT_EQ(t.db()
                  .vaerdi(QStringLiteral("SELECT concat(Navn, '|', Beskrivelse) FROM Materiale WHERE autonr = 1"))
                  .toString(),
              QStringLiteral("Mit navn|Den andens tekst"));
}

TEST_F(GemningTest, SammenstoedOmSammeFeltKanVaelgeMinVersion)
{
    v->omgivelser().bekraeftelser = 2;
    // Both edited Navn, and valgt 1 picks this window's value over the other's.
    v->omgivelser().sammenstoed = [&](const QString &, QList<Sammenstoedsfelt> &felter) {
        for (Sammenstoedsfelt &f : felter)
            f.valgt = 1;
        return true;
    };
    v->tekst_aendret(3, QStringLiteral("Mit navn"));
    t.ny_forbindelse()->udfoer(QStringLiteral("UPDATE Materiale SET Navn = 'Dit navn' WHERE autonr = 1"));
    EXPECT_EQ(gem_post(*v), 1);
    EXPECT_EQ(navn(1), QStringLiteral("Mit navn"));
}

TEST_F(GemningTest, AnnulleretSammenstoedGaarTilbageTilVinduetUdenAtSkrive)
{
    v->omgivelser().bekraeftelser = 2;
    int spurgt = 0;
    // Returning false cancels. The save writes and logs nothing, and the window keeps its edit
    // pending for another try.
    v->omgivelser().sammenstoed = [&](const QString &, QList<Sammenstoedsfelt> &felter) {
        ++spurgt;
        for (Sammenstoedsfelt &f : felter)
            f.valgt = 1; // chosen, then cancelled: the choice must not count
        return false;
    };
    v->tekst_aendret(3, QStringLiteral("Mit navn"));
    t.ny_forbindelse()->udfoer(QStringLiteral("UPDATE Materiale SET Navn = 'Dit navn' WHERE autonr = 1"));
    EXPECT_EQ(gem_post(*v), 0);
    EXPECT_EQ(spurgt, 1);
    EXPECT_EQ(navn(1), QStringLiteral("Dit navn"));
    EXPECT_EQ(t.db().vaerdi(QStringLiteral("SELECT count(*) FROM log")).toInt(), 0);
    EXPECT_TRUE(v->snavset());
    EXPECT_EQ(v->felt(3)->tekst, QStringLiteral("Mit navn"));
}

namespace {

// Locked by another user while edited, at the confirmation levels that never ask before saving.
struct LaastImens
{
    const char *navn;
    // Confirmation level set on the window for the case.
    int bekraeftelser;
    const char *laas; // the other user's lock
    // Start of the expected message.
    const char *besked;
};

class GemningLaastImens : public GemningTest, public ::testing::WithParamInterface<LaastImens>
{
};

} // namespace

TEST_P(GemningLaastImens, TekstenGaarTilNotesblokkenOgArbejdetFortsaetter)
{
    const LaastImens &p = GetParam();
    t.db().udfoer(QStringLiteral("INSERT INTO Brugere (Navn, rettigheder) VALUES ('Karen Holm', 2)"));
    QString blok;
    v->omgivelser().bekraeftelser = p.bekraeftelser;
    v->omgivelser().til_notesblok = [&](const QString &tekst) { blok += tekst; };
    v->tekst_aendret(3, QStringLiteral("Ændret navn"));
    // The lock lands after the edit, through the other connection.
    t.ny_forbindelse()->udfoer(QString::fromUtf8(p.laas));

    EXPECT_TRUE(v->naviger(Naeste)); // not kept on the record
    EXPECT_EQ(v->aktuelt_autonr(), 2);
    EXPECT_FALSE(v->snavset());
    EXPECT_EQ(navn(1), QStringLiteral("Kakkelovn"));
    // The unsaved text goes to the notepad under a heading that calls the record locked.
    EXPECT_TRUE(blok.contains(QStringLiteral("Seneste ændringer i låst post fra tabellen Materiale")));
    EXPECT_TRUE(blok.contains(QStringLiteral("Navn\nÆndret navn")));
    ASSERT_FALSE(med.beskeder.isEmpty());
    EXPECT_TRUE(med.beskeder.last().tekst.startsWith(QString::fromUtf8(p.besked)));
    EXPECT_TRUE(med.beskeder.last().tekst.contains(QStringLiteral("tilføjet på Notesblokken")));

    // Back on the record it shows as stored, and closing is not held up either.
    EXPECT_TRUE(v->naviger(Forrige));
    EXPECT_EQ(v->felt(3)->tekst, QStringLiteral("Kakkelovn"));
    EXPECT_TRUE(tjek_aendringer(*v));
}

// Level 1 meets a record lock and level 2 a journal lock. navn becomes the case's name suffix.
INSTANTIATE_TEST_SUITE_P(Gemning, GemningLaastImens,
                         ::testing::Values(LaastImens {"PostenVedNiveau1", 1,
                                                       "UPDATE Materiale SET bruger = 2 WHERE autonr = 1",
                                                       "Posten er låst af Karen Holm"},
                                           LaastImens {"JournalenVedNiveau2", 2, "UPDATE Journaler SET bruger = 2",
                                                       "Journalen er låst af Karen Holm"}),
                         [](const auto &i) { return std::string(i.param.navn); });

namespace {

// A unique number confirmed free, then taken by another workstation before the save's
// transaction begins.
struct NummerRace
{
    const char *navn;
    // 0 opens the window on Journaler and 1 on Materiale, as the read-back at the end shows.
    int tabel;
    // Field edited on the first record: 1 and 2 on Journaler are year and number, and 2 on
    // Materiale is the løbenummer.
    int felt;
    const char *tekst;
    const char *anden; // the other workstation's write, between the check and the save
    const char *resultat; // the numbers after the refused save
};

// The suite builds its own database and window per case, since the table differs.
class GemningNummerRace : public ::testing::TestWithParam<NummerRace>
{
};

} // namespace

TEST_P(GemningNummerRace, TjekkesIgenIGemningensTransaktion)
{
    const NummerRace &p = GetParam();
    test::TestDatabase t;
    test::Meddelelsesoptager med;
    t.db().udfoer(QStringLiteral("INSERT INTO Journaler (Journalaar, Journalnummer) VALUES (1923, 1), (1923, 2)"));
    t.db().udfoer(QStringLiteral("INSERT INTO Materiale (Journal, Loebenummer, Navn, Materialetype) VALUES "
                                 "(1, 1, 'Kakkelovn', 3), (1, 2, 'Skøde', 1)"));
    auto anden = t.ny_forbindelse();
    Omgivelser omg;
    omg.bruger = 1;
    omg.rettigheder = 3;
    omg.bekraeftelser = 2;
    omg.meddelelser = &med;
    // The real number check, which bekraeft_nummer uses below.
    omg.nummer_optaget = [](Postvindue &w, const Feltvisning &f) { return nummer_optaget(w, f); };
    Postvindue v(t.db(), p.tabel, omg);
    v.aabn_tabel();
    v.tekst_aendret(p.felt, QString::fromUtf8(p.tekst));
    ASSERT_TRUE(v.bekraeft_nummer(p.felt));
    // The save checks again, finds the number free, and then the other one writes.
    v.omgivelser().nummer_optaget = [&](Postvindue &w, const Feltvisning &f) {
        const bool optaget = nummer_optaget(w, f);
        anden->udfoer(QString::fromUtf8(p.anden));
        return optaget;
    };
    // The save is refused, the field turns invalid, the other workstation's value stands and
    // nothing is logged.
    ASSERT_EQ(gem_post(v), 0);
    EXPECT_TRUE(med.beskeder.last().tekst.startsWith(QStringLiteral("Den aktuelle post i ")));
    EXPECT_TRUE(
        med.beskeder.last().tekst.contains(QStringLiteral("kan ikke gemmes, før alle felter med rød baggrund")));
    EXPECT_EQ(v.felt(p.felt)->validitet, Validitet::Ugyldig);
    // Reads back every row of the table in autonr order. After the Journalnummer case that gives
    // '1923/1 1923/7': journal 1 kept 1, and journal 2 holds the 7 that journal 1 tried to take.
    const QString tabel = p.tabel == 0 ? QStringLiteral("Journaler") : QStringLiteral("Materiale");
    const QString kolonne
        = p.tabel == 0 ? QStringLiteral("concat(Journalaar, '/', Journalnummer)") : QStringLiteral("Loebenummer");
    EXPECT_EQ(t.db()
                  .vaerdi(QStringLiteral("SELECT group_concat(x, ' ') FROM (SELECT %1 AS x FROM %2 ORDER BY autonr)")
                              .arg(kolonne, tabel))
                  .toString(),
              QString::fromUtf8(p.resultat));
    EXPECT_EQ(t.db().vaerdi(QStringLiteral("SELECT count(*) FROM log")).toInt(), 0);
}

// Each case lets the other connection take exactly the value being saved: number 7 in 1923, the
// pair 1924/1, or løbenummer 7.
INSTANTIATE_TEST_SUITE_P(
    Gemning, GemningNummerRace,
    ::testing::Values(
        NummerRace {"Journalnummer", 0, 2, "7", "UPDATE Journaler SET Journalnummer = 7 WHERE autonr = 2",
                    "1923/1 1923/7"},
        NummerRace {"Journalaar", 0, 1, "1924",
                    "UPDATE Journaler SET Journalaar = 1924, Journalnummer = 1 WHERE autonr = 2", "1923/1 1924/1"},
        NummerRace {"Loebenummer", 1, 2, "7", "UPDATE Materiale SET Loebenummer = 7 WHERE autonr = 2", "1 7"}),
    [](const auto &i) { return std::string(i.param.navn); });

TEST_F(GemningTest, OptagetDatabaseSpoergerOmNytForsoeg)
{
    v->omgivelser().bekraeftelser = 2;
    auto anden = t.ny_forbindelse();
    // The other connection holds the write lock, so the save cannot go ahead.
    anden->udfoer(QStringLiteral("BEGIN IMMEDIATE"));
    v->tekst_aendret(3, QStringLiteral("Ændret"));
    // Answering false to the retry question gives up, and the edit stays pending.
    med.svar = {false};
    EXPECT_EQ(gem_post(*v), 0);
    EXPECT_EQ(med.beskeder.last().titel, QStringLiteral("Post låst"));
    EXPECT_TRUE(
        med.beskeder.last().tekst.startsWith(QStringLiteral("Posten er låst af en anden bruger, så dine ændringer")));
    anden->udfoer(QStringLiteral("ROLLBACK"));
    EXPECT_TRUE(v->snavset());
    // Once the lock is released, the same pending edit saves.
    EXPECT_EQ(gem_post(*v), 1);
}

TEST(GemningNedbrud, DraebtMidtIGemningerEfterladerHelDatabase)
{
    test::TestDatabase t;
    t.db().udfoer(QStringLiteral("INSERT INTO Journaler (Journalaar, Journalnummer) VALUES (1923, 1)"));
    t.db().udfoer(
        QStringLiteral("INSERT INTO Materiale (Journal, Loebenummer, Navn, Materialetype) VALUES (1, 1, 'Navn 0', 1)"));
    // The child writes one byte per finished save, and the parent counts them.
    int ror[2];
    ASSERT_EQ(pipe(ror), 0);
    const pid_t barn = fork();
    ASSERT_GE(barn, 0);
    // The child never returns. It ends through _exit on a failed save or through the parent's
    // SIGKILL.
    if (barn == 0) {
        // Another program saving as fast as it can, on its own connection.
        auto db = db::Database::aabn(t.sti());
        Omgivelser o;
        o.bruger = 1;
        o.rettigheder = 3;
        o.bekraeftelser = 2;
        Postvindue v(*db, 1, o);
        v.aabn_tabel();
        for (int i = 1;; ++i) {
            v.tekst_aendret(3, QStringLiteral("Navn %1").arg(i));
            if (gem_post(v) != 1)
                _exit(3);
            (void)!write(ror[1], "x", 1);
        }
    }
    // Closing the parent's write end lets read see end of file if the child exits early, so the
    // loop ends instead of blocking.
    close(ror[1]);
    char c;
    int laest = 0;
    while (laest < 25 && read(ror[0], &c, 1) == 1)
        ++laest;
    // Killed without warning, possibly in the middle of a save.
    kill(barn, SIGKILL);
    int status = 0;
    waitpid(barn, &status, 0);
    // Fewer than 25 bytes means the child quit by itself, for example through _exit(3) after a
    // failed save.
    ASSERT_EQ(laest, 25) << "the saving program stopped by itself: " << status;

    auto db = db::Database::aabn(t.sti());
    EXPECT_EQ(db->vaerdi(QStringLiteral("PRAGMA integrity_check")).toString(), QStringLiteral("ok"));
    const QString navn = db->vaerdi(QStringLiteral("SELECT Navn FROM Materiale WHERE autonr = 1")).toString();
    // Skips the five characters of 'Navn ', so 'Navn 31' gives 31.
    const int k = navn.mid(5).toInt();
    // At least the 25 reported saves are committed.
    EXPECT_GE(k, 25);
    // Each save is whole: its log row exists exactly when its value does.
    EXPECT_EQ(db->vaerdi(QStringLiteral("SELECT count(*) FROM log WHERE post = 1 AND felt = 3")).toInt(), k);
}

TEST(GemningToProcesser, SammeLedigeJournalnummerGemmesKunEnGang)
{
    // Two workstations give their own journal the same free number at the same moment, round
    // after round: each number ends up on one journal only.
    test::TestDatabase t;
    t.db().udfoer(QStringLiteral("INSERT INTO Journaler (Journalaar, Journalnummer) VALUES (1923, 1), (1923, 2)"));
    // Rounds each process plays. The child also stops early if the start pipe closes.
    constexpr int Runder = 40;
    // start carries the parent's go to the child, and svar carries the child's result back.
    int start[2], svar[2];
    ASSERT_EQ(pipe(start), 0);
    ASSERT_EQ(pipe(svar), 0);
    // One round: wait for the go, type the number, confirm it with Enter and save; '1' when saved.
    const auto runde = [](Postvindue &v, int nr) {
        // Round i types 100 + i on both sides, so in round 0 both try 1923/100.
        v.tekst_aendret(2, QString::number(100 + nr));
        const bool gemt = v.bekraeft_nummer(2) && gem_post(v) > 0;
        // A refused save leaves the edit pending, so genvis redisplays the stored record before
        // the next round.
        if (!gemt)
            v.genvis();
        return gemt;
    };
    const auto vindue = [](db::Database &db, qint64 journal) {
        Omgivelser o;
        o.bruger = 1;
        o.rettigheder = 3;
        o.bekraeftelser = 2;
        o.nummer_optaget = [](Postvindue &w, const Feltvisning &f) { return nummer_optaget(w, f); };
        auto v = std::make_unique<Postvindue>(db, 0, o);
        // Each window shows only its own journal, through the filter bound to that journal's
        // autonr.
        v->saet_relationsfilter({QStringLiteral("Journaler.autonr = ?"), {journal}});
        v->aabn_tabel();
        return v;
    };
    const pid_t barn = fork();
    ASSERT_GE(barn, 0);
    if (barn == 0) {
        auto db = db::Database::aabn(t.sti());
        auto v = vindue(*db, 2);
        char c;
        // One round per go byte, answered with '1' or '0'.
        for (int i = 0; i < Runder && read(start[0], &c, 1) == 1; ++i) {
            const char gemt = runde(*v, i) ? '1' : '0';
            (void)!write(svar[1], &gemt, 1);
        }
        _exit(0);
    }
    auto db = db::Database::aabn(t.sti());
    auto v = vindue(*db, 1);
    int begge = 0;
    // The parent sends the go and plays its own round at once, so both saves contend for the same
    // number.
    for (int i = 0; i < Runder; ++i) {
        (void)!write(start[1], "x", 1);
        const bool mig = runde(*v, i);
        char c = '0';
        ASSERT_EQ(read(svar[0], &c, 1), 1);
        // Counts rounds in which both sides reported a save.
        begge += mig && c == '1';
    }
    int status = 0;
    waitpid(barn, &status, 0);
    // No round saved twice, and no year and number pair occurs on two journals.
    EXPECT_EQ(begge, 0);
    EXPECT_EQ(db->vaerdi(QStringLiteral("SELECT count(*) FROM (SELECT 1 FROM Journaler GROUP BY Journalaar, "
                                        "Journalnummer HAVING count(*) > 1)"))
                  .toInt(),
              0);
}
