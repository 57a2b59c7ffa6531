// Walks the whole catalogue against a new database: the test that catches typing errors in the
// catalogue or the schema.
#include "meta/Feltkatalog.h"
#include "meta/Tabelnavne.h"

#include "support/TestDatabase.h"

#include <gtest/gtest.h>

#include <memory>

using namespace korvo::meta;

namespace {

struct Raekkekilde
{
    QString sql;
    bool efter_position; // the record window reads its fields by ordinal position
};

// Where the window of table t gets its row. The file-reference window reads elements joined
// with the event they hang on; the undo view reads both logs; element kinds and the undo view
// read their columns by name, the other windows by position.
Raekkekilde raekkekilde(int t)
{
    switch (t) {
    case 3:
        return {QStringLiteral("select elementer.autonr, elementer.tabel, elementer.post, elementer.Hovedfelt, "
                               "elementer.Relation, elementer.Bemaerkninger, elementer.metode, "
                               "elementer.samlet_tekst, elementer.Sti, begivenheder.tabel as begtab, "
                               "begivenheder.art from (elementer inner join begivenheder on "
                               "elementer.post = begivenheder.autonr)"),
                false};
    case 12: return {QStringLiteral("select * from log union select * from log_slettet"), false};
    default: return {QStringLiteral("select * from ") + tabelnavn(t, Navneform::Databasetabel), t >= 0};
    }
}

QStringList kolonnenavne(korvo::db::Database &db, const QString &sql)
{
    korvo::db::Saetning s(db, sql);
    QStringList navne;
    for (int i = 0; i < s.antal_kolonner(); ++i)
        navne << s.kolonnenavn(i);
    return navne;
}

qsizetype find(const QStringList &navne, const QString &navn)
{
    for (qsizetype i = 0; i < navne.size(); ++i) {
        if (navne[i].compare(navn, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

class KatalogModSkemaTest : public ::testing::TestWithParam<int>
{
protected:
    static void SetUpTestSuite() { s_db = std::make_unique<korvo::test::TestDatabase>(); }
    static void TearDownTestSuite() { s_db.reset(); }
    static korvo::db::Database &db() { return s_db->db(); }

    static std::unique_ptr<korvo::test::TestDatabase> s_db;
};

std::unique_ptr<korvo::test::TestDatabase> KatalogModSkemaTest::s_db;

TEST_P(KatalogModSkemaTest, KolonnerFindesOgStaarPaaFeltetsPlads)
{
    const int t = GetParam();
    const Raekkekilde kilde = raekkekilde(t);
    const QStringList kolonner = kolonnenavne(db(), kilde.sql);
    ASSERT_FALSE(kolonner.isEmpty()) << kilde.sql.toStdString();

    for (const Felt &f : Feltkatalog::instans().tabel(t).felter()) {
        if (f.kolonne.isEmpty())
            continue;
        SCOPED_TRACE("felt " + std::to_string(f.nummer) + " \"" + f.kolonne.toStdString() + "\"");
        const qsizetype plads = find(kolonner, f.kolonne);
        EXPECT_GE(plads, 0) << "kolonnen mangler i " << kilde.sql.toStdString();
        // Event and element lists come from the element tables, not from the row.
        if (kilde.efter_position && !fyldes_fra_elementtabel(f.type)) {
            const QString paa_pladsen = f.nummer < kolonner.size() ? kolonner[f.nummer] : QString();
            EXPECT_EQ(paa_pladsen.compare(f.kolonne, Qt::CaseInsensitive), 0)
                << "plads " << f.nummer << " holder \"" << paa_pladsen.toStdString() << "\"";
        }
    }
}

TEST_P(KatalogModSkemaTest, KildetabellerHarOpslagskolonnen)
{
    for (const Felt &f : Feltkatalog::instans().tabel(GetParam()).felter()) {
        // Fixed lists are no table; a computed field names what it computes from.
        if (f.kilde.isEmpty() || f.fast_liste() || f.type == Felttype::Beregnet)
            continue;
        SCOPED_TRACE("felt " + std::to_string(f.nummer) + " " + f.kilde.toStdString() + "."
                     + f.opslagskolonne.toStdString());
        ASSERT_TRUE(db().tabel_findes(f.kilde));
        EXPECT_GE(find(db().kolonner(f.kilde), f.opslagskolonne), 0);
    }
}

INSTANTIATE_TEST_SUITE_P(AlleTabeller, KatalogModSkemaTest, ::testing::ValuesIn(Feltkatalog::instans().tabelnumre()),
                         [](const auto &p) {
                             const int nr = p.param;
                             return nr < 0 ? "Element" + std::to_string(-nr) : "Tabel" + std::to_string(nr);
                         });

TEST(TabelnavneModSkema, HvertDatabasetabelnavnFindes)
{
    korvo::test::TestDatabase t;
    for (int nr = FoersteTabelnummer; nr <= SidsteTabelnummer; ++nr) {
        const QString navn = tabelnavn(nr, Navneform::Databasetabel);
        if (!navn.isEmpty()) {
            EXPECT_TRUE(t.db().tabel_findes(navn)) << nr << " " << navn.toStdString();
        }
    }
}

} // namespace
