/*
 * Tests the two-step actor merge form and the person-collection form on a fresh database. The
 * tests drive the forms through their named child widgets and read results from the database and
 * from the messages the recorder caught. In step 1 actors are ticked in one list. Næste moves to
 * step 2, where one chosen actor is picked to keep and the button reads Udfør, and performing the
 * merge returns to step 1.
 */
#include "records/ui/FormAktoerDubletter.h"
#include "db/Database.h"
#include "records/ui/FormPersonSamling.h"
#include "support/Meddelelsesoptager.h"
#include "support/TestDatabase.h"

#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>

#include <gtest/gtest.h>

using namespace korvo;
using namespace korvo::records;

namespace {

// Returns the first top-level item whose column 0 matches the name exactly, or nullptr when none
// does.
QTreeWidgetItem *linje(QTreeWidget *l, const QString &navn)
{
    const auto fundet = l->findItems(navn, Qt::MatchExactly, 0);
    return fundet.isEmpty() ? nullptr : fundet.constFirst();
}

TEST(FormAktoerDubletter, TrinTilbageNulstilOgUdfoer)
{
    test::TestDatabase t;
    t.db().udfoer(QStringLiteral("INSERT INTO aktorer (autonr, Navn) VALUES (1, 'Jens Hansen'), (2, 'J. Hansen'), "
                                 "(3, 'Jens Hanssen'), (4, 'Ole Olsen')"));
    // These two address rows for actor 2 are what step 2 counts in its last column.
    t.db().udfoer(QStringLiteral("INSERT INTO Adresser (tabel, post, Atype, Relation, hovedfelt) VALUES "
                                 "(4, 2, 1, 1, 'Storegade 1'), (4, 2, 2, 1, '12345678')"));
    test::Meddelelsesoptager med;
    FormAktoerDubletter f(t.db(), 1, 1, &med);
    auto *alle = f.findChild<QTreeWidget *>(QStringLiteral("alleAktoerer"));
    auto *valgte = f.findChild<QTreeWidget *>(QStringLiteral("valgteAktoerer"));
    auto *naeste = f.findChild<QPushButton *>(QStringLiteral("naesteKnap"));
    auto *tilbage = f.findChild<QPushButton *>(QStringLiteral("tilbageKnap"));
    ASSERT_EQ(alle->topLevelItemCount(), 4);
    // Tilbage is off on the first step.
    EXPECT_FALSE(tilbage->isEnabled());
    for (const char *n : {"Jens Hansen", "J. Hansen", "Jens Hanssen"})
        linje(alle, QString::fromUtf8(n))->setCheckState(0, Qt::Checked);

    naeste->click();
    EXPECT_EQ(naeste->text(), QStringLiteral("Udfør"));
    ASSERT_EQ(valgte->topLevelItemCount(), 3);
    // Step 2 shows what each one takes along: J. Hansen's two addresses.
    EXPECT_EQ(linje(valgte, QStringLiteral("J. Hansen"))->text(6), QStringLiteral("2"));

    tilbage->click(); // the ticks stay
    EXPECT_EQ(linje(alle, QStringLiteral("J. Hansen"))->checkState(0), Qt::Checked);
    naeste->click();

    // With no current item in step 2, the merge is refused with one message and all four actors
    // remain.
    naeste->click(); // no actor marked to keep: refused, nothing merged
    ASSERT_EQ(med.beskeder.size(), 1);
    EXPECT_EQ(test::antal(t.db(), QStringLiteral("SELECT count(*) FROM aktorer")), 4);

    valgte->setCurrentItem(linje(valgte, QStringLiteral("Jens Hansen")));
    naeste->click();
    EXPECT_EQ(med.beskeder.last().tekst, QStringLiteral("3 aktører er nu slået sammen til en."));
    // The kept actor's name survives, and the other two ticked actors are gone.
    EXPECT_EQ(t.db().vaerdi(QStringLiteral("SELECT group_concat(Navn, ',') FROM aktorer")).toString(),
              QStringLiteral("Jens Hansen,Ole Olsen"));
    // Back to step 1 with the merged ones gone and no ticks.
    EXPECT_EQ(naeste->text(), QStringLiteral("Næste"));
    ASSERT_EQ(alle->topLevelItemCount(), 2);
    EXPECT_EQ(alle->topLevelItem(0)->checkState(0), Qt::Unchecked);
}

TEST(FormPersonSamling, ManglendeFelterListesPaaHverSinLinje)
{
    test::TestDatabase t;
    test::Meddelelsesoptager med;
    FormPersonSamling f(t.db(), 1, 1, &med);
    // Pressing Udfør on an empty form gives one message that lists every missing field on its own
    // line.
    f.findChild<QPushButton *>(QStringLiteral("udfoerKnap"))->click();
    ASSERT_EQ(med.beskeder.size(), 1);
    EXPECT_EQ(med.beskeder.constFirst().tekst,
              QStringLiteral("Du mangler at udfylde følgende felter:\nSamlingstype\nRelation til samlinger\nDu skal "
                             "angive mindst et udvælgelseskriterium"));
    // A text criterion needs a text.
    f.nyt_kriterium(Personkriterium::Navn);
    f.findChild<QPushButton *>(QStringLiteral("kriterieOK"))->click();
    EXPECT_EQ(med.beskeder.last().tekst, QStringLiteral("Du skal angive et kriterium"));
    // The refused criterion is not added to the choice.
    EXPECT_TRUE(f.valg().kriterier.isEmpty());
}

} // namespace
