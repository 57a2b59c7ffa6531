/*
 * Checks the join texts standardjoin returns for pairs of table numbers. Each linked pair gives a
 * text that opens with a space, closes exactly one parenthesis and joins the target table's
 * database table, and unlinked pairs give an empty text. The joins chained in both directions must
 * run as a count query on a fresh test database.
 */
#include "meta/Standardjoins.h"
#include "meta/Tabelnavne.h"

#include "support/TestDatabase.h"

#include <gtest/gtest.h>

using namespace korvo::meta;

namespace {

// Each linked pair appears in both directions, so a text exists for either way a chain can walk
// between the tables.
constexpr std::pair<int, int> Par[] = {{0, 1}, {1, 0}, {1, -1}, {-1, 1}, {-1, 2}, {2, -1}};

TEST(Standardjoins, HverTekstLukkerEnParentesOgNavngiverTabellenDerJoines)
{
    for (const auto &[fra, til] : Par) {
        const QString j = standardjoin(fra, til);
        SCOPED_TRACE(j.toStdString());
        EXPECT_TRUE(j.startsWith(QStringLiteral(" "))); // appended straight after a table name
        EXPECT_TRUE(j.endsWith(QStringLiteral(")")));
        EXPECT_EQ(j.count(QLatin1Char(')')), 1);
        EXPECT_EQ(j.count(QLatin1Char('(')), 0);
        EXPECT_TRUE(j.contains(QStringLiteral("join ") + tabelnavn(til, Navneform::Databasetabel) + QLatin1Char(' '),
                               Qt::CaseInsensitive));
    }
}

TEST(Standardjoins, IkkeForbundneTabellerHarIngenJoin)
{
    for (const auto &[fra, til] :
         {std::pair {0, 2}, std::pair {2, 0}, std::pair {0, -1}, std::pair {1, 1}, std::pair {4, 1}})
        EXPECT_EQ(standardjoin(fra, til), QString()) << fra << "->" << til;
}

// The search chains the joins behind one "(" each; both directions must run on a real archive.
TEST(Standardjoins, KaedederneKoererModEnNyDatabase)
{
    korvo::test::TestDatabase t;
    // The three opening parentheses balance the three joins, each of which closes one, so the
    // finished chain is well formed.
    const QString fra_journaler = QStringLiteral("SELECT count(*) FROM (((Journaler") + standardjoin(0, 1)
        + standardjoin(1, -1) + standardjoin(-1, 2);
    const QString fra_samlinger = QStringLiteral("SELECT count(*) FROM (((Samlinger") + standardjoin(2, -1)
        + standardjoin(-1, 1) + standardjoin(1, 0);
    for (const QString &sql : {fra_journaler, fra_samlinger}) {
        SCOPED_TRACE(sql.toStdString());
        // A fresh database holds no rows, so the count is 0; the outer check turns an exception
        // from a chain that does not run into a test failure.
        EXPECT_NO_THROW(EXPECT_EQ(t.db().vaerdi(sql).toInt(), 0));
    }
}

} // namespace
