/*
 * Tests two cleanup dialogs: the file check, which lists registered files that are no longer on
 * disk and copies their numbers, and the move of originals between folders. The fixture fills an
 * Oprydningsadgang with the test database, a message recorder, the archive folder, rights 2 and
 * user 1. Files are written into a second temporary folder and registered through tilfoej_filer
 * before a dialog is built.
 */
#include "files/ui/Oprydningsvinduer.h"

#include "db/Database.h"
#include "files/Tilfoejelse.h"
#include "support/Meddelelsesoptager.h"
#include "support/TestDatabase.h"

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTreeWidget>

#include <gtest/gtest.h>

using namespace korvo;
using namespace korvo::files;
using namespace korvo::files::ui;

namespace {

class Oprydningsvindue : public testing::Test
{
protected:
    Oprydningsvindue()
    {
        a.db = &t.db();
        a.meddelelser = &beskeder;
        a.arkivmappe = arkiv.path();
        a.rettigheder = 2;
        a.bruger = 1;
    }
    // Writes the content under the disk folder, creating subfolders, registers the file with
    // rights 1 and returns its new number; QList::value gives 0 when nothing was registered.
    qint64 registrer(const QString &relativ, const QByteArray &indhold)
    {
        const QString sti = disk.path() + QLatin1Char('/') + relativ;
        QDir().mkpath(QFileInfo(sti).path());
        QFile f(sti);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(indhold);
        f.close();
        Tilfoejelsesmiljoe m;
        m.arkivmappe = arkiv.path();
        m.rettigheder = 1;
        m.bruger = 1;
        return tilfoej_filer(t.db(), m, {sti}).nye_filer.value(0);
    }

    test::TestDatabase t;
    test::Meddelelsesoptager beskeder;
    QTemporaryDir arkiv, disk;
    Oprydningsadgang a;
};

TEST_F(Oprydningsvindue, KontrollenListerDetDerStadigManglerOgKopiererNumrene)
{
    // Two files in the same folder; deleting one afterwards leaves a registration whose file is
    // gone.
    const qint64 borte = registrer(QStringLiteral("a/borte.txt"), "1");
    registrer(QStringLiteral("a/her.txt"), "2");
    QFile::remove(disk.path() + QStringLiteral("/a/borte.txt"));

    FormFilkontrol f(a);
    f.show();
    QCoreApplication::processEvents(); // the preparation runs once the window is up
    f.kontroller();
    auto *liste = f.findChild<QTreeWidget *>(QStringLiteral("problemliste"));
    ASSERT_EQ(liste->topLevelItemCount(), 1);
    // Column 0 holds the file number and column 3 the status.
    EXPECT_EQ(liste->topLevelItem(0)->text(0), QString::number(borte));
    EXPECT_EQ(liste->topLevelItem(0)->text(3), QStringLiteral("Ikke fundet"));
    EXPECT_TRUE(
        f.findChild<QLabel *>(QStringLiteral("optaelling"))->text().startsWith(QStringLiteral("1 filer er OK")));

    f.findChild<QPushButton *>(QStringLiteral("kopierKnap"))->click();
    // The copy button puts the listed numbers on the system clipboard; with one problem that is
    // just its number.
    EXPECT_EQ(QApplication::clipboard()->text(), QString::number(borte));

    // Row 1 stands for the registered files and stays.
    auto *roedder = f.findChild<QTreeWidget *>(QStringLiteral("soegeroedder"));
    roedder->setCurrentItem(roedder->topLevelItem(0));
    f.findChild<QPushButton *>(QStringLiteral("fjernRodKnap"))->click();
    ASSERT_FALSE(beskeder.beskeder.isEmpty());
    EXPECT_EQ(beskeder.beskeder.last().tekst, QStringLiteral("Dette punkt på listen kan ikke slettes"));
    EXPECT_EQ(roedder->topLevelItemCount(), 1);
}

// The move dialog refuses to start without a target folder, and without a source once the only
// folder has become the target.
TEST_F(Oprydningsvindue, FlytningKraeverEtMaalOgEnAndenKilde)
{
    // One file makes a/ the only folder in both lists.
    registrer(QStringLiteral("a/x.txt"), "x");
    FormFlytOriginaler f(a);
    f.findChild<QPushButton *>(QStringLiteral("okKnap"))->click();
    ASSERT_EQ(beskeder.beskeder.size(), 1);
    EXPECT_EQ(beskeder.beskeder.last().tekst, QStringLiteral("Du skal vælge en sti at flytte til."));

    // The only folder as target: its own entry cannot be ticked as a source.
    auto *maal = f.findChild<QListWidget *>(QStringLiteral("maalliste"));
    auto *kilder = f.findChild<QTreeWidget *>(QStringLiteral("kildeliste"));
    // The source is ticked first, so choosing the same folder as the target has to untick and
    // disable it.
    kilder->topLevelItem(0)->setCheckState(0, Qt::Checked);
    maal->setCurrentRow(0);
    EXPECT_EQ(kilder->topLevelItem(0)->checkState(0), Qt::Unchecked);
    EXPECT_TRUE(kilder->topLevelItem(0)->isDisabled());
    f.findChild<QPushButton *>(QStringLiteral("okKnap"))->click();
    EXPECT_EQ(beskeder.beskeder.last().tekst, QStringLiteral("Du skal vælge mindst en sti at flytte fra."));
}

} // namespace
