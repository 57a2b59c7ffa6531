/*
 * Tests Valgmodus, the choosing state of a Postvindue, and the list-line helpers around it. A
 * fixture fills a fresh database with collections, one material, actors and books, and sets up an
 * Omgivelser whose messages go to a recorder. Each test opens a window by number and starts
 * choosing with a record number, a search text and a place. It then checks which record is current
 * and what ok and slut give back; slut restores the filters and the current record the window had
 * before start. Later tests check where a list line points and when it may be deleted.
 */
#include "records/Valgmodus.h"
#include "db/Database.h"
#include "elements/Elementarter.h"
#include "records/Gemning.h"
#include "records/Listehandlinger.h"
#include "support/Meddelelsesoptager.h"
#include "support/TestDatabase.h"

#include <gtest/gtest.h>

using namespace korvo;
using namespace korvo::records;
using test::antal;

namespace {

// Collections A1 "Gårdarkiv", A2 "100% Skoler", S1 "Skoler_gamle" (types 1 A, 2 S of a new
// database); material 1 linked to A1 only; two actors; two books, one in a publication.
class Valgfixtur : public ::testing::Test
{
protected:
    // Fixed autonr values let the tests name records directly; Tilknytninger row 7 links material
    // 1 to collection 1.
    void SetUp() override
    {
        db().udfoer(QStringLiteral("INSERT INTO Journaler (autonr, Journalaar, Journalnummer) VALUES (1, 1923, 1)"));
        db().udfoer(QStringLiteral("INSERT INTO Samlinger (autonr, Samlingstype, Samlingsnummer, Navn) VALUES "
                                   "(1, 1, 1, 'Gårdarkiv'), (2, 1, 2, '100% Skoler'), (3, 2, 1, 'Skoler_gamle')"));
        db().udfoer(
            QStringLiteral("INSERT INTO Materiale (autonr, Journal, Loebenummer, Navn) VALUES (1, 1, 1, 'Skøde')"));
        db().udfoer(QStringLiteral("INSERT INTO Tilknytninger (autonr, tabel, post, Samling, Primaer, visnummer) "
                                   "VALUES (7, 1, 1, 1, 1, 1)"));
        db().udfoer(QStringLiteral("INSERT INTO aktorer (autonr, Navn) VALUES (1, 'Ane Smed'), (2, 'Hans Smed')"));
        db().udfoer(QStringLiteral("INSERT INTO Bogsamling (autonr, forfatter, Titel, I_Publikation) VALUES "
                                   "(1, 'Hansen', 'Gårde', NULL), (2, 'Jensen', 'Smedjer', 'Årbog 1950')"));
        omg.rettigheder = 3;
        omg.bruger = 1;
        // Windows built from omg report their messages to med, so tests can read them back or
        // queue answers.
        omg.meddelelser = &med;
    }
    db::Database &db() { return m_t.db(); }
    test::TestDatabase m_t;
    test::Meddelelsesoptager med;
    Omgivelser omg;
};

} // namespace

TEST_F(Valgfixtur, SamlingsvinduetViserAlleOgFinderDenSkrevneTekstBogstaveligt)
{
    // In the journal organisation the window shows the current material's collections only.
    Postvindue v(db(), 2, omg);
    // The relation filter ties the window to material 1's links, so it holds one row before
    // choosing starts.
    v.saet_relationsfilter(
        {QStringLiteral("Samlinger.autonr IN (SELECT Samling FROM Tilknytninger WHERE post = ?)"), {1}});
    v.aabn_tabel();
    ASSERT_EQ(v.antal(), 1);
    bool soegning_tilbage = false;
    Valgmodus m(v);
    const Vinduessted sted {false, QRect(10, 20, 300, 200)};
    // "%" and "_" are letters here: "0%" finds only "100% Skoler", not every name.
    m.start(0, QStringLiteral(" 0% "), sted, [&] { soegning_tilbage = true; });
    EXPECT_TRUE(m.aktiv());
    // Choosing lifts the relation filter so all three collections show, and the text picked
    // collection 2.
    EXPECT_EQ(v.antal(), 3);
    EXPECT_EQ(v.aktuelt_autonr(), 2);
    EXPECT_TRUE(m.ok_mulig());
    // ok returns an optional value carrying the chosen record's autonr and its display text.
    const auto valgt = m.ok();
    ASSERT_TRUE(valgt);
    EXPECT_EQ(valgt->data, 2);
    EXPECT_EQ(valgt->tekst, QStringLiteral("100% Skoler"));

    // Ending gives the window its filter, its record and its place back.
    const Vinduessted tilbage = m.slut();
    EXPECT_FALSE(m.aktiv());
    EXPECT_EQ(tilbage.geometri, sted.geometri);
    // The returned place keeps the geometry given to start and its false visibility, and slut also
    // ran the callback passed to start.
    EXPECT_FALSE(tilbage.synlig);
    EXPECT_TRUE(soegning_tilbage);
    EXPECT_EQ(v.antal(), 1);
    EXPECT_EQ(v.aktuelt_autonr(), 1);
}

TEST_F(Valgfixtur, NummerGaarForTekstOgUkendtTekstStaarPaaFoerste)
{
    Postvindue v(db(), 4, omg);
    v.saet_soegefilter({QStringLiteral("aktorer.Navn = ?"), {QStringLiteral("Hans Smed")}});
    v.aabn_tabel();
    Valgmodus m(v);
    // A nonzero first argument picks that record: autonr 1 wins over the text "Hans", which names
    // actor 2.
    m.start(1, QStringLiteral("Hans"), {});
    EXPECT_EQ(v.antal(), 2); // the search is off while choosing
    EXPECT_EQ(v.aktuelt_autonr(), 1);
    m.slut();
    EXPECT_EQ(v.antal(), 1);

    // With no number, a text that matches nothing, quotes included, leaves the first record
    // current.
    m.start(0, QStringLiteral("x' OR 1=1 --"), {});
    EXPECT_EQ(v.aktuelt_autonr(), 1);
    m.slut();
    // After slut the search filter is back with its parameter unchanged.
    EXPECT_EQ(v.soegefilter().parametre, QVariantList {QStringLiteral("Hans Smed")});
}

TEST_F(Valgfixtur, BogensTekstHarPublikationKunNaarDenFindes)
{
    // The publication line appears only for book 2, whose I_Publikation is not NULL.
    EXPECT_EQ(Valgmodus::valgt_tekst(db(), 5, 1), QStringLiteral("Forfatter: Hansen\nTitel: Gårde"));
    EXPECT_EQ(Valgmodus::valgt_tekst(db(), 5, 2),
              QStringLiteral("Forfatter: Jensen\nTitel: Smedjer\nPublikation: Årbog 1950"));
    Postvindue v(db(), 5, omg);
    v.aabn_tabel();
    Valgmodus m(v);
    m.start(0, QStringLiteral("årbog"), {});
    EXPECT_EQ(v.aktuelt_autonr(), 2); // the publication is searched too
}

TEST_F(Valgfixtur, OkGemmerFoerstOgEnAfvistGemningVaelgerIntet)
{
    Postvindue v(db(), 4, omg);
    int gemninger = 0;
    bool gem = false;
    // The hook counts each call and saves only when gem is true; a false return makes ok choose
    // nothing.
    v.omgivelser().tjek_aendringer = [&](Postvindue &w) {
        ++gemninger;
        return gem && gem_post(w, false) != 0;
    };
    v.aabn_tabel();
    Valgmodus m(v);
    m.start(2, {}, {});
    // Editing field 2 leaves an unsaved change on actor 2, so ok is not possible yet.
    v.tekst_aendret(2, QStringLiteral("Hans Smed den Yngre"));
    EXPECT_FALSE(m.ok_mulig());
    // ok still consults the hook once, and the refusal gives an empty result.
    EXPECT_FALSE(m.ok());
    EXPECT_EQ(gemninger, 1);
    gem = true;
    v.omgivelser().bekraeftelser = 2;
    // Now that saving is allowed, ok stores the edit first, so the chosen text and the database
    // both hold the new name.
    const auto valgt = m.ok();
    ASSERT_TRUE(valgt);
    EXPECT_EQ(valgt->tekst, QStringLiteral("Hans Smed den Yngre"));
    EXPECT_EQ(db().vaerdi(QStringLiteral("SELECT Navn FROM aktorer WHERE autonr = 2")).toString(),
              QStringLiteral("Hans Smed den Yngre"));
}

TEST_F(Valgfixtur, IkkeTilgaengeligTekst)
{
    EXPECT_EQ(ikke_tilgaengelig_under_valg(2),
              QStringLiteral("Denne funktion er ikke tilgængelig, når du er ved at vælge en samling"));
    // valgvindue maps an element kind to the window it chooses from; Stedsangivelse gets -1
    // because it has none.
    EXPECT_EQ(valgvindue(elements::Deltager), 4);
    EXPECT_EQ(valgvindue(elements::Filhenvisning), 6);
    EXPECT_EQ(valgvindue(elements::Stedsangivelse), -1);
}

TEST_F(Valgfixtur, ListemenuensMaalFoelgerLinjensArt)
{
    db().udfoer(
        QStringLiteral("INSERT INTO Begivenheder (autonr, tabel, post, art, visnummer) VALUES (1, 1, 1, 3, 1)"));
    db().udfoer(QStringLiteral("INSERT INTO Elementer (autonr, tabel, post, Hovedfelt, Metode, visnummer) VALUES "
                               "(11, -6, 1, 2, 0, 1), (12, -10, 1, 2, 0, 2), (13, -12, 1, 1, 4, 3), "
                               "(14, -6, 1, 99, 0, 4)"));
    EXPECT_EQ(vis_denne_maal(db(), elements::Tilknytning, 7), (Postmaal {2, 1}));
    EXPECT_EQ(vis_denne_maal(db(), elements::Deltager, 11), (Postmaal {4, 2}));
    EXPECT_EQ(vis_denne_maal(db(), elements::Boghenvisning, 12), (Postmaal {5, 2}));
    // Element 14 points at actor 99, which does not exist, so there is no target.
    EXPECT_FALSE(vis_denne_maal(db(), elements::Deltager, 14)); // the actor has gone
    EXPECT_FALSE(vis_denne_maal(db(), elements::Deltager, 12)); // not a participant
    EXPECT_FALSE(vis_denne_maal(db(), elements::Tekst, 11));
    // Element 13 leads to actor 1 in window 4, while element 11 gives no reference target.
    EXPECT_EQ(henvisningsmaal(db(), 13), (Postmaal {4, 1}));
    EXPECT_FALSE(henvisningsmaal(db(), 11));
    EXPECT_EQ(vis_denne_tekst(elements::Tilknytning), QStringLiteral("Vis denne samling"));
    EXPECT_EQ(vis_denne_tekst(elements::Deltager), QStringLiteral("Vis denne aktør"));
    EXPECT_TRUE(vis_denne_tekst(elements::Webhenvisning).isEmpty());
}

TEST_F(Valgfixtur, SletLinjeKraeverRettighederOgEnUlaastEjer)
{
    db().udfoer(
        QStringLiteral("INSERT INTO Begivenheder (autonr, tabel, post, art, visnummer) VALUES (1, 1, 1, 3, 1)"));
    db().udfoer(QStringLiteral("INSERT INTO Elementer (autonr, tabel, post, Hovedfelt, visnummer) VALUES "
                               "(11, -6, 1, 2, 1)"));
    // A guest deletes nothing, and a material locked meanwhile keeps its participant.
    EXPECT_FALSE(slet_linje(db(), elements::Deltager, 11, 1, 0, 2, &med));
    db().udfoer(QStringLiteral("UPDATE Materiale SET bruger = 2"));
    EXPECT_FALSE(slet_linje(db(), elements::Deltager, 11, 1, 3, 2, &med));
    EXPECT_EQ(antal(db(), QStringLiteral("SELECT count(*) FROM Elementer WHERE autonr = 11")), 1);
    db().udfoer(QStringLiteral("UPDATE Materiale SET bruger = 0"));
    // The question comes first by the confirmation level; No keeps the line.
    med.svar << false;
    EXPECT_FALSE(slet_linje(db(), elements::Deltager, 11, 1, 3, 0, &med));
    EXPECT_EQ(antal(db(), QStringLiteral("SELECT count(*) FROM Elementer WHERE autonr = 11")), 1);
    // A collection link goes to the shadow table; the collection stays.
    EXPECT_TRUE(slet_linje(db(), elements::Tilknytning, 7, 1, 3, 2, &med));
    EXPECT_EQ(antal(db(), QStringLiteral("SELECT count(*) FROM Tilknytninger")), 0);
    EXPECT_EQ(antal(db(), QStringLiteral("SELECT count(*) FROM Samlinger")), 3);
    // The deleted link row is kept under its own autonr 7.
    EXPECT_EQ(antal(db(), QStringLiteral("SELECT count(*) FROM Tilknytninger_slettet WHERE autonr = 7")), 1);
}
