/*
 * Tests for flyt_materiale, which moves a material to another journal and returns its løbenummer
 * there. SetUp makes four journals, where 1950/8 is locked with bruger 1, and three materials in
 * journals 1 and 2. mat() reads a material back as journal, løbenummer and jn joined by bars, so
 * each test checks the stored row and, where shown, the log row the move leaves.
 */
#include "records/Flytning.h"
#include "db/Database.h"
#include "support/TestDatabase.h"

#include <gtest/gtest.h>

using namespace korvo;
using namespace korvo::records;

namespace {

class FlytningTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        auto &db = t.db();
        db.udfoer(QStringLiteral(
            "INSERT INTO Journaler (Journalaar, Journalnummer, bruger) VALUES (1923, 1, 0), (1923, 2, 0), "
            "(1950, 7, 0), (1950, 8, 1)"));
        db.udfoer(
            QStringLiteral("INSERT INTO Materiale (Journal, Loebenummer, Navn, jn) VALUES (1, 3, 'Skøde', '1923/1-'), "
                           "(2, 3, 'Kort', '1923/2-'), (2, 5, 'Brev', '1923/2-')"));
    }
    QString mat(int nr)
    {
        return t.db()
            .vaerdi(
                QStringLiteral("SELECT concat(Journal, '|', Loebenummer, '|', jn) FROM Materiale WHERE autonr = ?1"),
                {nr})
            .toString();
    }
    test::TestDatabase t;
};

} // namespace

TEST_F(FlytningTest, LoebenummerBeholdesNaarDetErFrit)
{
    // Journal 3 has no material numbered 3, so the number is kept and jn follows the target
    // journal's year and number.
    EXPECT_EQ(flyt_materiale(t.db(), 1, 3, 1, 3), 3);
    EXPECT_EQ(mat(1), QStringLiteral("3|3|1950/7-"));
    EXPECT_EQ(t.db()
                  .vaerdi(QStringLiteral("SELECT concat(felt, '|', tekst, '|', foertekst, '|', foerkode) FROM log"))
                  .toString(),
              QStringLiteral("-1|11|Journal 1923.1|1"));
}

TEST_F(FlytningTest, OptagetLoebenummerBliverJournalensHoejeste)
{
    // Journal 2 already holds 3 and 5, so the moved material gets 5 + 1 = 6. The renumbering is
    // logged with the old number 3 as foertekst.
    EXPECT_EQ(flyt_materiale(t.db(), 1, 2, 1, 3), 6);
    EXPECT_EQ(mat(1), QStringLiteral("2|6|1923/2-"));
    EXPECT_EQ(t.db()
                  .vaerdi(QStringLiteral("SELECT count(*) FROM log WHERE felt = 2 AND tekst = 8 AND foertekst = '3'"))
                  .toInt(),
              1);
}

TEST_F(FlytningTest, SammeJournalOmnummererIkkeMaterialeMedSigSelv)
{
    // Material 2 already sits in journal 2 as number 3, and its own row must not count as a clash,
    // so it keeps 3.
    EXPECT_EQ(flyt_materiale(t.db(), 2, 2, 1, 3), 3);
    EXPECT_EQ(mat(2), QStringLiteral("2|3|1923/2-"));
}

TEST_F(FlytningTest, LaaseOgRettighederRespekteres)
{
    EXPECT_THROW(flyt_materiale(t.db(), 1, 4, 1, 3), KorvoFejl); // locked journal
    EXPECT_THROW(flyt_materiale(t.db(), 1, 3, 1, 0), KorvoFejl); // a guest
    // Locking the source journal also refuses the move.
    t.db().udfoer(QStringLiteral("UPDATE Journaler SET bruger = 2 WHERE autonr = 1"));
    EXPECT_THROW(flyt_materiale(t.db(), 1, 3, 1, 3), KorvoFejl); // its own journal is locked
    // None of the refused moves changed material 1.
    EXPECT_EQ(mat(1), QStringLiteral("1|3|1923/1-"));
    // Of the two 1950 journals only 1950/7 has bruger 0.
    EXPECT_EQ(ulaaste_journaler(t.db(), 1950).size(), 1); // locked journals are not offered
    EXPECT_EQ(journalaar(t.db()), (QList<int> {1923, 1950}));
}
