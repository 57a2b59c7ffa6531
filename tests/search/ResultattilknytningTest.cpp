/*
 * Checks tilknyt_soegeresultat, which links a search's records to a collection, and
 * resultatbesked, against a database seeded in SetUp with one journal, three materials and two
 * collections. Material 2 is already in collection 1 and material 3 has collection 2 as primary,
 * so only 1 and 3 are new for collection 1. A repeated run adds nothing and writes no second log
 * row. The refused calls throw KorvoFejl and leave the links as seeded.
 */
#include "search/Resultattilknytning.h"
#include "db/Database.h"
#include "platform/KorvoFejl.h"
#include "support/TestDatabase.h"

#include <gtest/gtest.h>

using namespace korvo;
using namespace korvo::search;
using test::antal;

namespace {

class Resultat : public ::testing::Test
{
protected:
    void SetUp() override
    {
        auto &d = t.db();
        d.udfoer(QStringLiteral("INSERT INTO Journaler (autonr, Journalaar, Journalnummer) VALUES (1, 1923, 1)"));
        d.udfoer(QStringLiteral("INSERT INTO Materiale (autonr, Journal, Loebenummer, Navn, Materialetype) VALUES "
                                "(1, 1, 1, 'a', 1), (2, 1, 2, 'b', 1), (3, 1, 3, 'c', 2)"));
        d.udfoer(QStringLiteral("INSERT INTO Samlinger (autonr, Samlingstype, Samlingsnummer, Navn) VALUES "
                                "(1, 1, 7, 'Gård'), (2, 2, 3, 'Skoler')"));
        // Material 2 is in the collection already; 3 has its primary collection elsewhere.
        d.udfoer(QStringLiteral("INSERT INTO Tilknytninger (tabel, post, Samling, Relation, Primaer, visnummer) VALUES "
                                "(1, 2, 1, 16, 0, 1), (1, 3, 2, 16, 1, 1)"));
    }
    test::TestDatabase t;
};

TEST_F(Resultat, TilfoejerManglendeOgLoggerEnGang)
{
    // Collection 1 with relation 16, as in the seeded links. The true flag is what lets material 1
    // take collection 1 as primary.
    const Resultatvalg v {1, 16, true};
    const Resultattilknytning r = tilknyt_soegeresultat(t.db(), {1, 2, 3}, v, QStringLiteral("Navn LIKE ?"), 1, 1);
    EXPECT_EQ(r.tilfoejet, (QList<qint64> {1, 3}));
    EXPECT_EQ(resultatbesked(r), QStringLiteral("2 yderligere poster fra materiale er blevet tilknyttet samlingen"));
    // Material 1 got A7 as its primary collection; 3 keeps its own and gets a secondary link.
    EXPECT_EQ(t.db()
                  .vaerdi(QStringLiteral("SELECT group_concat(post || ':' || Primaer || ':' || visnummer, ' ') FROM "
                                         "(SELECT * FROM Tilknytninger WHERE Samling = 1 ORDER BY post)"))
                  .toString(),
              QStringLiteral("1:1:1 2:0:1 3:0:2"));
    EXPECT_EQ(t.db().vaerdi(QStringLiteral("SELECT sagsbogstav || sagsnr FROM Materiale WHERE autonr = 1")).toString(),
              QStringLiteral("A7"));
    EXPECT_EQ(t.db().vaerdi(QStringLiteral("SELECT foertekst FROM log WHERE tabel = 2 AND felt = -3")).toString(),
              QStringLiteral("Søgekriterium (dobbeltklik for at gentage søgningen):\n16\nNavn LIKE ?\n\nTilføjede "
                             "poster:\n1; 3; "));

    // This call passes an empty condition text. With nothing new to link, no log row is added, so
    // the count stays 1.
    const Resultattilknytning igen = tilknyt_soegeresultat(t.db(), {1, 2, 3}, v, {}, 1, 1);
    EXPECT_EQ(resultatbesked(igen), QStringLiteral("Der var ingen yderligere poster at tilknytte samlingen"));
    EXPECT_EQ(antal(t.db(), QStringLiteral("SELECT count(*) FROM log WHERE felt = -3")), 1);
}

TEST_F(Resultat, AfvisesForGaestOgLaastSamling)
{
    EXPECT_THROW(tilknyt_soegeresultat(t.db(), {1}, {1, 16, false}, {}, 1, 0), KorvoFejl);
    // The lock is set through a second connection, so the refusal has to come from what the
    // database holds.
    auto anden = t.ny_forbindelse();
    anden->udfoer(QStringLiteral("UPDATE Samlinger SET bruger = 2 WHERE autonr = 1"));
    EXPECT_THROW(tilknyt_soegeresultat(t.db(), {1}, {1, 16, false}, {}, 1, 1), KorvoFejl);
    // Neither refused call wrote a link, so only the two from SetUp remain.
    EXPECT_EQ(antal(t.db(), QStringLiteral("SELECT count(*) FROM Tilknytninger")), 2);
}

} // namespace
