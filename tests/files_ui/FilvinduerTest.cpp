/*
 * Exercises the file panels, the preview widget and the file browser against a temporary test
 * database and two temporary folders, one used as the archive folder and one holding source files.
 * The fixture fills a Filmiljoe before each test. Its current-record callback reads the post field
 * on every call, so a test can switch records by assigning to it. Source images are generated with
 * libvips and handed to a panel through a synthetic drop event or a direct add call. Results are
 * checked through the database query functions and through the panels' child widgets, found by
 * type or object name.
 */
#include "files/ui/Filvinduer.h"
#include "files/Billeder.h"
#include "files/Browserstier.h"
#include "files/Filoversigt.h"
#include "files/ui/Billedvisning.h"
#include "support/Meddelelsesoptager.h"
#include "support/TestDatabase.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QDropEvent>
#include <QFile>
#include <QKeyEvent>
#include <QLabel>
#include <QListView>
#include <QListWidget>
#include <QMimeData>
#include <QProgressBar>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeView>
#include <QUrl>

#include <gtest/gtest.h>
#include <vips/vips8>

using namespace korvo;
using namespace korvo::files;
using namespace korvo::files::ui;

namespace {

// Members are built in declaration order, so the database and both temporary folders already exist
// when the constructor body fills the Filmiljoe from them.
class Filvindue : public testing::Test
{
protected:
    Filvindue()
    {
        // The Filmiljoe's db field points at the test database, so the filhenvisninger and
        // alle_filer queries in the tests see what a drop or an add registered.
        m.db = &t.db();
        m.tilfoejelse.arkivmappe = arkiv.path();
        m.tilfoejelse.rettigheder = 1;
        m.tilfoejelse.bruger = 1;
        // With billedmax 200, a 500 x 250 source gets a 200 x 100 work copy, the size the first
        // test expects in the preview description.
        m.tilfoejelse.billedmax = 200;
        // The lambda captures this and reads post at each call instead of copying it, so assigning
        // post = 6 and rereading moves the panel to another record; the first value, 1, matches
        // the filhenvisninger(…, 1, …) queries.
        m.aktuel_post = [this] { return std::pair<int, qint64> {1, post}; };
    }
    // Writes a 500 x 250 three-band 8-bit sRGB image, every pixel 120, into the source folder
    // under the given name and returns its path. The image engine must run first; a failed start
    // is recorded by EXPECT_TRUE but does not stop the test.
    QString billede(const QString &navn)
    {
        EXPECT_TRUE(start_billedmotor());
        const QString sti = kilder.path() + QLatin1Char('/') + navn;
        (vips::VImage::black(500, 250, vips::VImage::option()->set("bands", 3)) + 120)
            .cast(VIPS_FORMAT_UCHAR)
            .copy(vips::VImage::option()->set("interpretation", VIPS_INTERPRETATION_sRGB))
            .write_to_file(QFile::encodeName(sti).constData());
        return sti;
    }
    // Delivers a drop of the given paths as local-file URLs at point (10, 10) with a copy action.
    // The widget is reached through a QObject reference because QWidget::event is protected while
    // QObject::event is public; the virtual call still lands in the widget's own handler.
    void slip(QWidget &w, const QStringList &stier)
    {
        QMimeData d;
        QList<QUrl> urls;
        for (const QString &s : stier)
            urls << QUrl::fromLocalFile(s);
        d.setUrls(urls);
        QDropEvent e(QPointF(10, 10), Qt::CopyAction, &d, Qt::LeftButton, Qt::NoModifier);
        // Straight to the widget: the application would route a drop to the target of a real drag.
        static_cast<QObject &>(w).event(&e);
    }

    test::TestDatabase t;
    QTemporaryDir arkiv, kilder;
    Filmiljoe m;
    qint64 post = 5;
};

} // namespace

// Drops an image and a stub PDF on a references panel and checks that both are tied to the pair
// (1, 5) the callback returns, are listed, and are previewed according to whether a work copy
// exists.
TEST_F(Filvindue, SlipPaaHenvisningerKnytterTilDenAktuellePostOgViserBilledet)
{
    Filpanel p(Filpanel::Art::Henvisninger, m);
    p.resize(900, 600);
    // The PDF holds only its header bytes, which is enough to register it but gives it no work
    // copy, as the description check below shows.
    const QString pdf = kilder.path() + QStringLiteral("/brev.pdf");
    QFile f(pdf);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("%PDF-1.4");
    f.close();
    slip(p, {billede(QStringLiteral("a.png")), pdf});

    // h[0] is the image and h[1] the PDF, the drop order, which the preview checks rely on.
    const QList<Filraekke> h = filhenvisninger(t.db(), 1, 5);
    ASSERT_EQ(h.size(), 2);
    EXPECT_EQ(p.findChild<QListWidget *>()->count(), 2);
    // The last new file is current; a document without a work copy says so.
    EXPECT_EQ(p.aktuel_fil(), h[1].autonr);
    EXPECT_EQ(p.billedvisning()->beskrivelse(), QStringLiteral("Der er ingen arbejdskopi"));
    p.vaelg_fil(h[0].autonr);
    // 200 x 100 is the work copy, not the 500 x 250 source: the long side shrinks to billedmax 200
    // and the short side halves with it.
    EXPECT_EQ(p.billedvisning()->beskrivelse(), QStringLiteral("Billede  -  200 x 100 punkter"));

    // Another record shows only its own references.
    post = 6;
    p.genlaes();
    EXPECT_EQ(p.findChild<QListWidget *>()->count(), 0);
}

// Drops the whole source folder on the all-files panel and changes the new file's access through
// the combo box.
TEST_F(Filvindue, AdgangslistenSkifterFilensAdgang)
{
    Filpanel p(Filpanel::Art::AlleFiler, m);
    // A dropped folder brings its files.
    billede(QStringLiteral("b.png"));
    slip(p, {kilder.path()});
    auto *adgang = p.findChild<QComboBox *>(QStringLiteral("ComboAdgang"));
    ASSERT_NE(adgang, nullptr);
    // The access combo has five entries, and index 3 is picked.
    ASSERT_EQ(adgang->count(), 5);
    // setCurrentIndex alone does not emit activated, which Qt sends only for user choices, so the
    // signal is raised by hand to reach the panel's handler.
    adgang->setCurrentIndex(3);
    Q_EMIT adgang->activated(3);
    // Exactly one file, because the folder held only b.png when it was dropped.
    ASSERT_EQ(alle_filer(t.db()).size(), 1);
    EXPECT_EQ(alle_filer(t.db()).at(0).adgang, 3);
    EXPECT_EQ(filhenvisninger(t.db(), 1, 5).size(), 0); // dropped on all files: registered only
}

// Stops a six-file batch with a queued Escape, then checks that the panel is idle, only part of
// the batch was registered, the stop was reported and the progress bar is hidden again.
TEST_F(Filvindue, EscapeStopperEnIgangvaerendeTilfoejelse)
{
    test::Meddelelsesoptager med;
    m.meddelelser = &med;
    m.tilfoejelse.traade = 2; // the calling thread then reports progress while the workers convert
    QStringList stier;
    for (int i = 0; i < 6; ++i)
        stier << billede(QStringLiteral("s%1.png").arg(i));
    Filpanel p(Filpanel::Art::AlleFiler, m);
    // The key waits in the queue until the batch lets events through.
    QCoreApplication::postEvent(&p, new QKeyEvent(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier));
    p.tilfoej(stier, false);
    EXPECT_FALSE(p.arbejder());
    // Fewer than six rows proves that the stop cut the batch short; the exact count depends on how
    // far the workers got.
    EXPECT_LT(alle_filer(t.db()).size(), stier.size());
    ASSERT_FALSE(med.beskeder.isEmpty());
    EXPECT_TRUE(med.beskeder.last().tekst.startsWith(QStringLiteral("Tilføjelsen blev stoppet.")));
    EXPECT_FALSE(p.findChild<QProgressBar *>(QStringLiteral("filfremdrift"))->isVisible());

    // Without Escape everything is added.
    p.tilfoej({billede(QStringLiteral("t.png"))}, false);
    // The new file is expected as the last row of alle_filer, with only its file name stored as
    // the original, not the source path.
    EXPECT_EQ(alle_filer(t.db()).last().original, QStringLiteral("t.png"));
}

// Fills Filer with 25 PDF rows directly and checks that the thumbnail list holds one page of them
// while the scroll bar spans all 25.
TEST_F(Filvindue, ThumbnailsVisesEnSideAfGangen)
{
    // Rows are numbered 1 to 25, so file n sits at scroll position n - 1.
    for (int i = 1; i <= 25; ++i)
        t.db().udfoer(QStringLiteral("INSERT INTO Filer (autonr, Original, Filtype) VALUES (?1, ?2, 9)"),
                      {i, QStringLiteral("dok%1.pdf").arg(i)});
    Filpanel p(Filpanel::Art::AlleFiler, m);
    p.resize(900, 600);
    // Shown and given one event pass before genlaes, so the reload happens with the panel at its
    // final size.
    p.show();
    QCoreApplication::processEvents();
    p.genlaes();
    auto *liste = p.findChild<QListWidget *>();
    auto *rulle = p.findChild<QScrollBar *>(QStringLiteral("thumbnailrulle"));
    ASSERT_TRUE(liste && rulle);
    const int side = p.sidestoerrelse();
    ASSERT_GT(side, 1);
    ASSERT_LT(side, 25);
    EXPECT_EQ(liste->count(), side);
    // The bar runs over positions 0 to 24, one per file, and pages by the page size.
    EXPECT_EQ(rulle->maximum(), 24);
    EXPECT_EQ(rulle->pageStep(), side);

    // The bar moves to the last file: its page is loaded and it is current.
    rulle->setValue(24);
    EXPECT_EQ(p.aktuel_fil(), 25);
    // The last page starts at 24 / side * side. With side 10 that is position 20, so the list
    // holds 25 - 20 = 5 thumbnails and row 0 is file 21.
    EXPECT_EQ(liste->count(), 25 - 24 / side * side);
    EXPECT_EQ(liste->currentItem()->text(), QStringLiteral("dok25.pdf"));
    EXPECT_TRUE(liste->currentItem()->isSelected()); // framed, though the list never had the focus
    // A click on a thumbnail makes its file current.
    liste->setCurrentRow(0);
    EXPECT_EQ(p.aktuel_fil(), 24 / side * side + 1);
    // File 2 is at position 1 on the first page, so a full page comes back and the bar moves to 1.
    p.vaelg_fil(2);
    EXPECT_EQ(liste->count(), side);
    EXPECT_EQ(rulle->value(), 1);
}

// Loads previews in the background and checks that the description says so while loading, that a
// newer request replaces an older one, and that a missing file shows the supplied text.
TEST_F(Filvindue, ForhaandsvisningenLaesesUdenforVinduetsTraad)
{
    const QString a = billede(QStringLiteral("a.png"));
    const QString b = billede(QStringLiteral("b.png"));
    Billedvisning v;
    v.resize(400, 300);
    // The spy counts vist emissions, so the test can prove that the overtaken request for a.png is
    // never shown.
    QSignalSpy vist(&v, &Billedvisning::vist);
    v.vis_i_baggrunden(a, QStringLiteral("Billede"), QStringLiteral("Fil ikke fundet"));
    EXPECT_TRUE(v.beskrivelse().startsWith(QStringLiteral("Indlæser a.png"))); // the window goes on meanwhile
    // Overtaken before it arrives: only the newest request is shown.
    v.vis_i_baggrunden(b, QStringLiteral("Billede"), QStringLiteral("Fil ikke fundet"));
    // Waits up to 10 seconds for the first vist; a timeout fails the test instead of hanging it.
    ASSERT_TRUE(vist.wait(10000));
    EXPECT_EQ(v.sti(), b);
    // The preview reports the source's own 500 x 250 size, because vis_i_baggrunden is given the
    // original path directly.
    EXPECT_EQ(v.beskrivelse(), QStringLiteral("Billede  -  500 x 250 punkter"));
    // One more event pass lets any late result for a.png arrive; the count staying at 1 shows that
    // it was dropped.
    QCoreApplication::processEvents();
    EXPECT_EQ(vist.count(), 1);

    v.vis_i_baggrunden(kilder.path() + QStringLiteral("/findes-ikke.png"), QStringLiteral("Billede"),
                       QStringLiteral("Fil ikke fundet"));
    ASSERT_TRUE(vist.wait(10000));
    // The third argument is the text shown when the path cannot be read.
    EXPECT_EQ(v.beskrivelse(), QStringLiteral("Fil ikke fundet"));
}

// Checks the browser's remembered folders, its refusal to rename in the archive folder, and the
// switch between the detail and icon views.
TEST_F(Filvindue, BrowserensStierHuskesOgEnUtilgaengeligKanFjernes)
{
    test::Meddelelsesoptager med;
    const QString vaek = kilder.path() + QStringLiteral("/findes ikke");
    // Saves two paths for user 1, the first of them nonexistent, with filtype 1; saet_bruger then
    // loads both into the combo.
    gem_browservalg(t.db(), 1, Browservalg {{vaek, kilder.path()}, 1});
    Filbrowser b;
    b.saet_bruger(&t.db(), 1, &med, kilder.path(), arkiv.path());
    auto *stier = b.findChild<QComboBox *>(QStringLiteral("ComboStier"));
    ASSERT_TRUE(stier);
    ASSERT_EQ(stier->count(), 2);

    // A folder that is gone is offered for removal, and Yes forgets it for good.
    med.svar << true;
    // Emitting activated for index 0 picks the missing folder as a user would; setCurrentIndex
    // would not emit it.
    Q_EMIT stier->activated(0);
    ASSERT_FALSE(med.beskeder.isEmpty());
    EXPECT_EQ(med.beskeder.last().titel, QStringLiteral("Ugyldig sti"));
    EXPECT_EQ(b.stier(), QStringList {kilder.path()});
    // The removal is written back to the database, and the saved filtype is kept.
    EXPECT_EQ(laes_browservalg(t.db(), 1).stier, QStringList {kilder.path()});
    EXPECT_EQ(laes_browservalg(t.db(), 1).filtype, 1);

    // F2 in the archive folder refuses before anything is renamed.
    b.vis_mappe(arkiv.path());
    QTest::keyClick(b.findChild<QTreeView *>(QStringLiteral("ListView1")), Qt::Key_F2);
    EXPECT_EQ(med.beskeder.last().titel, QStringLiteral("Arbejdskopimappen bør ikke ændres manuelt"));

    // F4 shows icons, F3 the details again, with the same selection.
    auto *detaljer = b.findChild<QTreeView *>(QStringLiteral("ListView1"));
    auto *ikoner = b.findChild<QListView *>(QStringLiteral("Ikonvisning"));
    ASSERT_TRUE(ikoner);
    // isVisible stays false for a widget that was never shown, so the browser is shown before the
    // view checks.
    b.show();
    QTest::keyClick(detaljer, Qt::Key_F4);
    EXPECT_TRUE(ikoner->isVisible());
    // Both views share one selection model, so a selection made in one is the selection in the
    // other.
    EXPECT_EQ(ikoner->selectionModel(), detaljer->selectionModel());
    QTest::keyClick(ikoner, Qt::Key_F3);
    EXPECT_TRUE(detaljer->isVisible());
}

// Fits a 500 x 250 image into a 1400 x 1000 view and expects at least one label pixmap wider than
// the source, so fitting scales a small image up.
TEST_F(Filvindue, TilpasFylderBilledomraadetOgsaaMedEtLilleBillede)
{
    const QString a = billede(QStringLiteral("lille.png")); // 500 x 250
    Billedvisning v;
    v.resize(1400, 1000);
    v.show();
    v.vis(a, QStringLiteral("Billede"), QStringLiteral("Fil ikke fundet"));
    QCoreApplication::processEvents();
    v.saet_zoom(0);
    int bredest = 0;
    // The picture is looked for among all labels by their pixmaps, so the test does not depend on
    // which label holds it.
    for (const QLabel *l : v.findChildren<QLabel *>())
        if (!l->pixmap().isNull())
            bredest = std::max(bredest, l->pixmap().width());
    EXPECT_GT(bredest, 500);
}
