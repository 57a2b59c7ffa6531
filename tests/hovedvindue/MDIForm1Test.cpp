/*
 * Tests the main MDI window on a temporary test database and a temporary program folder that holds
 * the help page and the notes file. The fixture builds a SessionState for a given user, then
 * creates and starts the window with its text prompt replaced by a queue of answers. Its helpers
 * list the open windows while checking each window button against its window, read menu texts, and
 * read a record form's background. Tests drive the window through its actions, window-button
 * clicks and emitted signals, then check the windows, the menus, the database and the messages the
 * recorder collected.
 */
#include "app/ui/MDIForm1.h"
#include "app/Menuer.h"
#include "app/Soegestyring.h"
#include "app/Vinduesknapper.h"
#include "app/Vinduesopsaetning.h"
#include "app/ui/FormBlok.h"
#include "app/ui/FormHjaelp.h"
#include "app/ui/Main.h"
#include "app/ui/Minim_knap.h"
#include "app/ui/Vinduesbjaelke.h"
#include "db/Database.h"
#include "platform/IniFil.h"
#include "platform/KorvoFejl.h"
#include "platform/Logfil.h"
#include "records/Postvindue.h"
#include "records/ui/NavPanel.h"
#include "records/ui/Postform.h"
#include "records/ui/Postvinduer.h"
#include "session/Brugerindstillinger.h"
#include "session/SessionState.h"
#include "support/Meddelelsesoptager.h"
#include "support/TestDatabase.h"

#include <QAction>
#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QGuiApplication>
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTextBrowser>
#include <QTextCursor>
#include <QTextEdit>
#include <QTimer>

#include <gtest/gtest.h>

using namespace korvo;
using namespace korvo::app;
using P = Menupunkt;

namespace {

class MDIForm1Test : public ::testing::Test
{
protected:
    // Adds a guest with rights 0, started as user 2 below, and journal 1975/1, which the record
    // tests use.
    void SetUp() override
    {
        // The program's folder with its help page; the notes file goes there too.
        QDir(mappe.path()).mkpath(QStringLiteral("hjælp"));
        // The help page is copied from the source tree, so the help window has a real page to load
        // and topics have anchors to point at.
        QFile::copy(QStringLiteral(KORVO_KILDEMAPPE "/hjaelp/Korvo hjælp.html"),
                    mappe.filePath(QStringLiteral("hjælp/Korvo hjælp.html")));
        t.db().udfoer(QStringLiteral("INSERT INTO brugere (Navn, Rettigheder) VALUES ('Gæst', 0)"));
        t.db().udfoer(QStringLiteral("INSERT INTO Journaler (Journalaar, Journalnummer) VALUES (1975, 1)"));
    }

    // Destroys the window and then runs pending deferred deletes, so objects queued with
    // deleteLater are deleted before the folder and database members go.
    void TearDown() override
    {
        hoved.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // Opens the test database file for the session, reads the user's rights and settings, takes
    // the saved organisation, then builds, shows and starts the window. It can be called again
    // after resetting hoved to start a fresh window on the same data.
    MDIForm1 &start(int bruger)
    {
        s.programmappe = mappe.path();
        s.inimappe = mappe.path();
        s.database.db = db::Database::aabn(t.sti());
        s.bruger = bruger;
        s.rettigheder
            = s.db().vaerdi(QStringLiteral("SELECT Rettigheder FROM brugere WHERE autonr = ?1"), {bruger}).toInt();
        s.indstillinger = session::brugerindstillinger(s.db(), bruger, session::Indstillingsmiljoe {});
        s.organisering = s.indstillinger.organisering;
        hoved = std::make_unique<MDIForm1>(s, m);
        // Each text prompt takes the next entry of navne; an empty queue answers nullopt, as a
        // cancelled prompt would, so the queue's size tells whether a prompt was shown.
        hoved->spoerg_tekst = [this](const QString &, const QString &, const QString &) -> std::optional<QString> {
            if (navne.isEmpty())
                return std::nullopt;
            return navne.takeFirst();
        };
        hoved->show();
        hoved->start();
        return *hoved;
    }

    // Returns the indices of windows that exist and are not hidden, and expects each button's open
    // state to match its window, so every check of open windows also checks the buttons.
    QList<int> aabne() const
    {
        QList<int> ud;
        for (int i = 0; i < AntalVinduer; ++i) {
            QMdiSubWindow *w = hoved->vindue(i);
            EXPECT_EQ(hoved->vinduesknap(i)->aaben(), w && !w->isHidden()) << i;
            if (w && !w->isHidden())
                ud << i;
        }
        return ud;
    }

    // Menu texts without separators, with ✓ appended to each checked item; the texts keep Qt's &&
    // escape for a literal ampersand.
    QStringList menupunkter(QMenu *menu) const
    {
        QStringList ud;
        for (QAction *a : menu->actions())
            if (!a->isSeparator())
                ud << a->text() + (a->isChecked() ? QStringLiteral(" ✓") : QString());
        return ud;
    }

    // Window background colour of the record form for the given table.
    QColor baggrund(int tabel) const { return hoved->postvinduer()->form(tabel)->palette().color(QPalette::Window); }

    QTemporaryDir mappe;
    test::TestDatabase t;
    session::SessionState s;
    test::Meddelelsesoptager m;
    QStringList navne;
    std::unique_ptr<MDIForm1> hoved;
};

} // namespace

// A guest sees only permitted items, and a hidden item that is triggered anyway is refused in its
// handler.
TEST_F(MDIForm1Test, MenuerEfterRettighederOgRettighederTjekkesIHandlingen)
{
    MDIForm1 &h = start(2); // a guest
    EXPECT_FALSE(h.handling(P::Redigere)->isVisible());
    EXPECT_FALSE(h.handling(P::Skabeloner)->isVisible());
    EXPECT_FALSE(h.handling(P::Vinduesfarver)->isVisible());
    EXPECT_TRUE(h.handling(P::Afslut)->isVisible());
    EXPECT_EQ(h.handling(P::Afslut)->shortcut(), QKeySequence(QStringLiteral("Ctrl+Q")));
    EXPECT_FALSE(h.handling(P::Sortering)); // never shown, never made
    EXPECT_FALSE(h.handling(P::TilfoejSoegeresultat)->isVisible());
    EXPECT_TRUE(h.handling(P::Soeg)->isVisible());
    EXPECT_TRUE(h.handling(P::Soeg)->isEnabled());

    // A hidden item reached anyway is refused where it runs.
    navne = {QStringLiteral("Gæstens titel")};
    h.handling(P::Programtitel)->trigger();
    EXPECT_EQ(m.beskeder.size(), 1);
    EXPECT_EQ(m.beskeder.value(0).tekst, QStringLiteral("Du har ikke rettigheder til at bruge denne funktion."));
    EXPECT_EQ(h.windowTitle(), QStringLiteral("Korvo  -  Ikke registreret"));
    // navne still holds its one entry, so no prompt was shown before the refusal.
    EXPECT_EQ(navne.size(), 1);
}

TEST_F(MDIForm1Test, StartOgVinduesknapper)
{
    // The first start applies the standard layout, enables every window button, and lets button 11
    // open help.
    MDIForm1 &h = start(1);
    // A database without layouts gets the standard one, and the user starts with it.
    EXPECT_EQ(s.db().vaerdi(QStringLiteral("SELECT vinduesopsaetning FROM brugere WHERE autonr = 1")).toString(),
              QStringLiteral("Standard"));
    // The standard layout opens windows 0, 1, 2, 4 and 5.
    EXPECT_EQ(aabne(), (QList<int> {0, 1, 2, 4, 5}));
    const QList<Vinduesplacering> vist = laes_placeringer(h.opsaetningsdata());
    const QList<Vinduesplacering> standard = standardplaceringer();
    ASSERT_EQ(vist.size(), standard.size());
    // Each placement matches the standard one in table and in position, to within 0.01.
    for (qsizetype i = 0; i < vist.size(); ++i) {
        EXPECT_EQ(vist[i].tabel, standard[i].tabel);
        EXPECT_NEAR(vist[i].venstre, standard[i].venstre, 0.01);
        EXPECT_NEAR(vist[i].top, standard[i].top, 0.01);
    }
    // Every window is part of the program now: every button works.
    for (int i = 0; i < AntalVinduesknapper; ++i)
        EXPECT_TRUE(h.vinduesknap(i)->isEnabled()) << i;

    // Closing a window is a click on its button, and the button shows it again.
    h.vindue(4)->close();
    EXPECT_EQ(aabne(), (QList<int> {0, 1, 2, 5}));
    // Clicks toggle: 4 comes back, and 8, closed until now, opens.
    h.vinduesknap_klik(4);
    h.vinduesknap_klik(8);
    EXPECT_EQ(aabne(), (QList<int> {0, 1, 2, 4, 5, 8}));
    // Button 11 opens help: the show-help item is checked and the browser has a page loaded.
    h.vinduesknap_klik(11);
    EXPECT_TRUE(h.handling(P::VisHjaelp)->isChecked());
    EXPECT_FALSE(h.hjaelpevindue()->browser()->source().isEmpty());
}

TEST_F(MDIForm1Test, OrganiseringFarverMaterialevinduet)
{
    MDIForm1 &h = start(1);
    EXPECT_EQ(baggrund(1), QColor(192, 255, 255));
    // Organisation 2 recolours window 1 and its button with window 2's standard colour, (192, 255,
    // 192), and is saved as modus 1; switching back restores (192, 255, 255) and modus 0.
    EXPECT_TRUE(h.saet_organisering(2));
    EXPECT_EQ(baggrund(1), QColor(192, 255, 192));
    EXPECT_EQ(h.vinduesknap(1)->backColor(), QColor(192, 255, 192));
    // The record window for table 1 receives the new organisation as well.
    EXPECT_EQ(h.postvinduer()->kontrol(1)->omgivelser().organisering, 2);
    EXPECT_TRUE(h.handling(P::OrganiserSamlinger)->isChecked());
    EXPECT_FALSE(h.handling(P::OrganiserJournaler)->isChecked());
    EXPECT_EQ(s.db().vaerdi(QStringLiteral("SELECT modus FROM brugere WHERE autonr = 1")).toInt(), 1);
    // The open windows do not change with the organisation.
    EXPECT_EQ(aabne(), (QList<int> {0, 1, 2, 4, 5}));

    h.handling(P::OrganiserJournaler)->trigger();
    EXPECT_EQ(baggrund(1), QColor(192, 255, 255));
    EXPECT_EQ(s.db().vaerdi(QStringLiteral("SELECT modus FROM brugere WHERE autonr = 1")).toInt(), 0);
}

// Saves the layout under a name with an ampersand and switches between it and the standard layout
// through the restore menu and by name.
TEST_F(MDIForm1Test, GemSomOgSkiftMellemOpsaetninger)
{
    MDIForm1 &h = start(1);
    // Window 4 is closed first, so the new layout differs from the standard one.
    h.vinduesknap_klik(4);
    navne = {QStringLiteral("Uden aktører & bøger")};
    h.handling(P::GemOpsaetningSom)->trigger();
    // The name shows with && so that Qt displays a literal ampersand instead of a mnemonic, and
    // the new layout is checked as the current one.
    EXPECT_EQ(menupunkter(h.menu(P::Vinduesopsaetninger)),
              (QStringList {QStringLiteral("&Gem"), QStringLiteral("Gem s&om"), QStringLiteral("&Slet"),
                            QStringLiteral("Standard"), QStringLiteral("Uden aktører && bøger ✓")}));
    EXPECT_EQ(menupunkter(h.gendanMenu()),
              (QStringList {QStringLiteral("Standard"), QStringLiteral("Uden aktører && bøger ✓")}));
    EXPECT_EQ(aabne(), (QList<int> {0, 1, 2, 5}));

    // The restore menu's first entry is the standard layout; choosing it reopens window 4.
    h.gendanMenu()->actions().at(0)->trigger();
    EXPECT_EQ(aabne(), (QList<int> {0, 1, 2, 4, 5}));
    EXPECT_EQ(menupunkter(h.gendanMenu()),
              (QStringList {QStringLiteral("Standard ✓"), QStringLiteral("Uden aktører && bøger")}));
    // vaelg_opsaetning takes the plain name, without the menu escape.
    h.vaelg_opsaetning(QStringLiteral("Uden aktører & bøger"));
    EXPECT_EQ(aabne(), (QList<int> {0, 1, 2, 5}));

    // Deleting the current layout leaves every window closed until another is chosen.
    h.handling(P::SletOpsaetning)->trigger();
    EXPECT_EQ(aabne(), QList<int> {});
    EXPECT_EQ(menupunkter(h.gendanMenu()), QStringList {QStringLiteral("Standard")});
    EXPECT_TRUE(m.beskeder.isEmpty());
}

// With point-and-help on, items and window buttons show their help topic instead of acting.
TEST_F(MDIForm1Test, PegehjaelpViserEmnetIStedetForAtUdfoere)
{
    MDIForm1 &h = start(1);
    h.handling(P::Pegehjaelp)->trigger();
    EXPECT_TRUE(h.pegehjaelp());
    h.handling(P::Afslut)->trigger();
    // Afslut does not quit; the help window, 11, opens at the filer.afslut anchor instead.
    EXPECT_TRUE(h.isVisible());
    EXPECT_FALSE(h.vindue(11)->isHidden());
    EXPECT_EQ(h.hjaelpevindue()->browser()->source().fragment(), QStringLiteral("filer.afslut"));
    // Window 4 was already open and stays open: the click only showed the button's topic.
    h.vinduesknap_klik(4);
    EXPECT_FALSE(h.vindue(4)->isHidden());
    EXPECT_EQ(h.hjaelpevindue()->browser()->source().fragment(), QStringLiteral("knap.Minim_knap"));
    // Items not built yet can be pointed at, and only then.
    ASSERT_TRUE(h.handling(P::KonverterDispositionspunkter)->isEnabled());
    h.handling(P::KonverterDispositionspunkter)->trigger();
    EXPECT_EQ(h.hjaelpevindue()->browser()->source().fragment(), QStringLiteral("filer.oprydning.konvertér"));
    h.handling(P::Pegehjaelp)->trigger();
    EXPECT_FALSE(h.pegehjaelp());
    EXPECT_FALSE(h.handling(P::KonverterDispositionspunkter)->isEnabled());
    // With point-and-help off, the same button closes window 4 again.
    EXPECT_TRUE(m.beskeder.isEmpty());
    h.vinduesknap_klik(4);
    EXPECT_TRUE(h.vindue(4)->isHidden());
}

// Notes are written to noter.html when added and on close; vent shows progress in the title and a
// bar until gendan_titel.
TEST_F(MDIForm1Test, NotesblokOgStatuslinje)
{
    MDIForm1 &h = start(1);
    bool afsluttet = false;
    // ved_afslutning is called when the window closes, which the flag records.
    h.ved_afslutning = [&] { afsluttet = true; };
    // Adding a note opens the notes window, 8, and writes noter.html in the program folder at
    // once.
    h.tilfoej_note(QStringLiteral("<b>Husk journal 1975/1</b>"));
    EXPECT_FALSE(h.vindue(8)->isHidden());
    QFile f(mappe.filePath(QStringLiteral("noter.html")));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_TRUE(QString::fromUtf8(f.readAll()).contains(QStringLiteral("Husk journal 1975/1")));
    f.close();

    // The title gets the text and then the percent after three spaces, and the bar shows the
    // number.
    h.vent(QStringLiteral("Indekserer begivenheder i Journaler"), QStringLiteral("12 %"), 12);
    EXPECT_EQ(h.windowTitle(), QStringLiteral("Korvo  -  Indekserer begivenheder i Journaler   12 %"));
    auto *fremdrift = h.findChild<QProgressBar *>(QStringLiteral("fremdrift"));
    EXPECT_FALSE(fremdrift->isHidden());
    EXPECT_EQ(fremdrift->value(), 12);
    // An empty text keeps the previous one, so only the percent changes.
    h.vent(QString(), QStringLiteral("13 %"));
    EXPECT_EQ(h.windowTitle(), QStringLiteral("Korvo  -  Indekserer begivenheder i Journaler   13 %"));
    // gendan_titel restores the normal title and hides the bar.
    h.gendan_titel();
    EXPECT_EQ(h.windowTitle(), QStringLiteral("Korvo  -  Ikke registreret"));
    EXPECT_TRUE(fremdrift->isHidden());

    // Text typed into the notes window without a save is written on close: a new FormBlok on the
    // same file reads both the added note and the typed line.
    h.notesblok()->tekst()->append(QStringLiteral("Skrevet før lukning"));
    EXPECT_TRUE(h.close());
    EXPECT_TRUE(afsluttet);
    FormBlok igen(mappe.filePath(QStringLiteral("noter.html")));
    EXPECT_TRUE(igen.tekst()->toPlainText().contains(QStringLiteral("Skrevet før lukning")));
    EXPECT_TRUE(igen.tekst()->toPlainText().contains(QStringLiteral("Husk journal 1975/1")));
}

// Undo is enabled only while the record holds a change, and turns off again when the typed
// character is removed.
TEST_F(MDIForm1Test, FortrydSlukkesNaarRettelsenErFjernetIgen)
{
    MDIForm1 &h = start(1);
    h.postvinduer()->aabn_alle();
    // Field 3 of the table 0 form is expected to be a QTextEdit.
    auto *felt = qobject_cast<QTextEdit *>(h.postvinduer()->form(0)->kontrolTilFelt(3));
    ASSERT_TRUE(felt);
    h.activateWindow();
    QCoreApplication::processEvents();
    felt->setFocus();
    QCoreApplication::processEvents();
    // Asserting the focus stops the test early if the platform did not give the field focus.
    ASSERT_EQ(QApplication::focusWidget(), felt);
    ASSERT_TRUE(h.postvinduer()->kontrol(0)->har_post());
    ASSERT_FALSE(felt->isReadOnly());
    const auto fortryd = [&] {
        // aboutToShow makes the menu update its items as opening it would, and the enabled state
        // is read afterwards.
        Q_EMIT h.menu(P::Redigere)->aboutToShow();
        return h.handling(P::Fortryd)->isEnabled();
    };
    EXPECT_FALSE(fortryd());
    QTextCursor c = felt->textCursor();
    c.movePosition(QTextCursor::End);
    c.insertText(QStringLiteral("x"));
    // The typed character marks the record as changed.
    EXPECT_TRUE(h.postvinduer()->kontrol(0)->snavset());
    EXPECT_TRUE(fortryd());
    // Removed by hand: the field's own undo history remains, but there is nothing to undo.
    c.deletePreviousChar();
    EXPECT_FALSE(h.postvinduer()->kontrol(0)->snavset());
    EXPECT_FALSE(fortryd());
}

// A change of screen geometry reapplies the current layout and undoes manual opens and closes.
TEST_F(MDIForm1Test, SkaermskiftAnvenderOpsaetningenIgen)
{
    MDIForm1 &h = start(1);
    // Closes 0 and opens 8 by hand.
    h.vinduesknap_klik(0);
    h.vinduesknap_klik(8);
    EXPECT_EQ(aabne(), (QList<int> {1, 2, 4, 5, 8}));
    QScreen *skaerm = QGuiApplication::primaryScreen();
    // The available geometry is re-emitted unchanged; the signal alone triggers the reapply.
    Q_EMIT skaerm->availableGeometryChanged(skaerm->availableGeometry());
    // Back to the standard set: 0 is reopened and 8 closed.
    EXPECT_EQ(aabne(), (QList<int> {0, 1, 2, 4, 5}));
}

namespace {

// A search whose database fails once it is asked.
struct FejlendeSoegning : Soegestyring
{
    // When set, every aktiv call throws KorvoFejl with code 3260.
    bool fejler = false;
    bool aktiv(int) const override
    {
        if (fejler)
            throw KorvoFejl(3260, QStringLiteral("Databasen er låst"));
        return false;
    }
    void slaa_fra(int) override { }
    void slaa_til(int) override { }
    void filter(int) override { }
    void fuldt_filter() override { }
};

} // namespace

// The all-criteria click asks the search which tables are active. The thrown KorvoFejl is caught
// and reported as one message whose title names the handler, and nothing escapes the signal.
TEST_F(MDIForm1Test, AlleKriterierFejlMeldesUdenAtSlippeUd)
{
    MDIForm1 &h = start(1);
    FejlendeSoegning soeg;
    h.saet_soegestyring(&soeg);
    soeg.fejler = true;
    EXPECT_NO_THROW(Q_EMIT h.vinduesbjaelke()->alleKriterierKlik());
    ASSERT_EQ(m.beskeder.size(), 1);
    EXPECT_EQ(m.beskeder.value(0).titel, QStringLiteral("Fejl i MDIForm1.Felthovedtotal_Click"));
    // The search is detached before soeg goes out of scope, so the window is not left holding its
    // address.
    h.saet_soegestyring(nullptr);
}

// The database chooser opens existing files only, hides its new-folder button and is read-only.
TEST(Databasevaelger, TilbyderIngenNyMappe)
{
    const std::unique_ptr<QFileDialog> d = databasevaelger();
    EXPECT_EQ(d->windowTitle(), QStringLiteral("Vælg database"));
    EXPECT_EQ(d->fileMode(), QFileDialog::ExistingFile);
    // Shown first, so the button's visibility can be checked.
    d->show();
    auto *ny_mappe = d->findChild<QWidget *>(QStringLiteral("newFolderButton"));
    ASSERT_NE(ny_mappe, nullptr);
    EXPECT_FALSE(ny_mappe->isVisible());
    EXPECT_TRUE(d->testOption(QFileDialog::ReadOnly)); // no new folder in the context menu either
    d->reject();
}

// The organising window is the active subwindow: window 0 at start, window 2 after organisation 2,
// and again after the bar's restore click.
TEST_F(MDIForm1Test, DetOrganiserendeVindueErAktivt)
{
    MDIForm1 &h = start(1);
    EXPECT_EQ(h.mdiArea()->currentSubWindow(), h.vindue(0));
    EXPECT_TRUE(h.saet_organisering(2));
    EXPECT_EQ(h.mdiArea()->currentSubWindow(), h.vindue(2));
    // Another window is activated by hand first, so the restore has something to undo.
    h.mdiArea()->setActiveSubWindow(h.vindue(5));
    Q_EMIT h.vinduesbjaelke()->gendanKlik();
    EXPECT_EQ(h.mdiArea()->currentSubWindow(), h.vindue(2));
}

// The log window opens inside the work area, and a closed window that lay outside the area no
// longer widens the scroll ranges.
TEST_F(MDIForm1Test, LogvinduetStarterIArbejdsfladenOgLukkedeVinduerEfterladerIngenRullepaneler)
{
    MDIForm1 &h = start(1);
    // The visible work area in viewport coordinates.
    const QRect flade(QPoint(0, 0), h.mdiArea()->viewport()->size());
    // Window 7 opens wholly inside the area and is then closed again.
    h.vinduesknap_klik(7);
    EXPECT_TRUE(flade.contains(h.vindue(7)->geometry()));
    h.vinduesknap_klik(7);

    // Scroll ranges with no window outside the area, kept for comparison.
    const int vandret = h.mdiArea()->horizontalScrollBar()->maximum();
    const int lodret = h.mdiArea()->verticalScrollBar()->maximum();
    h.vinduesknap_klik(8);
    // Moving window 8 past the corner widens the range; closing it has to shrink both ranges back.
    h.vindue(8)->move(flade.right() + 200, flade.bottom() + 200);
    EXPECT_GT(h.mdiArea()->horizontalScrollBar()->maximum(), vandret);
    h.vinduesknap_klik(8);
    EXPECT_EQ(h.mdiArea()->horizontalScrollBar()->maximum(), vandret);
    EXPECT_EQ(h.mdiArea()->verticalScrollBar()->maximum(), lodret);
}

// While a dialog is registered in front of the record windows, the bar's mode switch is off, and
// organisation changes and window clicks have no effect.
TEST_F(MDIForm1Test, EnDialogForanPostvindueneSlukkerMenuerOgVinduesbjaelke)
{
    MDIForm1 &h = start(1);
    // The same address is handed to aabnet here and to lukket below.
    int dialog = 0;
    h.postvinduer()->dialoger().aabnet(&dialog);
    EXPECT_FALSE(h.vinduesbjaelke()->modusS()->isEnabled());
    // F11/F12 reach their items although the menus are off.
    h.handling(P::OrganiserSamlinger)->trigger();
    Q_EMIT h.vinduesbjaelke()->modusKlik(2);
    h.vinduesknap_klik(4);
    // Neither the item nor the bar's mode click changed the organisation, and the click on button
    // 4 left its window open.
    EXPECT_EQ(h.organisering(), 0);
    EXPECT_FALSE(h.vindue(4)->isHidden());
    h.postvinduer()->dialoger().lukket(&dialog);
    EXPECT_TRUE(h.vinduesbjaelke()->modusS()->isEnabled());
    // With the dialog closed, the same item works.
    h.handling(P::OrganiserSamlinger)->trigger();
    EXPECT_EQ(h.organisering(), 2);
}

// A user with rights 1 neither sees the compress item nor gets it to run when it is triggered.
TEST_F(MDIForm1Test, KomprimeringKraeverRettighederOver1)
{
    t.db().udfoer(QStringLiteral("INSERT INTO brugere (Navn, Rettigheder) VALUES ('Medarbejder', 1)"));
    // seneste_autonr gives the new user's number.
    const int medarbejder = int(t.db().seneste_autonr());
    // Counts brugeroplysninger rows of type komprimeret before and after the refused trigger.
    auto bestilt = [this] {
        return t.db()
            .vaerdi(QStringLiteral("SELECT count(*) FROM brugeroplysninger WHERE Type = 'komprimeret'"))
            .toInt();
    };
    const int foer = bestilt();
    MDIForm1 &h = start(medarbejder);
    EXPECT_FALSE(h.handling(P::Komprimer)->isVisible());
    h.handling(P::Komprimer)->trigger();
    ASSERT_EQ(m.beskeder.size(), 1);
    EXPECT_EQ(m.beskeder.value(0).tekst, QStringLiteral("Du har ikke rettigheder til at bruge denne funktion."));
    EXPECT_EQ(bestilt(), foer);
}

// The chosen list view is saved for the user and restored on the next start, and the two repair
// items pick up an element added directly in the database.
TEST_F(MDIForm1Test, ListevisningenGemmesForBrugerenOgReparationerneTegnerListerneIgen)
{
    // One material, Stol, in journal 1975/1, with one event of kind 9001.
    t.db().udfoer(QStringLiteral("INSERT INTO Materiale (Journal, Loebenummer, Navn) SELECT autonr, 1, 'Stol' FROM "
                                 "Journaler WHERE Journalaar = 1975"));
    const qint64 stol = t.db().seneste_autonr();
    t.db().udfoer(QStringLiteral("INSERT INTO opslag (autonr, navn) VALUES (9001, 'Fremstilling')"));
    t.db().udfoer(QStringLiteral("INSERT INTO Begivenheder (tabel, post, art, visnummer) VALUES (1, ?1, 9001, 1)"),
                  {stol});
    const qint64 begivenhed = t.db().seneste_autonr();
    // Text of field 8 in the table 1 form, or a marker when that field is not a QTextEdit, so a
    // missing field fails the contains check with a readable text.
    const auto listetekst = [this] {
        auto *felt = qobject_cast<QTextEdit *>(hoved->postvinduer()->form(1)->kontrolTilFelt(8));
        return felt ? felt->toPlainText() : QStringLiteral("intet felt");
    };
    {
        MDIForm1 &h = start(1);
        // gaa_til moves table 1's window to the new material.
        h.gaa_til(1, stol);
        EXPECT_TRUE(h.handling(P::ListeStandard)->isChecked());
        h.handling(P::ListeKomplet)->trigger();
        EXPECT_TRUE(h.handling(P::ListeKomplet)->isChecked());
        // The complete view reaches the table 1 record window as listevisning 2.
        EXPECT_EQ(hoved->postvinduer()->kontrol(1)->omgivelser().listevisning, 2);

        // An element added behind the window's back shows after the repair, with its message.
        t.db().udfoer(
            QStringLiteral("INSERT INTO Elementer (tabel, post, Samlet_tekst, visnummer) VALUES (-9, ?1, 'Mærket', 5)"),
            {begivenhed});
        h.handling(P::ReparerRaekkefoelge)->trigger();
        ASSERT_EQ(m.beskeder.size(), 1);
        EXPECT_EQ(m.beskeder.value(0).tekst,
                  QStringLiteral("Rækkefølgen i begivenhederne er repareret. Nyt nummer fik: 1 element."));
        EXPECT_EQ(m.beskeder.value(0).titel, QStringLiteral("Reparér rækkefølgen i begivenheder"));
        EXPECT_TRUE(listetekst().contains(QStringLiteral("Mærket"))) << listetekst().toStdString();
        // The index repair writes the element's text into the material's Begivenheder column.
        h.handling(P::ReparerIndeksering)->trigger();
        EXPECT_TRUE(t.db()
                        .vaerdi(QStringLiteral("SELECT Begivenheder FROM Materiale"))
                        .toString()
                        .contains(QStringLiteral("Mærket")));
        EXPECT_EQ(h.windowTitle(), QStringLiteral("Korvo  -  Ikke registreret"));
    }
    // The first window is destroyed and its deferred deletes are run before a second start on the
    // same database.
    hoved.reset();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // The next start of the same user shows the lists as chosen.
    MDIForm1 &h = start(1);
    EXPECT_TRUE(h.handling(P::ListeKomplet)->isChecked());
    EXPECT_EQ(hoved->postvinduer()->kontrol(1)->omgivelser().listevisning, 2);
}

// Opening the event editor on a record with unsaved changes asks first: Annuller keeps the change
// and opens nothing, while Ja saves the change and opens the editor.
TEST_F(MDIForm1Test, BegivenhedsredigeringenAabnerFoerstNaarPostensRettelserErGemt)
{
    MDIForm1 &h = start(1);
    h.postvinduer()->aabn_alle();
    records::Postvindue *j = h.postvinduer()->kontrol(0);
    ASSERT_TRUE(j->har_post());
    // Closes the editor should it open, so a fault shows as a failure rather than a hang.
    bool aabnet = false;
    // A zero timer fires inside the editor's modal loop if one starts and closes the active modal
    // widget, recording that it opened; if nothing opened, it fires in the later event pass and
    // finds nothing.
    const auto rediger = [&] {
        QTimer::singleShot(0, [&] {
            if (QWidget *w = QApplication::activeModalWidget()) {
                aabnet = true;
                w->close();
            }
        });
        h.postvinduer()->rediger_begivenhed(0, -2, 0);
        QCoreApplication::processEvents();
    };

    j->tekst_aendret(3, QStringLiteral("Gave fra skolen"));
    m.svar3 = {platform::Meddelelser::Svar::Annuller};
    rediger();
    EXPECT_FALSE(aabnet);
    EXPECT_TRUE(j->snavset()); // the typing stays
    ASSERT_FALSE(m.beskeder.isEmpty());
    EXPECT_EQ(m.beskeder.last().titel, QStringLiteral("Bekræft ændringer"));

    m.svar3 = {platform::Meddelelser::Svar::Ja};
    rediger();
    EXPECT_TRUE(aabnet);
    EXPECT_FALSE(j->snavset());
    // Ja saved the typed text into the journal's bemaerkninger column.
    EXPECT_EQ(
        t.db().vaerdi(QStringLiteral("SELECT count(*) FROM journaler WHERE bemaerkninger = 'Gave fra skolen'")).toInt(),
        1);
}

// The file window, 3, lists the files of the record window last activated: none for table 1,
// brev.pdf for table 0, none for table 4.
TEST_F(MDIForm1Test, FilvinduetFoelgerDetPostvindueDerSidstBlevBrugt)
{
    // A file on the journal's event, none on any material.
    t.db().udfoer(QStringLiteral("INSERT INTO Filer (autonr, Original, beskrivelse) VALUES (1, 'brev.pdf', 'Brev')"));
    t.db().udfoer(
        QStringLiteral("INSERT INTO Begivenheder (autonr, tabel, post, art, visnummer) VALUES (1, 0, 1, 3, 1)"));
    t.db().udfoer(QStringLiteral("INSERT INTO Elementer (tabel, post, Hovedfelt, visnummer) VALUES (-14, 1, 1, 1)"));
    MDIForm1 &h = start(1);
    h.postvinduer()->aabn_alle();
    // Subwindow 3 holds the file panel, whose list is found by type.
    QMdiSubWindow *filvindue = h.vindue(3);
    ASSERT_TRUE(filvindue);
    auto *liste = filvindue->widget()->findChild<QListWidget *>();
    ASSERT_TRUE(liste);

    Q_EMIT h.postvinduer()->form(1)->aktiveret(1);
    EXPECT_EQ(liste->count(), 0);
    Q_EMIT h.postvinduer()->form(0)->aktiveret(0);
    ASSERT_EQ(liste->count(), 1);
    EXPECT_EQ(liste->item(0)->text(), QStringLiteral("brev.pdf"));
    Q_EMIT h.postvinduer()->form(4)->aktiveret(4);
    EXPECT_EQ(liste->count(), 0);
}

// A search the database rejects is reported, switched off, and the window shows its records again
// without it.
TEST_F(MDIForm1Test, EtVinduesAfvisteSoegningSlaasFraOgVinduetVisesIgen)
{
    t.db().udfoer(QStringLiteral("INSERT INTO Materiale (Journal, Loebenummer, Navn) VALUES (1, 1, 'Kiste')"));
    MDIForm1 &h = start(1);
    h.postvinduer()->aabn_alle();
    records::Postvindue *mat = h.postvinduer()->kontrol(1);
    ASSERT_TRUE(mat->har_post());
    // A filter the database refuses, as an engine limit would.
    mat->saet_soegefilter({QStringLiteral("ingen_saadan_kolonne = ?"), {1}});
    // aabn_tabel runs the query at once; the rejection empties the window, and the message arrives
    // in the next event pass.
    mat->aabn_tabel();
    EXPECT_FALSE(mat->har_post());
    QCoreApplication::processEvents();
    ASSERT_FALSE(m.beskeder.isEmpty());
    EXPECT_EQ(m.beskeder.last().titel, QStringLiteral("Søgningen kan ikke gennemføres"));
    const QString tekst = m.beskeder.last().tekst;
    EXPECT_TRUE(tekst.contains(QStringLiteral("Det ugyldige søgekriterium er: "))
                && tekst.contains("ingen_saadan_kolonne"))
        << tekst.toStdString();
    EXPECT_TRUE(mat->har_post()); // shown again without the search
}

// Choosing a collection borrows the collection window's form into a modal dialog that shows all
// collections, then returns it hidden, at its old geometry, showing only the material's
// collections.
TEST_F(MDIForm1Test, SamlingsvinduetVaelgerForRedigeringenOgStillesTilbage)
{
    t.db().udfoer(QStringLiteral("INSERT INTO Samlinger (autonr, Samlingstype, Samlingsnummer, Navn) VALUES "
                                 "(1, 1, 1, 'Gårdarkiv'), (2, 1, 2, 'Skoler')"));
    t.db().udfoer(
        QStringLiteral("INSERT INTO Materiale (autonr, Journal, Loebenummer, Navn) VALUES (1, 1, 1, 'Kiste')"));
    t.db().udfoer(
        QStringLiteral("INSERT INTO Tilknytninger (tabel, post, Samling, Primaer, visnummer) VALUES (1, 1, 1, 1, 1)"));
    MDIForm1 &h = start(1);
    ASSERT_EQ(h.organisering(), 0);
    h.postvinduer()->aabn_alle();
    records::Postvindue *saml = h.postvinduer()->kontrol(2);
    records::Postform *form = h.postvinduer()->form(2);
    QMdiSubWindow *ramme = h.vindue(2);
    ASSERT_EQ(saml->antal(), 1); // the material's collections only
    // The frame is hidden and its geometry noted, to check that the form returns to it unchanged.
    ramme->hide();
    const QRect foer = ramme->geometry();

    // OK takes the collection shown: the typed text found "Skoler" among all collections.
    bool i_dialog = false;
    // The checks run inside the dialog's event loop; vaelg_post returns only after the OK click at
    // their end.
    QTimer::singleShot(0, [&] {
        QWidget *d = QApplication::activeModalWidget();
        ASSERT_TRUE(d);
        // The form's top-level window is the dialog itself, so the form was moved into it.
        i_dialog = d->objectName() == QStringLiteral("FormSamlingerValg") && form->window() == d;
        EXPECT_EQ(saml->antal(), 2);
        EXPECT_EQ(saml->aktuelt_autonr(), 2);
        EXPECT_EQ(form->navPanel()->knapTekstOK(), QStringLiteral("OK"));
        EXPECT_EQ(form->navPanel()->knapTekstAnnuller(), QStringLiteral("Annullér"));
        // The window's own dialogs are not offered while it chooses.
        h.postvinduer()->rediger_begivenhed(2, -2, 0);
        EXPECT_EQ(m.beskeder.last().tekst,
                  QStringLiteral("Denne funktion er ikke tilgængelig, når du er ved at vælge en samling"));
        // A change not yet saved keeps OK off.
        saml->tekst_aendret(4, QStringLiteral("Skolearkiver"));
        EXPECT_FALSE(form->navPanel()->knapTekstOKEnabled());
        saml->genvis();
        EXPECT_TRUE(form->navPanel()->knapTekstOKEnabled());
        form->navPanel()->klik(records::NavPanel::TekstOK);
    });
    const auto valgt = h.postvinduer()->vaelg_post(&h, -1, 0, QStringLiteral("skol"));
    EXPECT_TRUE(i_dialog);
    ASSERT_TRUE(valgt);
    // data carries the collection number and tekst its name.
    EXPECT_EQ(valgt->data, 2);
    EXPECT_EQ(valgt->tekst, QStringLiteral("Skoler"));
    // Back in its frame, hidden as it was, where it was, with the material's collections.
    EXPECT_EQ(ramme->widget(), form);
    EXPECT_TRUE(ramme->isHidden());
    EXPECT_EQ(ramme->geometry(), foer);
    EXPECT_EQ(saml->antal(), 1);
    EXPECT_TRUE(form->navPanel()->knapTekstOK().isEmpty());

    // Annullér chooses nothing.
    QTimer::singleShot(0, [&] { form->navPanel()->klik(records::NavPanel::TekstAnnuller); });
    EXPECT_FALSE(h.postvinduer()->vaelg_post(&h, -1, 1, QString()));
    EXPECT_EQ(ramme->widget(), form);
}

// vis_i_vindue(4, 2) from another form opens hidden window 4, marks its button open and moves it
// to record 2.
TEST_F(MDIForm1Test, VisDenneAktoerViserVinduetPaaAktoeren)
{
    t.db().udfoer(QStringLiteral("INSERT INTO aktorer (autonr, Navn) VALUES (1, 'Ane'), (2, 'Bo'), (3, 'Cai')"));
    MDIForm1 &h = start(1);
    h.postvinduer()->aabn_alle();
    QMdiSubWindow *ramme = h.vindue(4);
    ramme->hide();
    Q_EMIT h.postvinduer()->form(1)->vis_i_vindue(4, 2);
    EXPECT_FALSE(ramme->isHidden());
    EXPECT_TRUE(h.vinduesknap(4)->aaben());
    EXPECT_EQ(h.postvinduer()->kontrol(4)->aktuelt_autonr(), 2);
}

// vaelg_post with -14 borrows the all-files panel into a FormFilerValg dialog, where the text BREV
// finds brev.pdf despite the different case.
TEST_F(MDIForm1Test, AlleFilerVaelgerEnFilForRedigeringen)
{
    t.db().udfoer(QStringLiteral("INSERT INTO Filer (autonr, Original, beskrivelse, Adgang) VALUES "
                                 "(1, 'kort.jpg', 'Kort over byen', 0), (2, 'brev.pdf', '', 0)"));
    MDIForm1 &h = start(1);
    h.postvinduer()->aabn_alle();
    QMdiSubWindow *ramme = h.vindue(6);
    ASSERT_TRUE(ramme);
    QWidget *panel = ramme->widget();
    QTimer::singleShot(0, [&] {
        QWidget *d = QApplication::activeModalWidget();
        ASSERT_TRUE(d);
        EXPECT_EQ(d->objectName(), QStringLiteral("FormFilerValg"));
        EXPECT_EQ(panel->window(), d);
        d->findChild<QPushButton *>(QStringLiteral("CommandOK"))->click();
    });
    const auto valgt = h.postvinduer()->vaelg_post(&h, -14, 0, QStringLiteral("BREV"));
    ASSERT_TRUE(valgt);
    EXPECT_EQ(valgt->data, 2);
    EXPECT_EQ(valgt->tekst, QStringLiteral("brev.pdf"));
    // After the dialog, the panel is back in window 6's frame.
    EXPECT_EQ(ramme->widget(), panel);
}
