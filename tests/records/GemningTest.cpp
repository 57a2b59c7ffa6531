#include "records/Gemning.h"
#include "db/Database.h"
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
        omg.tjek_aendringer = [](Postvindue &w) { return tjek_aendringer(w); };
        v = std::make_unique<Postvindue>(t.db(), 1, omg);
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
    v->tekst_aendret(3, QStringLiteral("Kakkelovn med rør"));
    v->tekst_aendret(2, QStringLiteral("7"));
    EXPECT_TRUE(v->bekraeft_nummer(2));
    med.svar3 = {Svar::Ja};
    EXPECT_TRUE(v->naviger(Naeste));
    EXPECT_EQ(navn(1), QStringLiteral("Kakkelovn med rør"));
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
    t.db().udfoer(QStringLiteral("INSERT INTO Brugere (Navn, rettigheder) VALUES ('Karen Holm', 2)"));
    v->tekst_aendret(3, QStringLiteral("Ændret"));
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
    EXPECT_EQ(gem_post(*v), 0);
    EXPECT_TRUE(med.beskeder.last().tekst.startsWith(QStringLiteral("Journalen er låst af Karen Holm")));
}

TEST_F(GemningTest, SlettetAfAndenImensRedderTekstenTilNotesblokken)
{
    QString blok;
    v->omgivelser().til_notesblok = [&](const QString &tekst) { blok += tekst; };
    v->tekst_aendret(3, QStringLiteral("Ændret navn"));
    t.ny_forbindelse()->udfoer(QStringLiteral("DELETE FROM Materiale WHERE autonr = 1"));
    med.svar3 = {Svar::Ja};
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
    v->genvis();
    v->tekst_aendret(3, QStringLiteral("Kakkelovn, sort")); // changed
    v->tekst_aendret(4, QString()); // removed
    v->tekst_aendret(5, QStringLiteral("Fra Vesterby")); // filled
    med.svar3 = {Svar::Ja};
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
    v->omgivelser().sammenstoed = [&](const QString &titel, QList<Sammenstoedsfelt> &felter) {
        EXPECT_EQ(titel, QStringLiteral("Sammenstød i Materiale"));
        vist = felter;
    };
    v->tekst_aendret(3, QStringLiteral("Mit navn"));
    t.ny_forbindelse()->udfoer(
        QStringLiteral("UPDATE Materiale SET Beskrivelse = 'Den andens tekst' WHERE autonr = 1"));
    EXPECT_EQ(gem_post(*v), 1);
    ASSERT_EQ(vist.size(), 1);
    EXPECT_EQ(vist[0].overskrift, QStringLiteral("Beskrivelse"));
    EXPECT_EQ(vist[0].nu, QStringLiteral("Den andens tekst"));
    EXPECT_EQ(vist[0].valgt, 2); // the other user's value preselected
    EXPECT_EQ(t.db()
                  .vaerdi(QStringLiteral("SELECT concat(Navn, '|', Beskrivelse) FROM Materiale WHERE autonr = 1"))
                  .toString(),
              QStringLiteral("Mit navn|Den andens tekst"));
}

TEST_F(GemningTest, SammenstoedOmSammeFeltKanVaelgeMinVersion)
{
    v->omgivelser().bekraeftelser = 2;
    v->omgivelser().sammenstoed = [&](const QString &, QList<Sammenstoedsfelt> &felter) {
        for (Sammenstoedsfelt &f : felter)
            f.valgt = 1;
    };
    v->tekst_aendret(3, QStringLiteral("Mit navn"));
    t.ny_forbindelse()->udfoer(QStringLiteral("UPDATE Materiale SET Navn = 'Dit navn' WHERE autonr = 1"));
    EXPECT_EQ(gem_post(*v), 1);
    EXPECT_EQ(navn(1), QStringLiteral("Mit navn"));
}

TEST_F(GemningTest, OptagetDatabaseSpoergerOmNytForsoeg)
{
    v->omgivelser().bekraeftelser = 2;
    auto anden = t.ny_forbindelse();
    anden->udfoer(QStringLiteral("BEGIN IMMEDIATE"));
    v->tekst_aendret(3, QStringLiteral("Ændret"));
    med.svar = {false};
    EXPECT_EQ(gem_post(*v), 0);
    EXPECT_EQ(med.beskeder.last().titel, QStringLiteral("Post låst"));
    EXPECT_TRUE(
        med.beskeder.last().tekst.startsWith(QStringLiteral("Posten er låst af en anden bruger, så dine ændringer")));
    anden->udfoer(QStringLiteral("ROLLBACK"));
    EXPECT_TRUE(v->snavset());
    EXPECT_EQ(gem_post(*v), 1);
}

TEST(GemningNedbrud, DraebtMidtIGemningerEfterladerHelDatabase)
{
    test::TestDatabase t;
    t.db().udfoer(QStringLiteral("INSERT INTO Journaler (Journalaar, Journalnummer) VALUES (1923, 1)"));
    t.db().udfoer(
        QStringLiteral("INSERT INTO Materiale (Journal, Loebenummer, Navn, Materialetype) VALUES (1, 1, 'Navn 0', 1)"));
    int ror[2];
    ASSERT_EQ(pipe(ror), 0);
    const pid_t barn = fork();
    ASSERT_GE(barn, 0);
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
    close(ror[1]);
    char c;
    int laest = 0;
    while (laest < 25 && read(ror[0], &c, 1) == 1)
        ++laest;
    kill(barn, SIGKILL);
    int status = 0;
    waitpid(barn, &status, 0);
    ASSERT_EQ(laest, 25) << "the saving program stopped by itself: " << status;

    auto db = db::Database::aabn(t.sti());
    EXPECT_EQ(db->vaerdi(QStringLiteral("PRAGMA integrity_check")).toString(), QStringLiteral("ok"));
    const QString navn = db->vaerdi(QStringLiteral("SELECT Navn FROM Materiale WHERE autonr = 1")).toString();
    const int k = navn.mid(5).toInt();
    EXPECT_GE(k, 25);
    // Each save is whole: its log row exists exactly when its value does.
    EXPECT_EQ(db->vaerdi(QStringLiteral("SELECT count(*) FROM log WHERE post = 1 AND felt = 3")).toInt(), k);
}
