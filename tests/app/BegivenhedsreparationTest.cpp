/*
 * Tests the event-repair commands against a fresh TestDatabase per test. raekkefoelge_resultat
 * turns a Reparation's counts into the Danish summary. reparer_raekkefoelge renumbers visnummer,
 * reports progress through an optional callback and returns that summary. reparer_indeksering
 * fills the event text on Materiale. Both commands throw KorvoFejl for user 0 and leave the data
 * untouched.
 */
#include "app/Begivenhedsreparation.h"
#include "db/Database.h"
#include "platform/KorvoFejl.h"
#include "support/TestDatabase.h"

#include <QStringList>

#include <gtest/gtest.h>

using namespace korvo;
using namespace korvo::app;

namespace {

struct Resultattilfaelde
{
    const char *navn;
    // As the expected texts show, the four counts are events, elements, collection links and
    // addresses. All zero gives the "in order" text.
    elements::Reparation r;
    const char *tekst;
};

class Raekkefoelgeresultat : public ::testing::TestWithParam<Resultattilfaelde>
{
};

} // namespace

TEST_P(Raekkefoelgeresultat, SigerHvadDerFikNytNummer)
{
    EXPECT_EQ(raekkefoelge_resultat(GetParam().r), QString::fromUtf8(GetParam().tekst));
}

// Zero counts are left out of the sentence, and the last item is joined with "og", as in {2, 0, 1,
// 3}. The name generator makes each case show up under its navn.
INSTANTIATE_TEST_SUITE_P(
    Tekster, Raekkefoelgeresultat,
    ::testing::Values(Resultattilfaelde {"IOrden", {}, "Rækkefølgen i begivenhederne var i orden. Intet er ændret."},
                      Resultattilfaelde {"Ental",
                                         {0, 1, 0, 0},
                                         "Rækkefølgen i begivenhederne er repareret. Nyt nummer fik: 1 element."},
                      Resultattilfaelde {"Flere",
                                         {2, 0, 1, 3},
                                         "Rækkefølgen i begivenhederne er repareret. Nyt nummer fik: 2 begivenheder, 1 "
                                         "samlingstilknytning og 3 adresser."}),
    [](const auto &i) { return std::string(i.param.navn); });

TEST(Begivenhedsreparation, KommandoerneRetterDatabasenOgSigerDetPaaDansk)
{
    test::TestDatabase t;
    auto &db = t.db();
    // Material 1 has a single event with visnummer 4, which the repair must renumber.
    db.udfoer(QStringLiteral("INSERT INTO Materiale (autonr, Journal, Loebenummer) VALUES (1, 1, 1)"));
    db.udfoer(QStringLiteral("INSERT INTO opslag (autonr, navn) VALUES (9001, 'Fremstilling')"));
    db.udfoer(
        QStringLiteral("INSERT INTO Begivenheder (autonr, tabel, post, art, visnummer) VALUES (1, 1, 1, 9001, 4)"));
    // Two elements with the same number: older first after the repair.
    db.udfoer(QStringLiteral("INSERT INTO Elementer (autonr, tabel, post, Samlet_tekst, visnummer) VALUES "
                             "(11, -9, 1, 'Mærket K', 2), (10, -9, 1, 'Stemplet', 2)"));
    QStringList status;
    // The first run changes one event (4 becomes 1) and one element: autonr 10 goes from 2 to 1,
    // while 11 already holds 2.
    EXPECT_EQ(reparer_raekkefoelge(db, 1, [&](const QString &s) { status << s; }),
              QStringLiteral("Rækkefølgen i begivenhederne er repareret. Nyt nummer fik: 1 begivenhed og 1 element."));
    EXPECT_EQ(db.vaerdi(QStringLiteral("SELECT visnummer FROM Elementer WHERE autonr = 10")).toInt(), 1);
    EXPECT_EQ(db.vaerdi(QStringLiteral("SELECT visnummer FROM Elementer WHERE autonr = 11")).toInt(), 2);
    // The match is exact, including the two spaces on each side of the dash.
    EXPECT_TRUE(status.contains(QStringLiteral("Retter elementers rækkefølge  -  100 %")));
    // A second run, this time without a callback, finds nothing to fix.
    EXPECT_EQ(reparer_raekkefoelge(db, 1),
              QStringLiteral("Rækkefølgen i begivenhederne var i orden. Intet er ændret."));

    EXPECT_EQ(
        reparer_indeksering(db, 1),
        QStringLiteral("Alle begivenheder er nu indekseret, så det er muligt at søge i dem med fritekstsøgning."));
    // The index is read back from the material's Begivenheder column, which now carries the
    // element's text.
    EXPECT_TRUE(db.vaerdi(QStringLiteral("SELECT Begivenheder FROM Materiale WHERE autonr = 1"))
                    .toString()
                    .contains(QStringLiteral("Stemplet")));
}

TEST(Begivenhedsreparation, EnGaestFaarIkkeLovOgIntetAendres)
{
    test::TestDatabase t;
    t.db().udfoer(QStringLiteral("INSERT INTO Begivenheder (tabel, post, art, visnummer) VALUES (1, 1, 1, 7)"));
    for (const bool indeksering : {false, true}) {
        try {
            // User 0 is the guest. The call should throw before touching the database.
            indeksering ? reparer_indeksering(t.db(), 0) : reparer_raekkefoelge(t.db(), 0);
            ADD_FAILURE() << "ingen afvisning";
        } catch (const KorvoFejl &f) {
            EXPECT_EQ(f.beskrivelse(), QStringLiteral("Du har ikke rettigheder til at bruge denne funktion."));
        }
    }
    // A visnummer of 7 that is still 7 shows the refused calls changed nothing.
    EXPECT_EQ(t.db().vaerdi(QStringLiteral("SELECT visnummer FROM Begivenheder")).toInt(), 7);
}
