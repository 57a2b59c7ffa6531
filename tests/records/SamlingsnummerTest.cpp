/*
 * Tests how collection window 2 reads, checks and saves a collection number. A typed text is read
 * against the collection type's letter. A number already used under any type with the same letter
 * is refused at Enter by bekraeft_nummer and again inside gem_post. A saved change renumbers that
 * collection's own material and logs the old number. Messages are caught by the recorder so their
 * exact texts can be compared.
 */
#include "db/Database.h"
#include "records/Gemning.h"
#include "records/Nummerkontrol.h"
#include "records/Postvindue.h"
#include "support/Meddelelsesoptager.h"
#include "support/TestDatabase.h"

#include <gtest/gtest.h>

using namespace korvo;
using namespace korvo::records;

namespace {

// The refusal message for a typed text that is not a positive number, compared in full.
const QString PositiveTal = QStringLiteral(
    "Indholdet rettes nu tilbage til det oprindelige.\nDet er ikke tilladt at skrive andet end positive tal i dette "
    "felt.");

// Collections A12, A15 and P12 (types 1 = A and 3 = P of a new database, 5 = a second type with
// letter A), each with a material whose museum number starts with the collection's.
class SamlingsnummerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        auto &db = t.db();
        // A second type with the letter A, so numbers must be free across both A types.
        db.udfoer(QStringLiteral("INSERT INTO samlingstyper (typebogstav, betegnelse, overordnet) VALUES "
                                 "('A', 'Andet arkiv', 0)"));
        db.udfoer(QStringLiteral("INSERT INTO Samlinger (Samlingstype, Samlingsnummer, Navn) VALUES "
                                 "(1, 12, 'Mejeriet'), (3, 12, 'Hans Hansen'), (1, 15, 'Skolen'), (5, 16, 'Kirken')"));
        db.udfoer(QStringLiteral("INSERT INTO Journaler (Journalaar, Journalnummer) VALUES (1923, 1)"));
        db.udfoer(QStringLiteral("INSERT INTO Materiale (Journal, Loebenummer, Navn, Materialetype, sagsnr, "
                                 "sagsbogstav) VALUES (1, 1, 'Protokol', 1, 12, 'A'), (1, 2, 'Breve', 1, 12, 'P')"));
        omg.bruger = 1;
        omg.rettigheder = 3;
        omg.bekraeftelser = 2;
        omg.meddelelser = &med;
        // The real number check, so Enter looks in the database.
        omg.nummer_optaget = [](Postvindue &w, const Feltvisning &f) { return nummer_optaget(w, f); };
        v = std::make_unique<Postvindue>(t.db(), 2, omg);
        v->aabn_tabel(); // A12 first: ordered by letter and number
    }

    // Reads a single query value as text, for comparing group_concat results.
    QString tal(const char *sql) { return t.db().vaerdi(QString::fromUtf8(sql)).toString(); }

    test::TestDatabase t;
    test::Meddelelsesoptager med;
    Omgivelser omg;
    std::unique_ptr<Postvindue> v;
};

// One typed case: a name for the test, the text, and whether it is refused.
struct Tastning
{
    const char *navn;
    const char *tekst;
    bool afvist;
};

class SamlingsnummerTastet : public SamlingsnummerTest, public ::testing::WithParamInterface<Tastning>
{
};

} // namespace

TEST_F(SamlingsnummerTest, TolkningEfterTypebogstavet)
{
    using Art = Samlingsnummer::Art;
    // With or without the type's letter the same number is read; the letter alone or nothing is
    // Tom, not Afvist.
    EXPECT_EQ(tolk_samlingsnummer(QStringLiteral("A14"), QStringLiteral("A")).nummer, 14);
    EXPECT_EQ(tolk_samlingsnummer(QStringLiteral("14"), QStringLiteral("A")).nummer, 14);
    EXPECT_EQ(tolk_samlingsnummer(QStringLiteral("A"), QStringLiteral("A")).art, Art::Tom);
    EXPECT_EQ(tolk_samlingsnummer(QString(), QStringLiteral("A")).art, Art::Tom);
    // Afvist covers another letter, a sign, zero, a decimal comma, inner spaces and a number too
    // long to be taken.
    for (const char *afvist : {"P14", "A-5", "A0", "-5", "0", "A+3", "A1,5", "99999999999", "A 1 2"})
        EXPECT_EQ(tolk_samlingsnummer(QString::fromUtf8(afvist), QStringLiteral("A")).art, Art::Afvist) << afvist;
}

TEST_P(SamlingsnummerTastet, BogstavetErAltidTypens)
{
    const Tastning &p = GetParam();
    ASSERT_EQ(v->felt(2)->tekst, QStringLiteral("A12"));
    // A refused text gives the PositiveTal message at once, without Enter.
    v->tekst_aendret(2, QString::fromUtf8(p.tekst));
    if (p.afvist) {
        ASSERT_FALSE(med.beskeder.isEmpty());
        EXPECT_EQ(med.beskeder.last().tekst, PositiveTal);
        EXPECT_EQ(v->felt(2)->tekst, QStringLiteral("A12")); // the old value put back
        EXPECT_FALSE(v->snavset());
        return;
    }
    EXPECT_TRUE(med.beskeder.isEmpty());
    // An accepted number shows with the type's letter in upper case, so "14" and "a14" both end as
    // "A14".
    EXPECT_TRUE(v->bekraeft_nummer(2));
    EXPECT_EQ(v->felt(2)->tekst, QStringLiteral("A14"));
    // gem_post returns 1 for the saved record; only the first collection gets 14.
    ASSERT_EQ(gem_post(*v), 1);
    EXPECT_EQ(
        tal("SELECT group_concat(x, ' ') FROM (SELECT concat(Samlingstype, ':', Samlingsnummer) AS x FROM Samlinger "
            "ORDER BY autonr)"),
        QStringLiteral("1:14 3:12 1:15 5:16"));
    // Only this collection's material follows; P12's keeps its number.
    EXPECT_EQ(tal("SELECT group_concat(x, ' ') FROM (SELECT concat(sagsbogstav, sagsnr) AS x FROM Materiale ORDER BY "
                  "autonr)"),
              QStringLiteral("A14 P12"));
    // The log has the old number as its text and no number of a list.
    EXPECT_EQ(tal("SELECT concat(felt, '|', tekst, '|', foertekst, '|', coalesce(foerkode, 'null')) FROM log "
                  "WHERE tabel = 2"),
              QStringLiteral("2|8|12|null"));
}

INSTANTIATE_TEST_SUITE_P(Samlinger, SamlingsnummerTastet,
                         ::testing::Values(Tastning {"MedBogstav", "A14", false}, Tastning {"KunTal", "14", false},
                                           Tastning {"SmaatBogstav", "a14", false},
                                           Tastning {"AndetBogstav", "P14", true}, Tastning {"Negativt", "A-5", true},
                                           Tastning {"Nul", "A0", true}, Tastning {"Fortegn", "-5", true},
                                           Tastning {"Bogstaver", "A1x", true}),
                         [](const auto &i) { return std::string(i.param.navn); });

TEST_F(SamlingsnummerTest, OptagetNummerAfvisesVedReturOgVedGemning)
{
    // A15 is taken; so is 16 under the other type with the letter A.
    for (const char *optaget : {"A15", "16"}) {
        // "16" is read as A16, which the second A type already uses.
        v->tekst_aendret(2, QString::fromUtf8(optaget));
        EXPECT_FALSE(v->bekraeft_nummer(2)) << optaget;
        // The shared start "Nummeret A1" matches the message for both A15 and A16.
        EXPECT_TRUE(med.beskeder.last().tekst.startsWith(QStringLiteral("Nummeret A1"))) << optaget;
        EXPECT_EQ(v->felt(2)->validitet, Validitet::Ugyldig);
        // A field left invalid after Enter makes gem_post refuse with the red-field message.
        EXPECT_EQ(gem_post(*v), 0); // light red: refused as not filled in correctly
        EXPECT_TRUE(
            med.beskeder.last().tekst.startsWith(QStringLiteral("Den aktuelle post i Samlinger kan ikke gemmes")));
    }
    // Without Enter the save's own check finds it taken.
    v->genvis();
    // After genvis restores A12, the taken A15 is typed again but Enter is never pressed.
    v->tekst_aendret(2, QStringLiteral("A15"));
    EXPECT_EQ(gem_post(*v), 0);
    EXPECT_TRUE(med.beskeder.last().tekst.startsWith(
        QStringLiteral("Den aktuelle post i Samlinger kan ikke gemmes, før alle felter med rød baggrund")));
    // The letter alone is no number yet: invalid, not refused.
    v->tekst_aendret(2, QStringLiteral("A"));
    // A lone letter stays in the field and is only invalid, with no refusal message.
    EXPECT_EQ(v->felt(2)->tekst, QStringLiteral("A"));
    EXPECT_EQ(v->felt(2)->validitet, Validitet::Ugyldig);
    EXPECT_EQ(gem_post(*v), 0);
    // None of the refused attempts reached the database.
    EXPECT_EQ(tal("SELECT group_concat(x, ' ') FROM (SELECT Samlingsnummer AS x FROM Samlinger ORDER BY autonr)"),
              QStringLiteral("12 12 15 16"));
    EXPECT_EQ(tal("SELECT group_concat(x, ' ') FROM (SELECT sagsnr AS x FROM Materiale ORDER BY autonr)"),
              QStringLiteral("12 12"));
}

TEST_F(SamlingsnummerTest, NummerTagetEfterTjekketAfvisesIGemningen)
{
    // Another workstation takes A14 between this user's check and the save.
    auto anden = t.ny_forbindelse();
    // The wrapped check passes, then the other connection moves collection "Skolen" to 14 before
    // the save runs, so only the save can find it taken.
    v->omgivelser().nummer_optaget = [&](Postvindue &w, const Feltvisning &f) {
        const bool optaget = nummer_optaget(w, f);
        anden->udfoer(QStringLiteral("UPDATE Samlinger SET Samlingsnummer = 14 WHERE Navn = 'Skolen'"));
        return optaget;
    };
    v->tekst_aendret(2, QStringLiteral("14"));
    ASSERT_EQ(gem_post(*v), 0);
    EXPECT_TRUE(med.beskeder.last().tekst.startsWith(
        QStringLiteral("Den aktuelle post i Samlinger kan ikke gemmes, før alle felter med rød baggrund")));
    EXPECT_EQ(v->felt(2)->validitet, Validitet::Ugyldig);
    // Only the other connection's change is stored: the save was undone as a whole.
    EXPECT_EQ(tal("SELECT group_concat(x, ' ') FROM (SELECT Samlingsnummer AS x FROM Samlinger ORDER BY autonr)"),
              QStringLiteral("12 12 14 16"));
    // The material's renumbering went back with the rest.
    EXPECT_EQ(tal("SELECT group_concat(x, ' ') FROM (SELECT sagsnr AS x FROM Materiale ORDER BY autonr)"),
              QStringLiteral("12 12"));
    // No log row survives the undone save.
    EXPECT_EQ(tal("SELECT count(*) FROM log"), QStringLiteral("0"));
}
