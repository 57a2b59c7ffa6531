/*
 * Tests for the FormTilfoej template picker dialog. A fixture seeds a test database with one
 * template each for users 2 and 3 and one material record, then builds the picker's environment
 * from pointers to its own members. Each test finds widgets by object name and drives row
 * selection and the OK button. The tests check the title and the edit, delete and OK buttons for
 * each way of opening the dialog. They also check that OK stores the choice in user 2's row, and
 * that a template deleted while the dialog is open is dropped from the list with a message instead
 * of being accepted.
 */
#include "numbering/ui/FormTilfoej.h"
#include "session/Brugerindstillinger.h"
#include "support/Meddelelsesoptager.h"
#include "support/TestDatabase.h"

#include <QCheckBox>
#include <QPushButton>
#include <QTreeWidget>

#include <gtest/gtest.h>

using namespace korvo;
using namespace korvo::numbering;
using test::antal;

namespace {

// User 2 with one own template and one of user 3, and a current material record.
struct Vaelgerfixtur
{
    // The fixture owns the test database. db is declared after t, so it is initialised from an
    // already-built TestDatabase; members are initialised in declaration order.
    test::TestDatabase t;
    db::Database &db = t.db();
    test::Meddelelsesoptager med;
    // Id-to-name map passed to the picker by pointer. The ids cover 0 and the two users the
    // constructor inserts.
    QHash<int, QString> navne {{0, QStringLiteral("System")}, {2, QStringLiteral("Anna")}, {3, QStringLiteral("Bo")}};
    session::Brugerindstillinger ind;
    bool vis_alle = false;
    // Filled by the constructor: the lowest material type, the keys of the two templates and the
    // material row's key.
    qint64 type = 0, egen = 0, hendes = 0, materiale = 0;

    Vaelgerfixtur()
    {
        // Clears all existing templates so the list holds only the two made here; the first test
        // counts exactly two rows.
        db.udfoer(QStringLiteral("DELETE FROM Skabelon_materiale"));
        db.udfoer(QStringLiteral("INSERT INTO brugere (autonr, Navn) VALUES (2, 'Anna'), (3, 'Bo')"));
        // type must be set before skabelon() runs, since each template is inserted under it.
        type = antal(db, QStringLiteral("SELECT min(autonr) FROM materialetyper"));
        egen = skabelon(2, QStringLiteral("egen"));
        hendes = skabelon(3, QStringLiteral("hans"));
        db.udfoer(QStringLiteral("INSERT INTO Materiale (Navn, Materialetype) VALUES ('Kande', ?1)"), {type});
        // Read straight after the insert, before any other insert replaces the latest key.
        materiale = db.seneste_autonr();
    }

    // Inserts a template of the fixture's material type for the given user and returns its new
    // key. ekstra is the text the tests later find the row by, in column 1.
    qint64 skabelon(int bruger, const QString &ekstra)
    {
        db.udfoer(QStringLiteral("INSERT INTO Skabelon_materiale (Materialetype, bruger, SKB_ekstra) VALUES (?1, ?2, "
                                 "?3)"),
                  {type, bruger, ekstra});
        return db.seneste_autonr();
    }

    // The environment only points at fixture members, so the fixture must outlive the dialog.
    // Later changes to vis_alle, ind or the database show through. The current user is always 2.
    Vaelgermiljoe miljoe(bool fra_skabelonvindue)
    {
        Vaelgermiljoe m;
        m.db = &db;
        m.med = &med;
        m.bruger = 2;
        m.brugernavne = &navne;
        m.indstillinger = &ind;
        m.aktuel_post = materiale;
        m.vis_alle = &vis_alle;
        m.fra_skabelonvindue = fra_skabelonvindue;
        return m;
    }
};

// Returns the first top-level row whose text in the given column equals tekst, or nullptr. Column
// 1 holds a template's ekstra text and column 0 the "Aktuel post" label.
QTreeWidgetItem *raekke(QTreeWidget *l, const QString &tekst, int kolonne = 1)
{
    for (int i = 0; i < l->topLevelItemCount(); ++i)
        if (l->topLevelItem(i)->text(kolonne) == tekst)
            return l->topLevelItem(i);
    return nullptr;
}

} // namespace

// With the auto choice saved as the own template, the dialog opens on that row. Picking "Aktuel
// post" and pressing OK yields minus the material type, and writes that value and the auto flag
// back to user 2's row.
TEST(FormTilfoej, FraNytMaterialeStaarDetGemteAutovalgOgOkGemmerValget)
{
    Vaelgerfixtur f;
    f.ind.auto_materialetype = true;
    f.ind.materialetype = f.egen;
    // false means not opened from a template window, so the edit button stays visible and the
    // title is the add-material one.
    FormTilfoej d(f.miljoe(false), skabelonkontekst(1));
    auto *liste = d.findChild<QTreeWidget *>(QStringLiteral("skabelonliste"));
    EXPECT_EQ(d.windowTitle(), QStringLiteral("Tilføj materiale"));
    EXPECT_TRUE(d.findChild<QCheckBox *>(QStringLiteral("autoBox"))->isChecked());
    EXPECT_FALSE(d.findChild<QPushButton *>(QStringLiteral("redigerKnap"))->isHidden());
    ASSERT_EQ(liste->topLevelItemCount(), 2); // "Aktuel post" and the own template
    EXPECT_EQ(liste->currentItem(), raekke(liste, QStringLiteral("egen")));
    EXPECT_TRUE(d.findChild<QPushButton *>(QStringLiteral("sletKnap"))->isEnabled());

    liste->setCurrentItem(raekke(liste, QStringLiteral("Aktuel post"), 0));
    // Delete is disabled on the "Aktuel post" row, while it was enabled on the own template.
    EXPECT_FALSE(d.findChild<QPushButton *>(QStringLiteral("sletKnap"))->isEnabled());
    d.findChild<QPushButton *>(QStringLiteral("okKnap"))->click();
    EXPECT_EQ(d.result(), QDialog::Accepted);
    // The "Aktuel post" choice is reported as the negated material type; with type 4 valgt()
    // returns -4.
    EXPECT_EQ(d.valgt(), -f.type);
    EXPECT_EQ(antal(f.db, QStringLiteral("SELECT Materialetype FROM brugere WHERE autonr = 2")), -f.type);
    EXPECT_EQ(antal(f.db, QStringLiteral("SELECT AutoMaterialetype FROM brugere WHERE autonr = 2")), 1);
}

// With vis_alle set, user 3's template is listed as well. From a template window OK is off on
// "Aktuel post" and on for a real template, and delete stays off on another user's template.
TEST(FormTilfoej, FraEtSkabelonvindueErRedigerSkjultOgOkKunPaaEnRigtigSkabelon)
{
    Vaelgerfixtur f;
    f.vis_alle = true;
    FormTilfoej d(f.miljoe(true), skabelonkontekst(15));
    auto *liste = d.findChild<QTreeWidget *>(QStringLiteral("skabelonliste"));
    auto *ok = d.findChild<QPushButton *>(QStringLiteral("okKnap"));
    EXPECT_EQ(d.windowTitle(), QStringLiteral("Vælg skabelon til materiale"));
    EXPECT_TRUE(d.findChild<QPushButton *>(QStringLiteral("redigerKnap"))->isHidden());
    liste->setCurrentItem(raekke(liste, QStringLiteral("Aktuel post"), 0));
    EXPECT_FALSE(ok->isEnabled());
    liste->setCurrentItem(raekke(liste, QStringLiteral("hans")));
    EXPECT_TRUE(ok->isEnabled());
    EXPECT_FALSE(d.findChild<QPushButton *>(QStringLiteral("sletKnap"))->isEnabled());
}

// The selected own template is deleted directly in the database. OK must then not accept the
// dialog; it must report the missing-template text through the recorder, drop the row and reset
// the stored material type to 0.
TEST(FormTilfoej, EnSkabelonSomErForsvundetFjernesFraListenOgVaelgerenBliverAaben)
{
    Vaelgerfixtur f;
    FormTilfoej d(f.miljoe(false), skabelonkontekst(1));
    auto *liste = d.findChild<QTreeWidget *>(QStringLiteral("skabelonliste"));
    liste->setCurrentItem(raekke(liste, QStringLiteral("egen")));
    f.db.udfoer(QStringLiteral("DELETE FROM Skabelon_materiale WHERE autonr = ?1"), {f.egen}); // another workstation
    d.findChild<QPushButton *>(QStringLiteral("okKnap"))->click();
    EXPECT_NE(d.result(), QDialog::Accepted);
    ASSERT_FALSE(f.med.beskeder.isEmpty());
    EXPECT_EQ(f.med.beskeder.last().tekst, skabelon_mangler_tekst());
    EXPECT_EQ(raekke(liste, QStringLiteral("egen")), nullptr);
    EXPECT_EQ(f.ind.materialetype, 0);
}
