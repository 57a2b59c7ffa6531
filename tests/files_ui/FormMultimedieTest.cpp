/*
 * Tests the multimedia settings dialog and the dialog that rebuilds work copies at a new size,
 * each against a temporary test database, a message recorder and a temporary archive folder. The
 * settings tests type into line edits found by object name, call accept, and check the recorded
 * messages, the dialog result and the values read back with laes_multimedie. The work-copy test
 * first registers three generated images. It then selects their size group, posts an Escape before
 * koer to cancel the run, and runs it again to completion.
 */
#include "files/ui/FormMultimedie.h"

#include "files/Billeder.h"
#include "files/Tilfoejelse.h"
#include "support/Meddelelsesoptager.h"
#include "support/TestDatabase.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QFile>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTemporaryDir>
#include <QToolButton>

#include <gtest/gtest.h>
#include <vips/vips8>

using namespace korvo;
using namespace korvo::files;
using namespace korvo::files::ui;

namespace {

class Multimedievindue : public testing::Test
{
protected:
    // The user is the lowest autonr in brugere, so the tests do not depend on the number the test
    // database gives its first user.
    Multimedievindue() { bruger = int(t.db().vaerdi(QStringLiteral("SELECT min(autonr) FROM brugere")).toLongLong()); }
    // Finds a line edit by object name; it yields nullptr when the dialog has none, which the
    // tests assert before use.
    QLineEdit *felt(QWidget &w, const char *navn) { return w.findChild<QLineEdit *>(QString::fromLatin1(navn)); }

    test::TestDatabase t;
    test::Meddelelsesoptager med;
    QTemporaryDir arkiv;
    int bruger = 1;
};

} // namespace

// Each invalid number blocks accept with its own message and leaves the typed text in place; valid
// input is saved for the user.
TEST_F(Multimedievindue, ForkerteTalGiverBeskedenOgBliverStaaendeRigtigeGemmes)
{
    FormMultimedie f(t.db(), bruger, 1, arkiv.path(), med);
    QLineEdit *kvalitet = felt(f, "TextKvalitet");
    QLineEdit *max = felt(f, "TextBilledmax");
    ASSERT_TRUE(kvalitet && max);
    EXPECT_EQ(kvalitet->text(), QStringLiteral("70"));
    EXPECT_EQ(max->text(), QStringLiteral("600"));

    kvalitet->setText(QStringLiteral("0"));
    f.accept();
    ASSERT_EQ(med.beskeder.size(), 1);
    EXPECT_EQ(
        med.beskeder[0].tekst,
        QStringLiteral("JPEG kvaliteten skal angives med et tal mellem 1 og 100 - standardværdien 70 anbefales."));
    // A refused accept leaves the dialog unaccepted with the bad text still in the field, so it
    // can be corrected.
    EXPECT_NE(f.result(), QDialog::Accepted);
    EXPECT_EQ(kvalitet->text(), QStringLiteral("0"));

    kvalitet->setText(QStringLiteral("85"));
    max->setText(QStringLiteral("stor"));
    f.accept();
    // The quality is valid now, so the second message concerns only the non-numeric size.
    ASSERT_EQ(med.beskeder.size(), 2);
    EXPECT_TRUE(med.beskeder[1].tekst.startsWith(QStringLiteral("Den maximale billedstørrelse skal angives")));
    // The resize button checks the size field the same way.
    f.findChild<QPushButton *>(QStringLiteral("CommandRetStoerrelse"))->click();
    ASSERT_EQ(med.beskeder.size(), 3);
    EXPECT_TRUE(med.beskeder[2].tekst.startsWith(QStringLiteral("Arbejdskopiernes billedstørrelse er ugyldig")));

    max->setText(QStringLiteral("1200"));
    // vaelg_viser stands in for the file picker, so the plus button takes this path without
    // opening a dialog.
    f.vaelg_viser = [] { return QStringLiteral("/usr/bin/feh"); };
    f.findChild<QToolButton *>(QStringLiteral("PlusViser"))->click();
    felt(f, "TextPrefix")->setText(QStringLiteral("-F"));
    f.findChild<QComboBox *>(QStringLiteral("ComboKopiAndre"))->setCurrentIndex(3);
    f.accept();
    EXPECT_EQ(f.result(), QDialog::Accepted);
    // Still three messages, because the successful accept adds none.
    EXPECT_EQ(med.beskeder.size(), 3);
    const Multimedieindstillinger m = laes_multimedie(t.db(), bruger);
    EXPECT_EQ(m.kvalitet, 85);
    EXPECT_EQ(m.billedmax, 1200);
    EXPECT_EQ(m.kopi_andre, 3);
    EXPECT_EQ(m.ekstern_viser, QStringLiteral("/usr/bin/feh"));
    EXPECT_EQ(m.viser_prefix, QStringLiteral("-F"));
}

// With 0 passed where the first test passes 1, the folder button refuses before asking for a
// folder.
TEST_F(Multimedievindue, ArkivmappenKraeverRettigheder)
{
    FormMultimedie f(t.db(), bruger, 0, QString(), med);
    bool spurgt = false;
    f.vaelg_mappe = [&] {
        spurgt = true;
        return arkiv.path();
    };
    f.findChild<QToolButton *>(QStringLiteral("PlusArbejdskopimappe"))->click();
    EXPECT_FALSE(spurgt);
    ASSERT_EQ(med.beskeder.size(), 1);
    EXPECT_EQ(med.beskeder[0].tekst, QStringLiteral("Du har ikke rettigheder til at foretage ændringer"));
    // The archive folder stays empty because the chooser was never called.
    EXPECT_TRUE(f.arkivmappe().isEmpty());
}

// Cancels a rebuild of work copies with a queued Escape, then runs it fully and checks the counts
// and the new size group.
TEST_F(Multimedievindue, EscapeStopperNyeArbejdskopier)
{
    // The image engine must run before vips can write the source images.
    ASSERT_TRUE(start_billedmotor());
    QTemporaryDir kilder;
    QStringList stier;
    // Three 400 x 300 images, every pixel 60, written straight to PNG files.
    for (int i = 0; i < 3; ++i) {
        stier << kilder.path() + QStringLiteral("/b%1.png").arg(i);
        (vips::VImage::black(400, 300, vips::VImage::option()->set("bands", 3)) + 60)
            .cast(VIPS_FORMAT_UCHAR)
            .write_to_file(QFile::encodeName(stier.last()).constData());
    }
    Tilfoejelsesmiljoe tm;
    tm.arkivmappe = arkiv.path();
    tm.rettigheder = 1;
    // billedmax 200 gives all three work copies the size 200, the single group the dialog lists
    // next.
    tm.billedmax = 200;
    ASSERT_EQ(tilfoej_filer(t.db(), tm, stier).nye_filer.size(), 3);

    // 300 is the target size: after the full run the same three files are listed under 300.
    FormNyeArbejdskopier f(t.db(), arkiv.path(), 300, 70, 1, med);
    auto *liste = f.findChild<QListWidget *>(QStringLiteral("ListStoerrelser"));
    ASSERT_EQ(liste->count(), 1);
    EXPECT_EQ(liste->item(0)->text(), QStringLiteral("200 punkter  (3 filer)"));
    liste->item(0)->setSelected(true);
    // The Escape waits in the queue until koer processes events, so the first run is cancelled
    // before any copy is made and all three counts are 0.
    QCoreApplication::postEvent(&f, new QKeyEvent(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier));
    f.koer();
    EXPECT_FALSE(f.arbejder());
    ASSERT_FALSE(med.beskeder.isEmpty());
    EXPECT_EQ(med.beskeder.last().tekst,
              QStringLiteral("Oprettelsen af nye arbejdskopier er annulleret. Det samlede resultat er som følger:\n\n"
                             "Udført: 0\nRettet: 0\nIkke rettet: 0"));

    // The group is selected again before the second run, which then rebuilds all three copies.
    liste->item(0)->setSelected(true);
    f.koer();
    EXPECT_TRUE(med.beskeder.last().tekst.contains(QStringLiteral("fuldført")));
    EXPECT_TRUE(med.beskeder.last().tekst.endsWith(QStringLiteral("Rettet: 3\nIkke rettet: 0")));
    EXPECT_EQ(liste->item(0)->text(), QStringLiteral("300 punkter  (3 filer)"));
}
