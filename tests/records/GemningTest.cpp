#include "db/Database.h"
#include "records/Gemning.h"
#include "records/Postvindue.h"
#include "support/Meddelelsesoptager.h"
#include "support/TestDatabase.h"

#include <gtest/gtest.h>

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
    med.svar3 = {Svar::Ja};
    EXPECT_TRUE(v->naviger(Naeste));
    EXPECT_EQ(navn(1), QStringLiteral("Kakkelovn med rør"));
    EXPECT_EQ(t.db().vaerdi(QStringLiteral("SELECT concat(Loebenummer, '|', iok) FROM Materiale WHERE autonr = 1")).toString(),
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

TEST_F(GemningTest, UgyldigtFeltBlokererGemning)
{
    v->tekst_aendret(2, QStringLiteral("to"));
    med.svar3 = {Svar::Ja};
    EXPECT_FALSE(v->naviger(Naeste));
    EXPECT_TRUE(med.beskeder.last().tekst.startsWith(QStringLiteral("Den aktuelle post i Materiale kan ikke gemmes. Feltet "
                                                                    "\"Løbenummer\" er ikke udfyldt korrekt.")));
    EXPECT_EQ(v->aktuelt_autonr(), 1);
}

TEST_F(GemningTest, LaastAfAndenImensAfvisesVedGemning)
{
    v->tekst_aendret(3, QStringLiteral("Ændret"));
    t.ny_forbindelse()->udfoer(QStringLiteral("UPDATE Materiale SET bruger = 5 WHERE autonr = 1"));
    EXPECT_EQ(gem_post(*v), 0);
    EXPECT_EQ(navn(1), QStringLiteral("Kakkelovn"));
    EXPECT_TRUE(med.beskeder.last().tekst.contains(QStringLiteral("låst af en anden bruger")));
}

TEST_F(GemningTest, SlettetAfAndenImensGiverBeskedUdenTab)
{
    v->tekst_aendret(3, QStringLiteral("Ændret"));
    t.ny_forbindelse()->udfoer(QStringLiteral("DELETE FROM Materiale WHERE autonr = 1"));
    EXPECT_EQ(gem_post(*v), 0);
    EXPECT_TRUE(med.beskeder.last().tekst.startsWith(QStringLiteral("Posten er blevet slettet af en anden bruger")));
    EXPECT_EQ(v->aktuelt_autonr(), 2);
    EXPECT_FALSE(v->snavset());
}
