/*
 * Tests for opret_personsamlinger, which makes one type-3 collection per actor named in the
 * selected materials and links each such material to it, and for the helpers that check a choice
 * and phrase its result. The fixture builds actors, materials, their events, the event elements
 * that name actors, and one older type-1 collection. valg wraps criteria in a Personsamlingsvalg,
 * and samlinger lists the new collections as name, number and linked materials. The criteria cases
 * are parameterised on one criterion and the expected listing.
 */
#include "records/Personsamlinger.h"
#include "db/Database.h"
#include "platform/KorvoFejl.h"
#include "support/TestDatabase.h"

#include <gtest/gtest.h>

using namespace korvo;
using namespace korvo::records;
using test::antal;

namespace {

// Two actors named Jens Hansen (1, 2) and O'Brien (3). Material 1 "Brev 100%" (type 1) names
// actor 1 twice and O'Brien; material 2 "Brev" (type 2) names actor 2; material 3 "Foto" names
// actor 1 and already links to collection 9 with another relation.
class Personsamlinger_ : public ::testing::Test
{
protected:
    void SetUp() override
    {
        auto &d = db();
        // Actor 1's remarks hold two www lines, one in capitals, which the link test uses.
        d.udfoer(QStringLiteral("INSERT INTO aktorer (autonr, Navn, Bemaerkninger) VALUES (1, 'Jens Hansen', ?1), "
                                "(2, 'Jens Hansen', NULL), (3, 'O''Brien', 'Irsk')"),
                 {QStringLiteral("Smed i Vester Egede\nSe WWW.slaegt.dk/hansen\nwww.andet.dk")});
        d.udfoer(QStringLiteral("INSERT INTO Journaler (autonr, Journalaar, Journalnummer) VALUES (1, 1923, 1)"));
        d.udfoer(QStringLiteral("INSERT INTO Materiale (autonr, Journal, Loebenummer, Navn, Materialetype) VALUES "
                                "(1, 1, 1, 'Brev 100%', 1), (2, 1, 2, 'Brev', 2), (3, 1, 3, 'Foto', 1)"));
        // Events 1 and 2 belong to material 1, event 3 to material 2 and event 4 to material 3.
        d.udfoer(QStringLiteral("INSERT INTO Begivenheder (autonr, tabel, post, art, visnummer) VALUES "
                                "(1, 1, 1, 1, 1), (2, 1, 1, 1, 2), (3, 1, 2, 1, 1), (4, 1, 3, 1, 1)"));
        // Elementer rows with tabel -6 tie an event (post) to an actor (Hovedfelt). Event 1 names
        // actors 1 and 3.
        d.udfoer(QStringLiteral("INSERT INTO Elementer (tabel, post, Hovedfelt, Relation, visnummer) VALUES "
                                "(-6, 1, 1, 1, 1), (-6, 2, 1, 1, 1), (-6, 1, 3, 1, 2), (-6, 3, 2, 1, 1), "
                                "(-6, 4, 1, 1, 1)"));
        d.udfoer(QStringLiteral("INSERT INTO Samlinger (autonr, Samlingstype, Samlingsnummer, Navn) VALUES "
                                "(9, 1, 1, 'Andet')"));
        d.udfoer(QStringLiteral("INSERT INTO Tilknytninger (tabel, post, Samling, Relation, visnummer) VALUES "
                                "(1, 3, 9, 1, 1)"));
    }
    db::Database &db() { return m_t.db(); }
    Personsamlingsvalg valg(QList<Personkriterium> k)
    {
        Personsamlingsvalg v;
        v.samlingstype = 3; // P
        v.relation = relation;
        v.kriterier = std::move(k);
        return v;
    }
    // Lists type-3 collections in autonr order as Navn=P<number>:<material posts>, for example
    // O'Brien=P3:1.
    QString samlinger()
    {
        return db()
            .vaerdi(QStringLiteral("SELECT group_concat(x, ' ') FROM (SELECT s.Navn || '=P' || s.Samlingsnummer || ':' "
                                   "|| (SELECT group_concat(post, ',') FROM (SELECT post FROM Tilknytninger t WHERE "
                                   "t.Samling = s.autonr ORDER BY post)) AS x FROM Samlinger s WHERE Samlingstype = 3 "
                                   "ORDER BY s.autonr)"))
            .toString();
    }
    test::TestDatabase m_t;
    qint64 relation = 16; // "Indgår i"
};

TEST_F(Personsamlinger_, EnSamlingPrAktoerOgIngenDubletterVedNyKoersel)
{
    // The false flag makes the criterion a must-not-contain. No name contains xyz, so all three
    // materials are selected.
    const Personsamlingsvalg v = valg({{Personkriterium::Navn, QStringLiteral("xyz"), false, {}}});
    const Personsamlingsresultat r = opret_personsamlinger(db(), v, 1, 1);
    // Namesakes get one collection each; O'Brien's name is bound, not pasted.
    EXPECT_EQ(samlinger(), QStringLiteral("Jens Hansen=P1:1,3 Jens Hansen=P2:2 O'Brien=P3:1"));
    // Three collections and four links: actor 1 to materials 1 and 3, actor 2 to 2, and O'Brien to
    // 1. Actor 1 is named twice in material 1 but gets one link.
    EXPECT_EQ(r.samlinger, 3);
    EXPECT_EQ(r.links, 4);
    EXPECT_EQ(personsamlingsbesked(r),
              QStringLiteral("Der er oprettet 3 nye samlinger og knyttet ialt 4 materialer til samlingerne"));
    // Every new link has its place in the material's list.
    EXPECT_EQ(antal(db(), QStringLiteral("SELECT visnummer FROM Tilknytninger WHERE post = 3 AND Samling <> 9")), 2);

    // A second run with the same choice finds every collection and link present and adds nothing.
    // Four collections remain, 9 included.
    const Personsamlingsresultat igen = opret_personsamlinger(db(), v, 1, 1);
    EXPECT_EQ(igen.samlinger, 0);
    EXPECT_EQ(igen.links, 0);
    EXPECT_EQ(antal(db(), QStringLiteral("SELECT count(*) FROM Samlinger")), 4);
}

// One criterion with the samlinger() listing it should give, and navn as the case's name.
struct Kriteriesaet
{
    const char *navn;
    Personkriterium kriterium;
    const char *samlinger;
};

class Personkriterier : public Personsamlinger_, public ::testing::WithParamInterface<Kriteriesaet>
{
};

TEST_P(Personkriterier, Udvaelger)
{
    opret_personsamlinger(db(), valg({GetParam().kriterium}), 1, 1);
    EXPECT_EQ(samlinger(), QString::fromUtf8(GetParam().samlinger));
}

INSTANTIATE_TEST_SUITE_P(
    Personsamlinger, Personkriterier,
    ::testing::Values(
        // A typed % is a percent sign, not a wildcard.
        Kriteriesaet {"ProcentErBogstavelig",
                      {Personkriterium::Navn, QStringLiteral("0%"), true, {}},
                      "Jens Hansen=P1:1 O'Brien=P2:1"},
        Kriteriesaet {"MaaIkke", {Personkriterium::Navn, QStringLiteral("BREV"), false, {}}, "Jens Hansen=P1:3"},
        Kriteriesaet {"Materialetype", {Personkriterium::Materialetype, {}, true, {2}}, "Jens Hansen=P1:2"},
        Kriteriesaet {"TomKolonneIndeholderIntet", {Personkriterium::Beskrivelse, QStringLiteral("x"), true, {}}, ""}),
    [](const auto &i) { return std::string(i.param.navn); });

TEST_F(Personsamlinger_, LinkOgBemaerkningerFraAktoeren)
{
    // Only Foto (material 3) matches, so one collection is made for actor 1.
    Personsamlingsvalg v = valg({{Personkriterium::Navn, QStringLiteral("Foto"), true, {}}});
    v.opret_link = true;
    v.link_kriterium = QStringLiteral("www.");
    v.link_tekst = QStringLiteral("Slægtsside");
    v.kopier_bemaerkninger = true;
    opret_personsamlinger(db(), v, 1, 1);
    // Only the first matching line, in any letter case, becomes the link.
    EXPECT_EQ(
        db().vaerdi(QStringLiteral("SELECT Samlet_tekst || '|' || Sti FROM Elementer WHERE tabel = -11")).toString(),
        QStringLiteral("Slægtsside|Se WWW.slaegt.dk/hansen"));
    // The line used as the link is left out of the copied remarks, and the other www line stays.
    EXPECT_EQ(db().vaerdi(QStringLiteral("SELECT Bemaerkninger FROM Samlinger WHERE Samlingstype = 3")).toString(),
              QStringLiteral("Smed i Vester Egede\nwww.andet.dk"));
    // Internet reads 1 on the collection given a link.
    EXPECT_EQ(db().vaerdi(QStringLiteral("SELECT Internet FROM Samlinger WHERE Samlingstype = 3")).toInt(), 1);
}

TEST_F(Personsamlinger_, ManglendeValgOgRettigheder)
{
    Personsamlingsvalg v;
    // An empty choice lists three missing items: type, relation and a criterion.
    EXPECT_EQ(manglende_valg(v).join(QLatin1Char('\n')),
              QStringLiteral("Samlingstype\nRelation til samlinger\nDu skal angive mindst et udvælgelseskriterium"));
    v.opret_link = true;
    // Asking for a link adds two more after the first three, the link's criterion and its name.
    EXPECT_EQ(manglende_valg(v).mid(3),
              (QStringList {QStringLiteral("kriterium til link"), QStringLiteral("navn på link")}));
    // Running with the incomplete choice throws.
    EXPECT_THROW(opret_personsamlinger(db(), v, 1, 1), KorvoFejl);
    // A guest is refused in the core, whatever the window allows.
    EXPECT_THROW(opret_personsamlinger(db(), valg({{Personkriterium::Navn, QStringLiteral("b"), true, {}}}), 1, 0),
                 KorvoFejl);
    // Neither refusal created a collection, so only collection 9 remains.
    EXPECT_EQ(antal(db(), QStringLiteral("SELECT count(*) FROM Samlinger")), 1);
}

} // namespace
