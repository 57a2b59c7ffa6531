/*
 * Tests the form's table view and its field context menu against 120 Materiale records in one
 * journal. The fixture's tjek_aendringer hook returns the member tillad at call time, so a test
 * refuses the save question by setting it false. The Meddelelsesoptager records every message and
 * answers questions from med.svar in order. The tests cover several behaviours: the question
 * before a large table view; row selection moving the controller; cell edits reaching the field;
 * the menu on a record locked by someone else; Ctrl+D and double-click opening the keyword list;
 * field headers riding over their columns; cell editors following scrolling; and one dragged row
 * height applying to all rows.
 */
#include "records/ui/Tabelskema.h"
#include "records/Postvindue.h"
#include "records/Tabelmodel.h"
#include "records/ui/Felthoved.h"
#include "records/ui/Kolonnehoveder.h"
#include "records/ui/NavPanel.h"
#include "records/ui/Postform.h"
#include "support/Meddelelsesoptager.h"
#include "support/TestDatabase.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QHeaderView>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <QTextEdit>

#include <gtest/gtest.h>

using namespace korvo;
using namespace korvo::records;

namespace {

class TabelskemaTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        auto &db = t.db();
        db.udfoer(QStringLiteral("INSERT INTO Journaler (Journalaar, Journalnummer) VALUES (1923, 1)"));
        // The inserts run inside one db.transaktion; row i gets Loebenummer i and the name
        // "Genstand i".
        db.transaktion([&] {
            for (int i = 1; i <= antal; ++i)
                db.udfoer(QStringLiteral("INSERT INTO Materiale (Journal, Loebenummer, Navn, Materialetype) "
                                         "VALUES (1, ?1, ?2, 3)"),
                          {i, QStringLiteral("Genstand %1").arg(i)});
        });
        omg.bruger = 1;
        omg.rettigheder = 3;
        omg.meddelelser = &med;
        // New records always fall in journal 1, the one inserted above.
        omg.aktuel_journal = [] { return qint64(1); };
        // Captures this, so the answer is read from tillad each time the form asks.
        omg.tjek_aendringer = [this](Postvindue &) { return tillad; };
        kontrol = std::make_unique<Postvindue>(t.db(), 1, omg);
        form = std::make_unique<Postform>(*kontrol, QStringLiteral("Arial"), 8);
        form->resize(form->startstoerrelse());
        // Shown before opening so the isVisible checks in the tests reflect the form's real state.
        form->show();
        kontrol->aabn_tabel();
    }

    // Returns a fresh menu or nullptr; the caller owns it, as the unique_ptr in the menu test
    // shows.
    QMenu *menu(int felt) { return form->lav_feltmenu(felt); }
    // Menu items are looked up by object name.
    QAction *punkt(QMenu *m, const char *navn) { return m->findChild<QAction *>(QLatin1String(navn)); }

    // Read in SetUp as the number of records; 120 is a count that triggers the large-selection
    // question.
    int antal = 120;
    bool tillad = true;
    test::TestDatabase t;
    test::Meddelelsesoptager med;
    Omgivelser omg;
    std::unique_ptr<Postvindue> kontrol;
    std::unique_ptr<Postform> form;
};

// The open cell editor, a child of the view's viewport.
QWidget *celleeditor(Tabelskema *g)
{
    // Only direct children of the viewport are searched, and the first line or plain-text editor
    // wins; nullptr when no editor is open.
    for (QWidget *w : g->viewport()->findChildren<QWidget *>(Qt::FindDirectChildrenOnly))
        if (qobject_cast<QLineEdit *>(w) || qobject_cast<QPlainTextEdit *>(w))
            return w;
    return nullptr;
}

} // namespace

TEST_F(TabelskemaTest, StortUdvalgSpoergesFoerstOgNejBliverIFeltvisning)
{
    // The first question is answered no, so the form stays in field view.
    med.svar = {false};
    QTest::keyClick(form->kontrolTilFelt(3), Qt::Key_T, Qt::ControlModifier);
    ASSERT_EQ(med.beskeder.size(), 1);
    EXPECT_TRUE(med.beskeder[0].tekst.startsWith(QStringLiteral("Der er 120 poster i denne tabel")));
    EXPECT_FALSE(form->navPanel()->tabelPaa());
    EXPECT_TRUE(form->kontrolTilFelt(3)->isVisible());

    med.svar = {true};
    // Now answered yes, so the table view replaces the field widgets.
    form->saet_tabelvisning(true);
    ASSERT_TRUE(form->tabelvisning());
    EXPECT_TRUE(form->tabelvisning()->isVisible());
    EXPECT_FALSE(form->kontrolTilFelt(3)->isVisible());
    // Asked once per selection.
    form->saet_tabelvisning(false);
    form->saet_tabelvisning(true);
    // Two messages in all, the refused attempt and the accepted one; switching off and on again
    // asked nothing.
    EXPECT_EQ(med.beskeder.size(), 2);
}

TEST_F(TabelskemaTest, RaekkevalgFlytterVinduetOgAfvisningFoererTabellenTilbage)
{
    med.svar = {true};
    form->saet_tabelvisning(true);
    Tabelskema *g = form->tabelvisning();
    Tabelmodel *m = g->tabelmodel();
    const int navn = m->kolonne(3);
    // Row 5 is record 6, since controller positions count from 1.
    g->setCurrentIndex(m->index(5, navn));
    EXPECT_EQ(kontrol->position(), 6);
    EXPECT_EQ(form->windowTitle(), QStringLiteral("Materiale  -  post 6 af 120"));

    // An edit in the cell goes to the field and shows in the field view.
    g->edit(m->index(5, navn));
    auto *editor = g->findChild<QLineEdit *>();
    ASSERT_TRUE(editor);
    editor->setText(QStringLiteral("Kakkelovn"));
    // The change check now refuses, so the move to row 9 must be undone and the edit kept.
    tillad = false;
    g->setCurrentIndex(m->index(9, navn)); // the save question answered "Annullér"
    EXPECT_EQ(kontrol->position(), 6);
    EXPECT_TRUE(kontrol->snavset());
    EXPECT_EQ(kontrol->felt(3)->tekst, QStringLiteral("Kakkelovn"));
    // Polls the event loop until the view's current row is back on row 5.
    QTRY_COMPARE(g->currentIndex().row(), 5);
    EXPECT_EQ(m->data(m->index(5, navn)).toString(), QStringLiteral("Kakkelovn"));

    form->saet_tabelvisning(false);
    // Back in field view, the cell edit shows in the field widget.
    EXPECT_EQ(qobject_cast<QTextEdit *>(form->kontrolTilFelt(3))->toPlainText(), QStringLiteral("Kakkelovn"));
}

TEST_F(TabelskemaTest, FeltmenuenKopiererOgsaaILaasteFelter)
{
    auto *beskrivelse = qobject_cast<QTextEdit *>(form->kontrolTilFelt(4));
    std::unique_ptr<QMenu> m(menu(4));
    ASSERT_TRUE(m);
    EXPECT_EQ(m->objectName(), QStringLiteral("feltmenu"));
    EXPECT_FALSE(m->findChild<QMenu *>(QStringLiteral("dispositionspunkt"))); // nobody fills them here
    EXPECT_EQ(menu(7), nullptr); // the collections list has its own menu

    // Locked by another user: copying works, changing does not, and the message comes only
    // when the user tries to change the text.
    t.db().udfoer(QStringLiteral("UPDATE Materiale SET bruger = 2, Beskrivelse = 'Sort og blank' WHERE autonr = 1"));
    // Redisplays the record so the form sees the lock held by user 2 and the new description.
    kontrol->genvis();
    beskrivelse->selectAll();
    // A fresh menu is built after locking and selecting, so it reflects the new enabled states.
    m.reset(menu(4));
    EXPECT_TRUE(punkt(m.get(), "kopier")->isEnabled());
    EXPECT_FALSE(punkt(m.get(), "klip")->isEnabled());
    EXPECT_FALSE(punkt(m.get(), "saetInd")->isEnabled());
    punkt(m.get(), "kopier")->trigger();
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("Sort og blank"));

    // Neither the arrow nor Ctrl+C changes the text, so no message; typing X does and gives
    // exactly one.
    QTest::keyClick(beskrivelse, Qt::Key_Right);
    QTest::keyClick(beskrivelse, Qt::Key_C, Qt::ControlModifier);
    EXPECT_TRUE(med.beskeder.isEmpty());
    QTest::keyClick(beskrivelse, Qt::Key_X);
    ASSERT_EQ(med.beskeder.size(), 1);
    EXPECT_EQ(med.beskeder[0].tekst, QStringLiteral("Du kan ikke rette dette felt, før du har låst posten op."));
    // Ctrl+D says it once for the field, however long the key is held.
    QTest::keyClick(beskrivelse, Qt::Key_D, Qt::ControlModifier);
    QTest::keyClick(beskrivelse, Qt::Key_D, Qt::ControlModifier);
    EXPECT_EQ(med.beskeder.size(), 2);
    // The text is still unchanged after all of these keys.
    EXPECT_EQ(beskrivelse->toPlainText(), QStringLiteral("Sort og blank"));
}

TEST_F(TabelskemaTest, CtrlDAabnerStikordslistenIEtFritekstfelt)
{
    QTextEdit *aabnet = nullptr;
    Feltkroge k;
    // Records the field the list was opened for and returns true.
    k.stikordsliste = [&](QTextEdit *felt) {
        aabnet = felt;
        return true;
    };
    form->saet_kroge(k);
    auto *beskrivelse = qobject_cast<QTextEdit *>(form->kontrolTilFelt(4));
    QTest::keyClick(beskrivelse, Qt::Key_D, Qt::ControlModifier);
    EXPECT_EQ(aabnet, beskrivelse);
    aabnet = nullptr;
    QTest::keyClick(form->kontrolTilFelt(3), Qt::Key_D, Qt::ControlModifier); // one line: no list
    EXPECT_EQ(aabnet, nullptr);
    // A double-click in the viewport opens the list as well.
    QTest::mouseDClick(beskrivelse->viewport(), Qt::LeftButton);
    EXPECT_EQ(aabnet, beskrivelse);
}

TEST_F(TabelskemaTest, FelthovederneStaarOverKolonnerneOgFoelgerMed)
{
    med.svar = {true};
    Felthoved *navn = form->felthoved(3);
    // Field-view geometry, compared after returning from table view.
    const QRect i_feltvisning = navn->geometry();
    form->saet_tabelvisning(true);
    Tabelskema *g = form->tabelvisning();
    Kolonnehoveder *hoveder = g->kolonnehoveder();
    const int k = g->tabelmodel()->kolonne(3);
    // In table view the field header lives inside the column header area.
    ASSERT_TRUE(hoveder->isAncestorOf(navn));
    EXPECT_TRUE(navn->isVisible());

    // Within its column, after a resize and a horizontal scroll alike.
    const auto over_kolonnen = [&] {
        const int x = hoveder->sectionViewportPosition(k);
        return navn->x() > x && navn->x() < x + 5 && navn->geometry().right() < x + hoveder->sectionSize(k)
            && navn->width() > hoveder->sectionSize(k) - 10;
    };
    EXPECT_TRUE(over_kolonnen());
    hoveder->resizeSection(k, 400);
    EXPECT_TRUE(over_kolonnen());
    // The scroll check needs the view to be horizontally scrollable.
    ASSERT_GT(g->horizontalScrollBar()->maximum(), 0);
    g->horizontalScrollBar()->setValue(g->horizontalScrollBar()->maximum());
    EXPECT_TRUE(over_kolonnen());

    // A press on its caption searches as in the field view.
    g->horizontalScrollBar()->setValue(0);
    // MouseUp is the signal the caption press emits for searching.
    QSignalSpy klik(navn, &Felthoved::MouseUp);
    const QPoint p = navn->geometry().topLeft() + QPoint(8, 5);
    // Confirms the point hits the header itself before the click is sent.
    ASSERT_EQ(hoveder->viewport()->childAt(p), navn);
    QTest::mouseClick(navn, Qt::LeftButton, {}, QPoint(8, 5));
    EXPECT_EQ(klik.count(), 1);

    form->saet_tabelvisning(false);
    // Leaving table view returns the header to the form, visible and at its old geometry.
    EXPECT_EQ(navn->parentWidget(), form.get());
    EXPECT_TRUE(navn->isVisible());
    EXPECT_EQ(navn->geometry(), i_feltvisning);
}

TEST_F(TabelskemaTest, CelleeditorenFoelgerSinCelleGennemRulning)
{
    med.svar = {true};
    form->saet_tabelvisning(true);
    Tabelskema *g = form->tabelvisning();
    Tabelmodel *m = g->tabelmodel();
    g->setCurrentIndex(m->index(5, m->kolonne(3)));
    // A line and a long text (which reaches below its cell).
    for (const int felt : {3, 4}) {
        SCOPED_TRACE(felt);
        const QModelIndex celle = m->index(5, m->kolonne(felt));
        g->setCurrentIndex(celle);
        g->edit(celle);
        QWidget *editor = celleeditor(g);
        ASSERT_TRUE(editor);
        // The row just above the top: nothing of the editor shows over other rows.
        g->scrollTo(m->index(6, 0), QAbstractItemView::PositionAtTop);
        ASSERT_EQ(g->rowAt(0), 6);
        // Fully outside the viewport both with row 6 at the top and with the view scrolled to the
        // bottom.
        EXPECT_FALSE(editor->geometry().intersects(g->viewport()->rect()));
        g->verticalScrollBar()->setValue(g->verticalScrollBar()->maximum());
        EXPECT_FALSE(editor->geometry().intersects(g->viewport()->rect()));
        // Back in view: over its cell again, still open.
        g->verticalScrollBar()->setValue(0);
        EXPECT_EQ(editor->geometry().topLeft(), g->visualRect(celle).topLeft());
        EXPECT_TRUE(editor->isVisible());
        EXPECT_EQ(celleeditor(g), editor); // still open
        // Moving to another column closes the editor; flushing DeferredDelete destroys it so the
        // next round's celleeditor finds only the new one.
        g->setCurrentIndex(m->index(5, m->kolonne(2))); // closes the editor
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

TEST_F(TabelskemaTest, EnTraekketRaekkehoejdeGaelderAlleRaekker)
{
    med.svar = {true};
    form->saet_tabelvisning(true);
    Tabelskema *g = form->tabelvisning();
    Tabelmodel *m = g->tabelmodel();
    QHeaderView *v = g->verticalHeader();
    // The starting height, checked at the end to differ from 40 so the test proves a real change.
    const int foer = g->rowHeight(0);
    const QModelIndex celle = m->index(0, m->kolonne(3));
    g->edit(celle);
    QWidget *editor = celleeditor(g);
    ASSERT_TRUE(editor);

    // Dragging row 3 to 40 pixels sets rows 0, 3 and 119 alike, and the editor open on row 0
    // follows its cell.
    v->resizeSection(3, 40);
    for (const int r : {0, 3, 119})
        EXPECT_EQ(g->rowHeight(r), 40) << r;
    EXPECT_EQ(editor->geometry(), g->visualRect(celle));
    EXPECT_GE(editor->height(), 39);
    // Too low, or nearly as high as the view: the drag is ignored.
    v->resizeSection(7, 14);
    // Viewport height minus 20 counts as nearly as high as the view.
    v->resizeSection(8, g->viewport()->height() - 20);
    for (const int r : {0, 7, 8, 119})
        EXPECT_EQ(g->rowHeight(r), 40) << r;
    EXPECT_NE(foer, 40);
}
