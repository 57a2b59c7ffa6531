/*
 * Tests Listeboks, the read-only list shown in field 8 of a Postform, over a material record built
 * in SetUp. The tests cover one text block per rendered line in each view, selection by click and
 * the double-click signal, and the context menu's move, delete, show and go-to items and its view
 * submenu. They also cover how rights and record locks disable those items, and the minus button
 * of the field header. Meddelelsesoptager records messages and gives queued answers to questions.
 */
#include "records/ui/Listeboks.h"
#include "db/Database.h"
#include "elements/Elementarter.h"
#include "records/Postvindue.h"
#include "records/ui/Felthoved.h"
#include "records/ui/Postform.h"
#include "support/Meddelelsesoptager.h"
#include "support/TestDatabase.h"

#include <QAbstractTextDocumentLayout>
#include <QMenu>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <QTextBlock>

#include <gtest/gtest.h>

using namespace korvo;
using namespace korvo::records;
using elements::Visning;

namespace {

// A material record with two events; the first holds a dating, a place and a text.
class ListeboksTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        auto &db = t.db();
        // Record 1 in Materiale, which the events and elements below hang on.
        db.udfoer(
            QStringLiteral("INSERT INTO Materiale (autonr, Journal, Loebenummer, Navn) VALUES (1, 1, 1, 'Stol')"));
        db.udfoer(QStringLiteral("INSERT INTO opslag (autonr, navn) VALUES (9001, 'Fremstilling'), (9002, 'Brug')"));
        db.udfoer(QStringLiteral("INSERT INTO perioder (autonr, tekst) VALUES (1, '1890-1900')"));
        db.udfoer(QStringLiteral("INSERT INTO stednavne (autonr, navn, niveau) VALUES (1, 'Ribe', 8)"));
        // Two events on record 1; visnummer sets their order.
        db.udfoer(QStringLiteral("INSERT INTO Begivenheder (autonr, tabel, post, art, visnummer) VALUES "
                                 "(1, 1, 1, 9001, 1), (2, 1, 1, 9002, 2)"));
        // Three elements on the first event, visnummer 1 to 3: the first has a two-line remark,
        // and the third a text with markup characters.
        db.udfoer(QStringLiteral("INSERT INTO Elementer (autonr, tabel, post, Hovedfelt, Samlet_tekst, Bemaerkninger, "
                                 "visnummer) VALUES (11, -3, 1, 1, NULL, 'Tilstand: god\nFundet: 1950', 1), "
                                 "(12, -4, 1, 1, NULL, NULL, 2), (13, -9, 1, 0, 'Mærket <K> & \"Co\"', NULL, 3)"));
    }

    // Rights go into omg before Postvindue is built, so each call sees them. The old form is
    // destroyed before the Postvindue it was built on is replaced. The window is twice the start
    // size so lines are visible; the result is null if field 8 is not a Listeboks.
    Listeboks *aabn(int rettigheder = 3)
    {
        omg.rettigheder = rettigheder;
        omg.meddelelser = &med;
        form.reset();
        kontrol = std::make_unique<Postvindue>(t.db(), 1, omg);
        form = std::make_unique<Postform>(*kontrol, QStringLiteral("Arial"), 8);
        form->resize(form->startstoerrelse() * 2);
        form->show();
        kontrol->aabn_tabel();
        return qobject_cast<Listeboks *>(form->kontrolTilFelt(8));
    }

    // The middle of block b of the field's document, in viewport coordinates.
    static QPoint midt_i(Listeboks *l, int b)
    {
        const QTextBlock blok = l->document()->findBlockByNumber(b);
        const QRectF r = l->document()->documentLayout()->blockBoundingRect(blok);
        // The point is 30 px into the block so it hits text; the layout uses document coordinates,
        // so the scroll offset is subtracted.
        return QPoint(int(r.left()) + 30, int(r.center().y())) - QPoint(0, l->verticalScrollBar()->value());
    }

    // Finds a menu action by objectName and returns null when absent, which tests use to check
    // that an item is missing.
    static QAction *punkt(QMenu *m, const char *navn) { return m->findChild<QAction *>(QLatin1String(navn)); }

    test::TestDatabase t;
    test::Meddelelsesoptager med;
    Omgivelser omg;
    std::unique_ptr<Postvindue> kontrol;
    std::unique_ptr<Postform> form;
};

} // namespace

TEST_F(ListeboksTest, HverLinjeErEnBlokIAlleVisninger)
{
    Listeboks *l = aabn();
    ASSERT_TRUE(l);
    EXPECT_TRUE(l->isReadOnly());
    for (const Visning v : {Visning::Kort, Visning::Standard, Visning::Komplet, Visning::KompletMedHierarki}) {
        l->saet_visning(v);
        // An empty rendering still has one block, hence the qMax with 1.
        EXPECT_EQ(l->document()->blockCount(), qMax(1, int(l->felt().gengivelse().linjer.size()))) << int(v);
    }
    // The text shows as text, markup characters included.
    EXPECT_TRUE(l->toPlainText().contains(QStringLiteral("Mærket <K> & \"Co\"")));
}

TEST_F(ListeboksTest, KlikVaelgerLinjenOgDobbeltklikMelderDen)
{
    Listeboks *l = aabn();
    l->saet_visning(Visning::Komplet);
    // Block 0 is the first event's heading, block 1 its dating, blocks 2 to 4 the dating's remark.
    QTest::mouseClick(l->viewport(), Qt::LeftButton, {}, midt_i(l, 3));
    EXPECT_EQ(l->felt().valgt(), 2);
    EXPECT_EQ(l->extraSelections().size(), 4); // head line, "Bemærkninger" and two remark lines

    QSignalSpy aktiveret(form.get(), &Postform::elementlinje_aktiveret);
    // Double-clicking the heading emits field 8, the kind Begivenhed and the event's autonr 1.
    QTest::mouseDClick(l->viewport(), Qt::LeftButton, {}, midt_i(l, 0));
    ASSERT_EQ(aktiveret.size(), 1);
    EXPECT_EQ(aktiveret.at(0).at(0).toInt(), 8);
    EXPECT_EQ(aktiveret.at(0).at(1).toInt(), elements::Begivenhed);
    EXPECT_EQ(aktiveret.at(0).at(2).toLongLong(), 1);
}

TEST_F(ListeboksTest, MenuenFlytterDenValgteLinjeOgViserVisningen)
{
    Listeboks *l = aabn();
    l->vaelg(2); // the dating, first element of its event
    std::unique_ptr<QMenu> m(l->lav_menu(nullptr));
    // As the first element of its event, the dating cannot move up but can move down.
    EXPECT_FALSE(punkt(m.get(), "flytOeverst")->isEnabled());
    EXPECT_FALSE(punkt(m.get(), "flytOp")->isEnabled());
    EXPECT_TRUE(punkt(m.get(), "flytNed")->isEnabled());
    QStringList visninger;
    // The submenu lists the four views; only the current one, Standard by default, is checked.
    for (QAction *a : m->findChild<QMenu *>(QStringLiteral("visningsmenu"))->actions())
        visninger << a->text() + (a->isChecked() ? QStringLiteral(" *") : QString());
    EXPECT_EQ(visninger,
              (QStringList {QStringLiteral("Kort"), QStringLiteral("Standard *"), QStringLiteral("Komplet"),
                            QStringLiteral("Komplet med hierarki")}));

    punkt(m.get(), "flytNederst")->trigger();
    EXPECT_EQ(t.db().vaerdi(QStringLiteral("SELECT visnummer FROM Elementer WHERE autonr = 11")).toInt(), 3);
    ASSERT_GT(l->felt().valgt(), 0);
    EXPECT_EQ(l->felt().gengivelse().indeks.linje(l->felt().valgt()).autonr, 11);
    EXPECT_EQ(l->felt().valgt(), 4);
    EXPECT_TRUE(med.beskeder.isEmpty());
}

TEST_F(ListeboksTest, EnLaastPostEllerEnGaestFaarIngenFlytning)
{
    // With Materiale.bruger set, the record counts as locked: the items are disabled and a direct
    // flyt(Op) also leaves element 12 at visnummer 2.
    t.db().udfoer(QStringLiteral("UPDATE Materiale SET bruger = 1"));
    Listeboks *l = aabn();
    l->vaelg(3);
    std::unique_ptr<QMenu> m(l->lav_menu(nullptr));
    for (const char *navn : {"flytOeverst", "flytOp", "flytNed", "flytNederst"})
        EXPECT_FALSE(punkt(m.get(), navn)->isEnabled()) << navn;
    l->flyt(elements::Flytning::Op);
    EXPECT_EQ(t.db().vaerdi(QStringLiteral("SELECT visnummer FROM Elementer WHERE autonr = 12")).toInt(), 2);

    t.db().udfoer(QStringLiteral("UPDATE Materiale SET bruger = 0"));
    // Unlocked again but opened with rights 0, so a reader without rights still gets no move.
    l = aabn(0);
    l->vaelg(3);
    m.reset(l->lav_menu(nullptr));
    EXPECT_FALSE(punkt(m.get(), "flytOp")->isEnabled());
}

TEST_F(ListeboksTest, SletOgVisDenneFoelgerLinjensArt)
{
    t.db().udfoer(QStringLiteral("INSERT INTO aktorer (autonr, Navn) VALUES (4, 'Ane Smed')"));
    // Two elements on the second event, both pointing at actor 4 but with Metode 0 and 4; the menu
    // differs between them.
    t.db().udfoer(QStringLiteral("INSERT INTO Elementer (autonr, tabel, post, Hovedfelt, Metode, visnummer) VALUES "
                                 "(14, -6, 2, 4, 0, 1), (15, -12, 2, 4, 4, 2)"));
    Listeboks *l = aabn();
    l->saet_visning(Visning::Standard);
    // Searches the index for the 1-based line holding that element; 0 means it is not shown.
    const auto linje_for = [&](qint64 autonr) {
        for (int i = 1; i <= l->felt().gengivelse().indeks.antal(); ++i)
            if (l->felt().gengivelse().indeks.linje(i).autonr == autonr)
                return i;
        return 0;
    };
    l->vaelg(linje_for(14));
    std::unique_ptr<QMenu> m(l->lav_menu(nullptr));
    EXPECT_EQ(punkt(m.get(), "slet")->text(), QStringLiteral("Slet deltager"));
    ASSERT_TRUE(punkt(m.get(), "visDenne"));
    EXPECT_EQ(punkt(m.get(), "visDenne")->text(), QStringLiteral("Vis denne aktør"));
    EXPECT_FALSE(punkt(m.get(), "gaaTil"));
    QSignalSpy vis(form.get(), &Postform::vis_i_vindue);
    // Metode 0 gives "Vis denne aktør", which emits vis_i_vindue with 4 and 4; the Metode 4 line
    // instead gets gaaTil, which emits gaa_til_post with 4.
    punkt(m.get(), "visDenne")->trigger();
    ASSERT_EQ(vis.size(), 1);
    EXPECT_EQ(vis.at(0).at(0).toInt(), 4);
    EXPECT_EQ(vis.at(0).at(1).toLongLong(), 4);

    l->vaelg(linje_for(15));
    m.reset(l->lav_menu(nullptr));
    EXPECT_FALSE(punkt(m.get(), "visDenne"));
    QSignalSpy gaa(form.get(), &Postform::gaa_til_post);
    punkt(m.get(), "gaaTil")->trigger();
    ASSERT_EQ(gaa.size(), 1);
    EXPECT_EQ(gaa.at(0).at(0).toInt(), 4);

    // "Slet" asks, deletes the line with the record's index text, and the list no longer shows it.
    l->vaelg(linje_for(14));
    m.reset(l->lav_menu(nullptr));
    QSignalSpy slettet(form.get(), &Postform::elementlinje_slettet);
    // The queued true answers the confirmation question that the deletion asks.
    med.svar << true;
    punkt(m.get(), "slet")->trigger();
    EXPECT_EQ(slettet.size(), 1);
    EXPECT_FALSE(t.db().vaerdi(QStringLiteral("SELECT 1 FROM Elementer WHERE autonr = 14")).isValid());
    // After re-rendering, the deleted line is gone and the selection is reset to 0.
    l->vis();
    EXPECT_EQ(linje_for(14), 0);
    EXPECT_EQ(l->felt().valgt(), 0);
}

TEST_F(ListeboksTest, SletErSlukketIEnLaastPostOgAfvisesIgenVedSletningen)
{
    Listeboks *l = aabn();
    l->vaelg(3);
    std::unique_ptr<QMenu> m(l->lav_menu(nullptr));
    QAction *slet = punkt(m.get(), "slet");
    ASSERT_TRUE(slet && slet->isEnabled());
    // Another user locks the record after the menu opened: the deletion itself refuses.
    t.db().udfoer(QStringLiteral("UPDATE Materiale SET bruger = 2"));
    med.svar << true;
    slet->trigger();
    EXPECT_TRUE(t.db().vaerdi(QStringLiteral("SELECT 1 FROM Elementer WHERE autonr = 12")).isValid());
    // After kontrol->flyt_post() the next menu sees the lock and disables delete.
    kontrol->flyt_post();
    m.reset(l->lav_menu(nullptr));
    EXPECT_FALSE(punkt(m.get(), "slet")->isEnabled());
}

TEST_F(ListeboksTest, MinusknappenSletterDenValgteLinjeEllerBederOmEn)
{
    Listeboks *l = aabn();
    // The header of field 8 is found by the object name felthoved8.
    auto *hoved = form->findChild<Felthoved *>(QStringLiteral("felthoved8"));
    ASSERT_TRUE(hoved && hoved->knapMinus());
    // Selection 0 means no line is chosen, so the minus button only asks for one.
    l->vaelg(0);
    Q_EMIT hoved->MinusKnap();
    ASSERT_FALSE(med.beskeder.isEmpty());
    EXPECT_EQ(med.beskeder.last().tekst, QStringLiteral("Du skal vælge et punkt på listen for at kunne rette det."));

    l->vaelg(3);
    // The autonr is read before deleting, since the index changes afterwards.
    const qint64 autonr = l->felt().gengivelse().indeks.linje(3).autonr;
    med.svar << true;
    Q_EMIT hoved->MinusKnap();
    EXPECT_FALSE(t.db().vaerdi(QStringLiteral("SELECT 1 FROM Elementer WHERE autonr = ?"), {autonr}).isValid());

    // A reader without rights is refused before anything is asked.
    l = aabn(0);
    // aabn destroyed the old form and its header, so the header is looked up again.
    hoved = form->findChild<Felthoved *>(QStringLiteral("felthoved8"));
    l->vaelg(1);
    med.beskeder.clear();
    Q_EMIT hoved->MinusKnap();
    // Exactly one message and no question: the rights check comes before the confirmation.
    ASSERT_EQ(med.beskeder.size(), 1);
    EXPECT_EQ(med.beskeder.first().tekst, QStringLiteral("Du har ikke rettigheder til at foretage ændringer."));
}
