/*
 * Checks naeste_nummer, which proposes the next number for a numbered field within a scope and an
 * interval, and returns 0 with a message when the interval is full. The parameterised suite runs
 * each Journaltilfaelde against the same seeded journal rows, varying the year, the interval
 * bounds and the flag that switches from highest-plus-one to first-free. The plain test seeds
 * material and collection rows and checks that Loebenummer, Museumsnummer and Samlingsnummer count
 * only numbers within their own scope.
 */
#include "records/Nummerering.h"
#include "db/Database.h"
#include "support/TestDatabase.h"

#include <gtest/gtest.h>

using namespace korvo;
using namespace korvo::records;

namespace {

// One case: the test name, the scope year, the interval as start, end and first-free flag, the
// expected number, and the expected message, which is empty when a number is found.
struct Journaltilfaelde
{
    const char *navn;
    int aar;
    Nummerinterval interval;
    qint64 forventet;
    const char *besked;
};

class NaesteJournalnummer : public ::testing::TestWithParam<Journaltilfaelde>
{
protected:
    // The NULL row must not count as a taken number, since the cases still expect 8 as
    // highest-plus-one and 3 as first free.
    void SetUp() override
    {
        // 2024 holds 1, 2, 4 twice (old data) and 7; 2023 is another year's numbering.
        t.db().udfoer(QStringLiteral("INSERT INTO Journaler (Journalaar, Journalnummer) VALUES "
                                     "(2024, 1), (2024, 2), (2024, 4), (2024, 4), (2024, 7), (2023, 3), (2024, NULL)"));
    }
    test::TestDatabase t;
};

TEST_P(NaesteJournalnummer, Nummer)
{
    const Journaltilfaelde &c = GetParam();
    const Nummersvar s = naeste_nummer(t.db(), Nummerfelt::Journalnummer, {c.aar}, c.interval);
    EXPECT_EQ(s.nummer, c.forventet);
    EXPECT_EQ(s.besked, QString::fromUtf8(c.besked));
}

// Worked cases: the highest in 2024 is 7, so the plain case gives 8, and first-free skips 1 and 2
// to give 3. With end 5 the highest inside is 4, giving 5. With end 7 the next number would be 8,
// so the result is 0. A start of 0 or below counts as 1, as the message for {0, 2} shows.
INSTANTIATE_TEST_SUITE_P(
    Nummerering, NaesteJournalnummer,
    ::testing::Values(
        Journaltilfaelde {"HoejestePlusEn", 2024, {1, 0, false}, 8, ""},
        Journaltilfaelde {"FoersteLedige", 2024, {1, 0, true}, 3, ""},
        Journaltilfaelde {"StartNulTaellerSomEn", 2024, {0, 0, true}, 3, ""},
        Journaltilfaelde {"NegativStartTaellerSomEn", 2024, {-5, 0, false}, 8, ""},
        Journaltilfaelde {"DubletterSpringesOver", 2024, {4, 0, true}, 5, ""},
        Journaltilfaelde {"HoejesteIndenforIntervallet", 2024, {1, 5, false}, 5, ""},
        Journaltilfaelde {"TomtIntervalGiverStart", 2024, {100, 199, false}, 100, ""},
        Journaltilfaelde {"IntervalGaarTilSidsteLedige", 2024, {5, 6, true}, 5, ""},
        Journaltilfaelde {"AndetAarErUroert", 2025, {1, 0, false}, 1, ""},
        Journaltilfaelde {
            "FuldtIntervalHoejeste",
            2024,
            {1, 7, false},
            0,
            "Det er ikke muligt at tilføje en post indenfor det valgte interval for journalnummer, der går fra 1 "
            "til 7."},
        Journaltilfaelde {
            "FuldtIntervalFoersteLedige",
            2024,
            {0, 2, true},
            0,
            "Det er ikke muligt at tilføje en post indenfor det valgte interval for journalnummer, der går fra 1 "
            "til 2."},
        Journaltilfaelde {
            "FuldtMedDubletter",
            2024,
            {4, 4, true},
            0,
            "Det er ikke muligt at tilføje en post indenfor det valgte interval for journalnummer, der går fra 4 "
            "til 4."}),
    [](const ::testing::TestParamInfo<Journaltilfaelde> &i) { return std::string(i.param.navn); });

TEST(Nummerering, LoebenummerMuseumsnummerOgSamlingsnummerHoldesIndenForDeresAfgraensning)
{
    test::TestDatabase t;
    db::Database &db = t.db();
    // Material types 1 (A) and 2, 7 (both B); collection types 1 (A) and 2 (S).
    db.udfoer(QStringLiteral(
        "INSERT INTO Materiale (Journal, Loebenummer, Materialetype, sagsnr, sagsbogstav, museumsnr) VALUES "
        "(1, 1, 2, 12, 'A', 1), (1, 2, 7, 12, 'A', 2), (1, 3, 1, 12, 'A', 5), (2, 9, 2, 13, 'A', 4), "
        "(2, 10, 2, 12, 'S', 8)"));
    db.udfoer(QStringLiteral("INSERT INTO Samlinger (Samlingstype, Samlingsnummer) VALUES (1, 1), (1, 3), (2, 9)"));

    // Journal 1 holds 1, 2 and 3, so the next is 4. Journal 2 holds 9 and 10, so first-free from 1
    // gives 1.
    EXPECT_EQ(naeste_nummer(db, Nummerfelt::Loebenummer, {1}).nummer, 4);
    EXPECT_EQ(naeste_nummer(db, Nummerfelt::Loebenummer, {2}, {1, 0, true}).nummer, 1);
    EXPECT_EQ(naeste_nummer(db, Nummerfelt::Loebenummer, {3}).nummer, 1);
    // Types sharing a letter share the museum numbers.
    EXPECT_EQ(naeste_nummer(db, Nummerfelt::Museumsnummer, {12, QStringLiteral("A"), QStringLiteral("B")}).nummer, 3);
    // Letter A covers only type 1, whose row in case 12 A has museumsnr 5, giving 6. The row with
    // sagsbogstav S never counts.
    EXPECT_EQ(naeste_nummer(db, Nummerfelt::Museumsnummer, {12, QStringLiteral("A"), QStringLiteral("A")}).nummer, 6);
    EXPECT_EQ(naeste_nummer(db, Nummerfelt::Museumsnummer, {13, QStringLiteral("A"), QStringLiteral("B")}).nummer, 5);
    EXPECT_EQ(naeste_nummer(db, Nummerfelt::Museumsnummer, {14, QStringLiteral("A"), QStringLiteral("B")}).nummer, 1);
    // Type 1 has letter A and holds 1 and 3: highest gives 4, first free gives 2, and P matches no
    // type, so it gives 1.
    EXPECT_EQ(naeste_nummer(db, Nummerfelt::Samlingsnummer, {QStringLiteral("A")}).nummer, 4);
    EXPECT_EQ(naeste_nummer(db, Nummerfelt::Samlingsnummer, {QStringLiteral("A")}, {1, 0, true}).nummer, 2);
    EXPECT_EQ(naeste_nummer(db, Nummerfelt::Samlingsnummer, {QStringLiteral("P")}).nummer, 1);
    const Nummersvar fuld = naeste_nummer(db, Nummerfelt::Loebenummer, {1}, {1, 3, false});
    EXPECT_EQ(fuld.nummer, 0);
    EXPECT_TRUE(fuld.besked.contains(QStringLiteral("for løbenummer, der går fra 1 til 3.")));

    // Given only the case number as scope, the call throws KorvoFejl instead of returning a
    // number.
    EXPECT_THROW(naeste_nummer(db, Nummerfelt::Museumsnummer, {12}), KorvoFejl);
}

} // namespace
