/*
 * Tests actor maintenance: counting the references to an actor, merging actors into one kept
 * actor, suggesting likely duplicate names, and the edit distance used for that. The
 * Sammenlaegning_ fixture builds four actors with events, elements, an address and a collection,
 * then indexes everything so the merge test can see the event index rebuilt. slaa_aktoerer_sammen
 * takes the kept actor, the actors to merge and two more integers. The rejection test shows that a
 * kept actor of 0 or a last argument of 0 throws KorvoFejl and leaves all actors in place.
 */
#include "records/Aktoerer.h"
#include "db/Database.h"
#include "elements/Indekstekst.h"
#include "platform/KorvoFejl.h"
#include "support/TestDatabase.h"

#include <gtest/gtest.h>

using namespace korvo;
using namespace korvo::records;
using test::antal;

namespace {

// Three spellings of one person (1 kept, 2 and 3 merged) and an unrelated actor 4; material 1
// names 2 in one event and 3 in another, collection 1 names 3; actor 2 has an address, an
// employment and an event of its own.
class Sammenlaegning_ : public ::testing::Test
{
protected:
    void SetUp() override
    {
        auto &d = db();
        // The apostrophe in O'Brien is doubled for SQL.
        d.udfoer(QStringLiteral("INSERT INTO aktorer (autonr, Navn) VALUES (1, 'Jens Hansen'), (2, 'Jens Hanssen'), "
                                "(3, 'J. Hansen'), (4, 'O''Brien')"));
        d.udfoer(QStringLiteral("INSERT INTO Journaler (autonr, Journalaar, Journalnummer) VALUES (1, 1923, 1)"));
        d.udfoer(QStringLiteral("INSERT INTO Materiale (autonr, Journal, Loebenummer, Navn, Materialetype) VALUES "
                                "(1, 1, 1, 'Skøde', 1)"));
        d.udfoer(QStringLiteral("INSERT INTO Samlinger (autonr, Samlingstype, Samlingsnummer, Navn) VALUES "
                                "(1, 1, 1, 'Gård')"));
        // Events 1 and 2 belong to material 1, event 3 to collection 1 and event 4 to actor 2
        // itself.
        d.udfoer(QStringLiteral("INSERT INTO Begivenheder (autonr, tabel, post, art, visnummer) VALUES "
                                "(1, 1, 1, 1, 1), (2, 1, 1, 1, 2), (3, 2, 1, 1, 1), (4, 4, 2, 1, 1)"));
        // The tabel -6 elements tie events 1, 2 and 3 to actors 2, 3 and 3 through Hovedfelt;
        // element 4 belongs to actor 2's own record.
        d.udfoer(QStringLiteral("INSERT INTO Elementer (autonr, tabel, post, Hovedfelt, visnummer) VALUES "
                                "(1, -6, 1, 2, 1), (2, -6, 2, 3, 1), (3, -6, 3, 3, 1), (4, 4, 2, 0, 1)"));
        d.udfoer(QStringLiteral("INSERT INTO Adresser (tabel, post, Atype, Relation, hovedfelt) VALUES "
                                "(4, 2, 1, 1, 'Storegade 1')"));
        // Indexing here gives the index the merge test starts from, still holding the old
        // spellings.
        elements::indekser_alt(d);
    }
    db::Database &db() { return m_t.db(); }
    // Level-2 index text for one record of one table.
    QString indeks(int tabel, qint64 post)
    {
        return db()
            .vaerdi(QStringLiteral("SELECT tekst FROM begivenhedsindeks WHERE tabel = ?1 AND post = ?2 AND niveau = 2"),
                    {tabel, post})
            .toString();
    }
    test::TestDatabase m_t;
};

TEST_F(Sammenlaegning_, HenvisningerTaelles)
{
    const Aktoerhenvisninger h2 = tael_henvisninger(db(), 2);
    // Actor 2 has one participation (event 1), no collection, and its own address, employment and
    // event.
    EXPECT_EQ((std::vector {h2.deltagelser, h2.samlinger, h2.adresser, h2.ansaettelser, h2.begivenheder}),
              (std::vector {1, 0, 1, 1, 1}));
    const Aktoerhenvisninger h3 = tael_henvisninger(db(), 3);
    // Actor 3 appears in events 2 and 3, and event 3 hangs on collection 1.
    EXPECT_EQ((std::vector {h3.deltagelser, h3.samlinger}), (std::vector {2, 1}));
}

TEST_F(Sammenlaegning_, FlytterHenvisningerSletterDeAndreOgIndeksererIgen)
{
    ASSERT_TRUE(indeks(1, 1).contains(QStringLiteral("Jens Hanssen")));
    // Three ids are passed but sammenlagt is 2, because actor 1 is the kept one.
    const Sammenlaegning r = slaa_aktoerer_sammen(db(), 1, {1, 2, 3}, 1, 1);
    EXPECT_EQ(r.sammenlagt, 2);
    EXPECT_TRUE(r.sprunget_over.isEmpty());
    EXPECT_EQ(db().vaerdi(QStringLiteral("SELECT group_concat(autonr, ',') FROM aktorer")).toString(),
              QStringLiteral("1,4"));
    // All three event elements now point at actor 1.
    EXPECT_EQ(antal(db(), QStringLiteral("SELECT count(*) FROM Elementer WHERE tabel = -6 AND Hovedfelt = 1")), 3);
    // A log row per moved element, with the merged actor's name and number.
    EXPECT_EQ(db().vaerdi(QStringLiteral("SELECT group_concat(post || ':' || felt || ':' || foertekst || ':' || "
                                         "foerkode, ' ') FROM (SELECT * FROM log WHERE tabel = -6 ORDER BY autonr)"))
                  .toString(),
              QStringLiteral("1:3:Jens Hanssen:2 2:3:J. Hansen:3 3:3:J. Hansen:3"));
    // The merged actor's own rows went into the shadow tables with it.
    EXPECT_EQ(antal(db(), QStringLiteral("SELECT count(*) FROM Adresser")), 0);
    EXPECT_EQ(antal(db(), QStringLiteral("SELECT count(*) FROM Adresser_slettet")), 1);
    EXPECT_EQ(antal(db(), QStringLiteral("SELECT count(*) FROM Elementer WHERE tabel = 4")), 0);
    EXPECT_EQ(antal(db(), QStringLiteral("SELECT count(*) FROM Begivenheder WHERE tabel = 4")), 0);
    // The records that named them read the kept name in the same transaction.
    EXPECT_FALSE(indeks(1, 1).contains(QStringLiteral("Hanssen")));
    EXPECT_FALSE(indeks(1, 1).contains(QStringLiteral("J. Hansen")));
    EXPECT_TRUE(indeks(1, 1).contains(QStringLiteral("Jens Hansen")));
    EXPECT_TRUE(indeks(2, 1).contains(QStringLiteral("Jens Hansen")));
}

TEST_F(Sammenlaegning_, UdenBevaretAktoerAfvises)
{
    EXPECT_THROW(slaa_aktoerer_sammen(db(), 0, {2, 3}, 1, 1), KorvoFejl);
    EXPECT_THROW(slaa_aktoerer_sammen(db(), 1, {2, 3}, 1, 0), KorvoFejl); // a guest
    EXPECT_EQ(antal(db(), QStringLiteral("SELECT count(*) FROM aktorer")), 4);
}

TEST_F(Sammenlaegning_, AktoerLaastAfAndenSpringesOver)
{
    auto anden = m_t.ny_forbindelse();
    anden->udfoer(QStringLiteral("UPDATE aktorer SET bruger = 2 WHERE autonr = 3"));
    // Actor 2 is locked by user 1, the caller itself, and still merges; actor 3 is locked by user
    // 2 through the other connection.
    db().udfoer(QStringLiteral("UPDATE aktorer SET bruger = 1 WHERE autonr = 2")); // my own lock gives way
    const Sammenlaegning r = slaa_aktoerer_sammen(db(), 1, {2, 3}, 1, 1);
    EXPECT_EQ(r.sammenlagt, 1);
    // The skipped actor is reported by name.
    EXPECT_EQ(r.sprunget_over, QStringList {QStringLiteral("J. Hansen")});
    EXPECT_EQ(db().vaerdi(QStringLiteral("SELECT group_concat(autonr, ',') FROM aktorer")).toString(),
              QStringLiteral("1,3,4"));
    // Events 2 and 3 still name actor 3.
    EXPECT_EQ(antal(db(), QStringLiteral("SELECT count(*) FROM Elementer WHERE tabel = -6 AND Hovedfelt = 3")), 2);
}

// A case name, the stored name, the searched name, and whether a suggestion is expected.
struct Navnepar
{
    const char *navn;
    const char *a;
    const char *b;
    bool dublet;
};

class Dubletter : public ::testing::TestWithParam<Navnepar>
{
};

TEST_P(Dubletter, FoldetNavnEllerLilleAfstand)
{
    test::TestDatabase t;
    const Navnepar &p = GetParam();
    // Only a is stored; the search for b must find it exactly when dublet is set.
    t.db().udfoer(QStringLiteral("INSERT INTO aktorer (Navn) VALUES (?1)"), {QString::fromUtf8(p.a)});
    const QList<Dubletforslag> f = mulige_dubletter(t.db(), QString::fromUtf8(p.b));
    EXPECT_EQ(!f.isEmpty(), p.dublet);
}

// Jens Hanssen and Bo/Bu both differ by one letter, yet only the longer name counts, so one edit
// is not enough for a two-letter name.
INSTANTIATE_TEST_SUITE_P(Aktoerer, Dubletter,
                         ::testing::Values(Navnepar {"StoreBogstaver", "Jens Hansen", "JENS HANSEN", true},
                                           Navnepar {"AaOgAa", "Åse Sørensen", "Aase Soerensen", true},
                                           Navnepar {"Aeble", "Ærø Museum", "aeroe museum", true},
                                           Navnepar {"Accent", "René Møller", "Rene Moller", true},
                                           Navnepar {"Tegnsaetning", "Hansen, Jens", "Hansen  Jens.", true},
                                           Navnepar {"EtBogstavForkert", "Jens Hansen", "Jens Hanssen", true},
                                           Navnepar {"Ombytning", "Jens Hansen", "Jens Hasnen", true},
                                           Navnepar {"ForLangtFra", "Jens Hansen", "Peter Hansen", false},
                                           Navnepar {"KortNavnKraeverLighed", "Bo", "Bu", false},
                                           Navnepar {"Apostrof", "O'Brien", "O'Brien", true}),
                         [](const auto &i) { return std::string(i.param.navn); });

TEST(Aktoerer, Redigeringsafstand)
{
    EXPECT_EQ(redigeringsafstand(QStringLiteral("hansen"), QStringLiteral("hansen")), 0);
    // The neighbouring swap "ns" to "sn" counts as one edit, where plain insert, delete and
    // substitute would need 2.
    EXPECT_EQ(redigeringsafstand(QStringLiteral("hansen"), QStringLiteral("hasnen")), 1);
    // Against an empty string the distance is the other string's length.
    EXPECT_EQ(redigeringsafstand(QStringLiteral(""), QStringLiteral("abc")), 3);
    // k→s, e→i and an added g give 3.
    EXPECT_EQ(redigeringsafstand(QStringLiteral("kitten"), QStringLiteral("sitting")), 3);
}

} // namespace
