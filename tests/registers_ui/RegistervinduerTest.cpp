/*
 * Drives the FormSteder and FormKategorier windows through their real widgets, found by object
 * name. Modal dialogs that the code opens are answered by callbacks queued on the event loop
 * before the click or open call that shows them. The fixture builds a three-level place tree,
 * where Nørregade has type Gade, and a Registerbruger that points at the fixture's recorder and
 * its user settings with place view 0.
 */
#include "registers/Kategorier.h"
#include "registers/Steder.h"
#include "registers/ui/FormKategorier.h"
#include "registers/ui/FormSted.h"
#include "registers/ui/FormSteder.h"
#include "support/Meddelelsesoptager.h"
#include "support/TestDatabase.h"

#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

using namespace korvo;
using namespace korvo::registers;

namespace {

// Runs f on the next modal dialog once it shows.
void ved_naeste_dialog(std::function<void(QDialog *)> f)
{
    // A zero-delay timer fires only when an event loop runs, which here is inside the modal
    // dialog's own loop, so the active modal widget is that dialog. If no modal dialog is up, f is
    // not called.
    QTimer::singleShot(0, [f] {
        auto *d = qobject_cast<QDialog *>(QApplication::activeModalWidget());
        if (d)
            f(d);
    });
}

class Registervinduer : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ind.stedvisning = 0;
        // bruger keeps pointers to med and ind, so both must outlive it, which their order as
        // fixture members ensures.
        bruger = {1, 3, &med, &ind, {}};
        db().udfoer(QStringLiteral("INSERT INTO stedtyper (nr, navn) VALUES (1, 'Gade')"));
        db().udfoer(QStringLiteral(
            "INSERT INTO stednavne (autonr, navn, kode, niveau, stedtype, slettet) VALUES "
            "(1, 'Danmark', '.', 1, 0, 0), (2, 'Sct. Hans', '.1.', 7, 0, 0), (3, 'Nørregade', '.1.2.', 8, 1, 0)"));
        db().udfoer(QStringLiteral("INSERT INTO stedknyt (over, under) VALUES (1, 2), (2, 3)"));
    }
    db::Database &db() { return m_db.db(); }

    test::TestDatabase m_db;
    test::Meddelelsesoptager med;
    session::Brugerindstillinger ind;
    Registerbruger bruger;
};

// A new place made from a group node goes under the place the group belongs to, with its type.
TEST_F(Registervinduer, EnGruppeknudeBliverAldrigForaelder)
{
    FormSteder f(db(), bruger);
    // Opening with place 3 selects Nørregade, which the tree shows inside a Gade group item.
    f.aabn(3, QString());
    QTreeWidgetItem *gade = f.trae()->currentItem();
    ASSERT_TRUE(gade);
    ASSERT_EQ(gade->text(0), QStringLiteral("Nørregade"));
    QTreeWidgetItem *gruppe = gade->parent();
    ASSERT_TRUE(gruppe);
    EXPECT_EQ(gruppe->text(0), QStringLiteral("Gade"));
    f.trae()->setCurrentItem(gruppe);

    // Queued before the click below, so it answers the creation dialog that the click opens: the
    // parent is offered as Sct. Hans and the type is preset from the group.
    ved_naeste_dialog([](QDialog *d) {
        EXPECT_EQ(d->findChild<QComboBox *>(QStringLiteral("valgCombo"))->currentText(),
                  QStringLiteral("Nyt sted underordnet Sct. Hans"));
        EXPECT_EQ(d->findChild<QComboBox *>(QStringLiteral("typeCombo"))->currentText(), QStringLiteral("Gade"));
        d->findChild<QLineEdit *>(QStringLiteral("navnEdit"))->setText(QStringLiteral("Vestergade"));
        auto *niveau = d->findChild<QComboBox *>(QStringLiteral("niveauCombo"));
        // The level is picked by its item data, 8, not by its position in the list.
        niveau->setCurrentIndex(niveau->findData(8));
        d->findChild<QPushButton *>(QStringLiteral("okKnap"))->click();
    });
    f.findChild<QPushButton *>(QStringLiteral("opretKnap"))->click();

    const qint64 ny = test::antal(db(), QStringLiteral("SELECT autonr FROM stednavne WHERE navn = 'Vestergade'"));
    ASSERT_GT(ny, 0);
    // The new place hangs under Sct. Hans (2), not under the group item.
    EXPECT_EQ(test::antal(db(), QStringLiteral("SELECT over FROM stedknyt WHERE under = ?1"), {ny}), 2);
    EXPECT_EQ(laes_sted(db(), ny)->stedtype, 1);
    EXPECT_EQ(f.valgt(), ny);
}

TEST_F(Registervinduer, StedVaelgesGennemSoegning)
{
    FormSteder f(db(), bruger);
    // The lowercase search text still finds Nørregade.
    f.aabn(0, QStringLiteral("nørre"));
    EXPECT_EQ(f.valgt(), 3); // a single hit is chosen at once
    EXPECT_EQ(f.trae()->currentItem()->text(0), QStringLiteral("Nørregade"));
    f.findChild<QPushButton *>(QStringLiteral("okKnap"))->click();
    EXPECT_EQ(f.result(), QDialog::Accepted);
    EXPECT_EQ(f.valgt_navn(), QStringLiteral("Nørregade"));
}

// With every system hidden the settings open first; "Annullér" there closes the way in once.
TEST_F(Registervinduer, AnnullerIKategoriindstillingerneSlutter)
{
    db().udfoer(QStringLiteral("INSERT INTO kategorier (autonr, System, overordnet, kode, Navn, slettet) VALUES "
                               "(1, 1, 0, '', 'Emner', 0)"));
    // Hides the only category system for user 1, which makes the settings dialog open before the
    // window.
    Kategorisystemer s = laes_kategorisystemer(db(), 1);
    s[1].vises = false;
    gem_kategorisystemer(db(), 1, s);
    // Shared, so an answer still pending after the test touches nothing that is gone.
    auto aabnet = std::make_shared<int>(0);
    auto annuller = std::make_shared<std::function<void(QDialog *)>>();
    *annuller = [aabnet, svar = std::weak_ptr(annuller)](QDialog *d) {
        ++*aabnet;
        d->reject();
        if (auto igen = svar.lock())
            ved_naeste_dialog(*igen); // a second opening would be answered too, and counted
    };
    ved_naeste_dialog(*annuller);
    FormKategorier f(db(), bruger);
    // aabn returns false after Annullér, and the count of 1 shows the settings opened only once.
    EXPECT_FALSE(f.aabn(0, QString()));
    EXPECT_EQ(*aabnet, 1);
}

} // namespace
