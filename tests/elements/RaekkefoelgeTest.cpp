/*
 * Tests the ordering of list rows by visnummer. naeste_visnummer hands out the next number within
 * one parent's list. laes_linjer reads a list in display order under an access rule. flyt moves a
 * row and either renumbers it or refuses with a message, and reparer_raekkefoelge renumbers lists
 * whose numbers clash. Finally, find_eller_opret_begivenhed and tilknyt_fil create rows and log
 * them. The fixture inserts rows and returns their autonr, and numre prints the stored
 * autonr=visnummer pairs each test compares against.
 */
#include "elements/Raekkefoelge.h"
#include "elements/Elementarter.h"
#include "elements/Listelaesning.h"
#include "support/TestDatabase.h"

#include <QStringList>

#include <gtest/gtest.h>

using namespace korvo;
using namespace korvo::elements;

namespace {

// gtest builds a new fixture for each test, so each test gets its own TestDatabase and autonr
// values start afresh; several expected strings rely on that.
class Raekkefoelge : public ::testing::Test
{
protected:
    db::Database &db() { return t.db(); }

    // Art defaults to 2, which the list heading test expects to read "Modtagelse". The return
    // value is the autonr of the row just inserted.
    qint64 begivenhed(int tabel, qint64 post, qint64 visnummer, int adgang = 0, qint64 art = 2)
    {
        db().udfoer(QStringLiteral("INSERT INTO Begivenheder (tabel, post, art, Adgang, visnummer) "
                                   "VALUES (?1, ?2, ?3, ?4, ?5)"),
                    {tabel, post, art, adgang, visnummer});
        return db().seneste_autonr();
    }
    // Elements and employments share the Elementer table: the kind (or table 4) goes in tabel and
    // the parent's autonr in post. hovedfelt is what file elements use to point at a Filer row.
    qint64 element(int art, qint64 post, qint64 visnummer, qint64 hovedfelt = 0)
    {
        db().udfoer(QStringLiteral("INSERT INTO Elementer (tabel, post, visnummer, Hovedfelt) VALUES (?1, ?2, ?3, ?4)"),
                    {art, post, visnummer, hovedfelt});
        return db().seneste_autonr();
    }
    // "autonr=visnummer" of the rows of a table matching a condition, by autonr.
    QString numre(const char *tabel, const QString &hvor = QStringLiteral("1 = 1"))
    {
        QStringList d;
        // hvor is pasted into the SQL text by arg, so it must be a complete condition. The default
        // "1 = 1" selects every row.
        db::Saetning s(db(),
                       QStringLiteral("SELECT autonr, visnummer FROM %1 WHERE %2 ORDER BY autonr")
                           .arg(QLatin1String(tabel), hvor));
        // trin advances to the next result row and returns false when the rows run out.
        while (s.trin())
            d << QStringLiteral("%1=%2").arg(s.heltal(0)).arg(s.heltal(1));
        return d.join(QLatin1Char(' '));
    }
    // Reads the first column of the first result row as an int.
    int antal(const QString &sql) { return db().vaerdi(sql).toInt(); }

    test::TestDatabase t;
};

} // namespace

// Each case fits "one above the highest stored number in that parent's list". Numbers 1 and 2 give
// 3, a lone 50 gives 51, and an empty list or a stored 0 gives 1.
TEST_F(Raekkefoelge, NaesteNummerTaellerKunBegivenhedensElementer)
{
    const qint64 b = begivenhed(1, 7, 1);
    EXPECT_EQ(naeste_visnummer(db(), Datering, Begivenhed, b), 1); // an event's first element
    element(Datering, b, 1);
    element(Stedsangivelse, b, 2);
    EXPECT_EQ(naeste_visnummer(db(), Kategori, Begivenhed, b), 3); // all kinds share one sequence

    // An employment of actor number b carries the same post; neither list counts the other.
    db().udfoer(QStringLiteral("INSERT INTO Elementer (tabel, post, visnummer) VALUES (4, ?1, 50)"), {b});
    EXPECT_EQ(naeste_visnummer(db(), Kategori, Begivenhed, b), 3);
    // The second argument picks the parent, so table 4 sees the employment numbered 50, while
    // table 0 has no rows and starts at 1.
    EXPECT_EQ(naeste_visnummer(db(), Ansaettelse, 4, b), 51);
    EXPECT_EQ(naeste_visnummer(db(), Ansaettelse, 0, b), 1);

    EXPECT_EQ(naeste_visnummer(db(), Begivenhed, 1, 7), 2);
    EXPECT_EQ(naeste_visnummer(db(), Begivenhed, 2, 7), 1); // another table's record of that number
    EXPECT_EQ(naeste_visnummer(db(), Tilknytning, 1, 7), 1);
    db().udfoer(QStringLiteral("INSERT INTO Adresser (tabel, post, visnummer) VALUES (4, 3, 0)"));
    EXPECT_EQ(naeste_visnummer(db(), Adresse, 4, 3), 1); // numbers of 0 count as none
    // An unknown kind is rejected with KorvoFejl.
    EXPECT_THROW(naeste_visnummer(db(), -17, 4, 3), KorvoFejl);
}

TEST_F(Raekkefoelge, ListenLaesesIVisningsordenOgMedAdgangsreglen)
{
    const qint64 b2 = begivenhed(1, 7, 2);
    const qint64 b1 = begivenhed(1, 7, 1);
    const qint64 fortrolig = begivenhed(1, 7, 3, 3);
    // In a fresh database these Filer rows get autonr 1 (Adgang 0) and 2 (Adgang 2), which the
    // hovedfelt values 1 and 2 below point at.
    db().udfoer(QStringLiteral("INSERT INTO Filer (Adgang) VALUES (0), (2)"));
    element(Kategori, b1, 2);
    element(Datering, b1, 1);
    element(Filhenvisning, b2, 1, 1);
    element(Filhenvisning, b2, 2, 2); // an internal file
    element(Datering, fortrolig, 1);
    // An employment on post b1 shares the number of b1 and must not appear in the event list.
    db().udfoer(QStringLiteral("INSERT INTO Elementer (tabel, post, visnummer) VALUES (4, ?1, 1)"), {b1});
    db().udfoer(
        QStringLiteral("INSERT INTO Begivenheder (tabel, post, art, admin, visnummer) VALUES (1, 7, 999, 1, 9)"));

    // Formats each line as kind:autonr and adds "~" when the row is not synlig.
    const auto linjer = [&](const Linjeliste &l) {
        QStringList d;
        for (const Linje &x : l.linjer())
            d << QStringLiteral("%1:%2%3").arg(x.art).arg(x.autonr).arg(x.synlig ? QString() : QStringLiteral("~"));
        return d.join(QLatin1Char(' '));
    };
    const Listekilde k {Begivenhed, 1, 7};
    // Events come in visnummer order, each followed by its elements. "-2:2" is b1 (autonr 2,
    // number 1), then its dating and category; "-2:1" is b2 with its two files. The confidential
    // event and its dating follow, and the art 999 event comes last.
    EXPECT_EQ(linjer(laes_linjer(db(), k, Adgangsregel(3))),
              QStringLiteral("-2:2 -3:2 -5:1 -2:1 -14:3 -14:4 -2:3 -3:5 -2:4"));
    // Rule 0 drops the internal file, the confidential event and that event's dating, and keeps
    // everything else in the same order.
    EXPECT_EQ(linjer(laes_linjer(db(), k, Adgangsregel(0))), QStringLiteral("-2:2 -3:2 -5:1 -2:1 -14:3 -2:4"));
    // Skjulte::Medtag keeps the rows that rule 0 hides but marks them not synlig.
    EXPECT_EQ(linjer(laes_linjer(db(), k, Adgangsregel(0), Skjulte::Medtag)),
              QStringLiteral("-2:2 -3:2 -5:1 -2:1 -14:3 -14:4~ -2:3~ -3:5~ -2:4"));
    EXPECT_EQ(linjer(laes_linjer(db(), k, Adgangsregel(3, true))), QStringLiteral("-2:2 -3:2 -5:1 -2:1 -14:3 -2:4"));
    // An event whose art is gone still shows, with its admin mark.
    const Linjeliste alle = laes_linjer(db(), k, Adgangsregel(3));
    // The art 999 event has no art name, so its heading is only the admin mark with its leading
    // space.
    EXPECT_EQ(alle.linje(alle.antal()).overskrift, QStringLiteral(" (Adm)"));
    EXPECT_EQ(alle.linje(1).overskrift, QStringLiteral("Modtagelse"));
}

TEST_F(Raekkefoelge, EjerlisterViserOgsaaRaekkerUdenKvalifikator)
{
    db().udfoer(QStringLiteral("INSERT INTO Samlinger (Samlingstype, Samlingsnummer, Navn) VALUES (1, 1, 'Æbler'), "
                               "(1, 2, 'Byen')"));
    db().udfoer(QStringLiteral("INSERT INTO Tilknytninger (tabel, post, Samling, Primaer, visnummer) VALUES "
                               "(1, 7, 2, 0, 1), (1, 7, 99, 0, 2), (1, 7, 1, 1, 3)"));
    // Link autonr values are 1, 2 and 3 in insert order. Autonr 2 points at collection 99, which
    // has no row.
    const Linjeliste l = laes_linjer(db(), {Tilknytning, 1, 7}, Adgangsregel(1));
    ASSERT_EQ(l.antal(), 3); // the link to a collection that is gone still shows
    EXPECT_EQ(l.linje(1).autonr, 3); // the primary first, then by display number
    EXPECT_TRUE(l.linje(1).primaer);
    EXPECT_EQ(l.linje(2).autonr, 1);
    EXPECT_EQ(l.linje(3).autonr, 2);

    // Address type 999 and employment fields 999 point at nothing, yet each list still reads one
    // row.
    db().udfoer(QStringLiteral("INSERT INTO Adresser (tabel, post, Atype, hovedfelt) VALUES (4, 3, 999, 'Torvet 1')"));
    EXPECT_EQ(laes_linjer(db(), {Adresse, 4, 3}, Adgangsregel(1)).antal(), 1);
    db().udfoer(QStringLiteral("INSERT INTO Elementer (tabel, post, Hovedfelt, Relation) VALUES (4, 3, 999, 999)"));
    EXPECT_EQ(laes_linjer(db(), {Ansaettelse, 4, 3}, Adgangsregel(1)).antal(), 1);
}

// The order the move commands write is the order the lists show, whatever the names and dates.
TEST_F(Raekkefoelge, EjerlisterFoelgerVisnummeret)
{
    db().udfoer(QStringLiteral("INSERT INTO adressetyper (autonr, navn) VALUES (91, 'Arbejde'), (92, 'Bopæl')"));
    db().udfoer(QStringLiteral("INSERT INTO Adresser (autonr, tabel, post, Atype, hovedfelt, visnummer) VALUES "
                               "(11, 4, 5, 92, 'B', 1), (12, 4, 5, 91, 'A', 3), (13, 4, 5, 91, 'A', 2)"));
    db().udfoer(QStringLiteral("INSERT INTO perioder (autonr, tekst, dato1, dato2) VALUES (91, '1900', 1900, 1900), "
                               "(92, '1950', 1950, 1950)"));
    db().udfoer(QStringLiteral("INSERT INTO Elementer (autonr, tabel, post, Hovedfelt, visnummer) VALUES "
                               "(21, 4, 5, 92, 1), (22, 4, 5, 91, 2)"));
    const auto raekker = [&](int art) {
        QStringList d;
        const Linjeliste l = laes_linjer(db(), {art, 4, 5}, Adgangsregel(1));
        for (const Linje &x : l.linjer())
            d << QString::number(x.autonr);
        return d.join(QLatin1Char(' '));
    };
    // Addresses show as 11, 13, 12 by visnummer 1, 2, 3, not grouped by type or text. Employments
    // show 21 before 22 although 21's period (1950) is later than 22's (1900).
    EXPECT_EQ(raekker(Adresse), QStringLiteral("11 13 12"));
    EXPECT_EQ(raekker(Ansaettelse), QStringLiteral("21 22"));
}

TEST_F(Raekkefoelge, FlytningSkrivesOgAfvisningSkriverIntet)
{
    const qint64 b = begivenhed(1, 7, 1);
    const qint64 d = element(Datering, b, 4);
    const qint64 s = element(Stedsangivelse, b, 9);
    const qint64 k = element(Kategori, b, 9);
    const Listekilde kilde {Begivenhed, 1, 7};
    const Adgangsregel regel(1);
    Linjeliste vist = laes_linjer(db(), kilde, regel);

    Flytteplan p = flyt(db(), kilde, vist, 3, Flytning::Op, regel);
    EXPECT_FALSE(p.afvisning);
    EXPECT_EQ(numre("Elementer"), QStringLiteral("%1=9 %2=4 %3=9").arg(d).arg(s).arg(k));

    vist = laes_linjer(db(), kilde, regel); // place, dating, category
    p = flyt(db(), kilde, vist, 4, Flytning::Op, regel); // the category onto the dating's equal number
    // The category and the dating both hold 9, so swapping them would change nothing. flyt refuses
    // the move and writes nothing.
    ASSERT_TRUE(p.afvisning);
    EXPECT_EQ(p.afvisning->tekst, rod_i_nummereringen_tekst());
    EXPECT_EQ(numre("Elementer"), QStringLiteral("%1=9 %2=4 %3=9").arg(d).arg(s).arg(k));

    // Oeverst renumbers the event's whole list from 1 in the new order: category 1, place 2,
    // dating 3.
    p = flyt(db(), kilde, vist, 4, Flytning::Oeverst, regel);
    EXPECT_FALSE(p.afvisning);
    EXPECT_EQ(numre("Elementer"), QStringLiteral("%1=3 %2=2 %3=1").arg(d).arg(s).arg(k));

    EXPECT_THROW(flyt(db(), kilde, vist, 4, Flytning::Op, Adgangsregel(0)), KorvoFejl); // a guest
}

TEST_F(Raekkefoelge, FlytningNummerererOgsaaDetLaeserenIkkeSer)
{
    const qint64 b1 = begivenhed(1, 7, 1);
    const qint64 b2 = begivenhed(1, 7, 2, 3); // confidential: an employee does not see it
    const qint64 b3 = begivenhed(1, 7, 3);
    const Listekilde kilde {Begivenhed, 1, 7};
    const Adgangsregel regel(1);
    const Linjeliste vist = laes_linjer(db(), kilde, regel);
    ASSERT_EQ(vist.antal(), 2);
    // Moving b3 to the top numbers every row of the parent, hidden ones included: b3 gets 1, b1
    // gets 2 and b2 gets 3.
    EXPECT_FALSE(flyt(db(), kilde, vist, 2, Flytning::Oeverst, regel).afvisning);
    // No number is used twice: the hidden event keeps its own place.
    EXPECT_EQ(numre("Begivenheder"), QStringLiteral("%1=2 %2=3 %3=1").arg(b1).arg(b2).arg(b3));
}

TEST_F(Raekkefoelge, ListenLaesesIgenITransaktionen)
{
    const qint64 b1 = begivenhed(1, 7, 1);
    const qint64 b2 = begivenhed(1, 7, 2);
    const Listekilde kilde {Begivenhed, 1, 7};
    const Adgangsregel regel(2);
    const Linjeliste vist = laes_linjer(db(), kilde, regel);

    // Another workstation swaps the two after this one read its list.
    auto anden = t.ny_forbindelse();
    anden->udfoer(QStringLiteral("UPDATE Begivenheder SET visnummer = 3 - visnummer"));
    // Stored, b2 already stands first: the move is judged by what is stored.
    Flytteplan p = flyt(db(), kilde, vist, 2, Flytning::Op, regel);
    ASSERT_TRUE(p.afvisning);
    EXPECT_EQ(p.afvisning->tekst, allerede_oeverst_tekst());
    EXPECT_EQ(numre("Begivenheder"), QStringLiteral("%1=2 %2=1").arg(b1).arg(b2));

    anden->udfoer(QStringLiteral("DELETE FROM Begivenheder WHERE autonr = ?1"), {b2});
    p = flyt(db(), kilde, vist, 2, Flytning::Op, regel);
    ASSERT_TRUE(p.afvisning);
    EXPECT_EQ(p.afvisning->titel, flytning_ikke_mulig_titel());
    EXPECT_EQ(numre("Begivenheder"), QStringLiteral("%1=2").arg(b1));
}

TEST_F(Raekkefoelge, ReparationNummerererHverForaelderForSig)
{
    const qint64 b1 = begivenhed(1, 7, 5);
    const qint64 b2 = begivenhed(1, 7, 5);
    const qint64 b3 = begivenhed(0, 7, 0);
    const qint64 e1 = element(Datering, b1, 4);
    const qint64 e2 = element(Kategori, b1, 4);
    const qint64 e3 = element(Stedsangivelse, b1, 2);
    // Employments of actor b1 and of table 0's record b1, each their own list.
    db().udfoer(QStringLiteral("INSERT INTO Elementer (tabel, post, visnummer) VALUES (4, ?1, 7), (4, ?1, 7), "
                               "(0, ?1, 3)"),
                {b1});
    db().udfoer(QStringLiteral("INSERT INTO Tilknytninger (tabel, post, visnummer) VALUES (1, 7, 3), (1, 7, 3), "
                               "(1, 8, 3)"));
    db().udfoer(QStringLiteral("INSERT INTO Adresser (tabel, post, visnummer) VALUES (4, 1, NULL), (4, 1, 0)"));

    QStringList status;
    // Each parent list is numbered from 1 on its own. Equal numbers are broken by autonr: b1 and
    // b2 both at 5 become 1 and 2, and e3 (2) comes before e1 and e2 (both 4).
    const Reparation r = reparer_raekkefoelge(db(), 1, [&](const QString &s) { status << s; });
    EXPECT_EQ(numre("Begivenheder"), QStringLiteral("%1=1 %2=2 %3=1").arg(b1).arg(b2).arg(b3));
    EXPECT_EQ(numre("Elementer", QStringLiteral("tabel < 0")),
              QStringLiteral("%1=2 %2=3 %3=1").arg(e1).arg(e2).arg(e3));
    // Autonr 4 and 5 are the two employments of actor b1, both at 7, which become 1 and 2. Autonr
    // 6 belongs to table 0's record and gets its own 1.
    EXPECT_EQ(numre("Elementer", QStringLiteral("tabel >= 0")), QStringLiteral("4=1 5=2 6=1"));
    EXPECT_EQ(numre("Tilknytninger"), QStringLiteral("1=1 2=2 3=1"));
    // A NULL and a 0 in the same list are both renumbered, to 1 and 2.
    EXPECT_EQ(numre("Adresser"), QStringLiteral("1=1 2=2"));
    EXPECT_EQ(r.begivenheder, 3);
    EXPECT_EQ(r.elementer, 6);
    EXPECT_EQ(r.tilknytninger, 3);
    EXPECT_EQ(r.adresser, 2);
    EXPECT_TRUE(status.contains(QStringLiteral("Retter elementers rækkefølge  -  100 %")));
    EXPECT_TRUE(status.contains(QStringLiteral("Retter adressers rækkefølge  -  100 %")));

    // Repaired, a swap that was refused goes through.
    const Linjeliste vist = laes_linjer(db(), {Begivenhed, 1, 7}, Adgangsregel(1));
    EXPECT_FALSE(flyt(db(), {Begivenhed, 1, 7}, vist, 3, Flytning::Op, Adgangsregel(1)).afvisning);
    EXPECT_EQ(reparer_raekkefoelge(db(), 1).elementer, 0); // nothing left to mend
    // reparer_raekkefoelge rejects a second argument of 0 with KorvoFejl.
    EXPECT_THROW(reparer_raekkefoelge(db(), 0), KorvoFejl);
}

TEST_F(Raekkefoelge, BegivenhedOgVedhaeftetFilOprettesEnGangOgLogges)
{
    begivenhed(1, 7, 4);
    // The new event takes number 5, one above the existing event's 4. The second identical call
    // finds it instead of inserting again.
    const qint64 b = find_eller_opret_begivenhed(db(), 1, 7, 3, 2);
    EXPECT_EQ(find_eller_opret_begivenhed(db(), 1, 7, 3, 2), b);
    EXPECT_EQ(db().vaerdi(QStringLiteral("SELECT visnummer FROM Begivenheder WHERE autonr = ?1"), {b}).toInt(), 5);
    // Only one matching log row exists, so the repeated call logged nothing.
    EXPECT_EQ(antal(QStringLiteral("SELECT count(*) FROM log WHERE tabel = -2 AND felt = -1 AND tekst = 5 AND af = 2")),
              1);

    // Both files go under a single event of art 292, which is created once, and they are numbered
    // 1 and 2 in that event's list.
    const qint64 f1 = tilknyt_fil(db(), 1, 7, 40, 2);
    const qint64 f2 = tilknyt_fil(db(), 1, 7, 41, 2);
    EXPECT_EQ(numre("Elementer"), QStringLiteral("%1=1 %2=2").arg(f1).arg(f2));
    EXPECT_EQ(antal(QStringLiteral("SELECT count(*) FROM Begivenheder WHERE art = 292 AND tabel = 1 AND post = 7")), 1);
    EXPECT_EQ(antal(QStringLiteral("SELECT count(*) FROM Elementer WHERE tabel = -14 AND Relation = 295")), 2);
    EXPECT_EQ(antal(QStringLiteral("SELECT count(*) FROM log WHERE tabel = -14 AND tekst = 5")), 2);
    // Two event logs: one for the event created above and one for the file event that tilknyt_fil
    // created.
    EXPECT_EQ(antal(QStringLiteral("SELECT count(*) FROM log WHERE tabel = -2")), 2);
}
