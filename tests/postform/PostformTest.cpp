/*
 * Drives a Postform over a Postvindue controller backed by a test database. Each test inserts
 * rows, builds the controller for a table number, wraps it in a form and then opens the table, so
 * the form is already attached when the first record loads. The checks cover several behaviours:
 * the form mirrors the controller's fields, title and save button; typed text survives hide and
 * show; an empty result is grey and read-only; a bold label stays confined to itself on redisplay;
 * action errors reach the Meddelelser hook while the window keeps working; and only the window's
 * own shortcuts act.
 */
#include "records/ui/Postform.h"
#include "db/Database.h"
#include "records/Postvindue.h"
#include "records/ui/NavPanel.h"
#include "support/Meddelelsesoptager.h"
#include "support/TestDatabase.h"

#include <QComboBox>
#include <QTest>
#include <QTextCursor>
#include <QTextEdit>

#include <gtest/gtest.h>

using namespace korvo;
using namespace korvo::records;

namespace {

// Reads the Base palette colour, which the tests use as the field's state colour; w must be a
// QTextEdit, because the cast result is dereferenced unchecked.
QColor baggrund(QWidget *w)
{
    return qobject_cast<QTextEdit *>(w)->palette().color(QPalette::Base);
}

class PostformTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Mejeriet's description opens with a "Navn:" label line for the bold-label test, and the
        // Internet values 0 and 1 feed the combo box checked in the first test.
        t.db().udfoer(
            QStringLiteral("INSERT INTO Samlinger (Samlingstype, Samlingsnummer, Navn, Beskrivelse, Internet) VALUES "
                           "(2, 17, 'Mejeriet', 'Navn: Hans\nandet', 0), (1, 3, 'Skolen', NULL, 1)"));
        omg.rettigheder = 3;
        omg.organisering = 2;
        kontrol = std::make_unique<Postvindue>(t.db(), 2, omg);
        form = std::make_unique<Postform>(*kontrol, QStringLiteral("Arial"), 8);
        form->resize(form->startstoerrelse());
        // Opened after the form exists, so the form receives the first record.
        kontrol->aabn_tabel();
    }
    test::TestDatabase t;
    Omgivelser omg;
    std::unique_ptr<Postvindue> kontrol;
    std::unique_ptr<Postform> form;
};

} // namespace

TEST_F(PostformTest, VinduetSpejlerKontrollen)
{
    EXPECT_EQ(form->objectName(), QStringLiteral("FormSamlinger"));
    auto *navn = qobject_cast<QTextEdit *>(form->kontrolTilFelt(3));
    ASSERT_TRUE(navn);
    const QString foerste = navn->toPlainText();
    // Either row may come first, so both names are accepted.
    EXPECT_TRUE(foerste == QStringLiteral("Skolen") || foerste == QStringLiteral("Mejeriet"));
    auto *internet = qobject_cast<QComboBox *>(form->kontrolTilFelt(6));
    ASSERT_TRUE(internet);
    EXPECT_EQ(internet->itemText(0), QStringLiteral("Ja"));
    // The title holds the table name, two spaces on each side of the dash, then the position and
    // count.
    EXPECT_EQ(form->windowTitle(), QStringLiteral("Samlinger  -  post 1 af 2"));
    EXPECT_FALSE(form->navPanel()->knapGemEnabled());

    // Appending and then restoring the text shows that the tint and the save button follow the
    // value against the stored one, not merely that an edit happened.
    navn->setPlainText(foerste + QStringLiteral("s"));
    EXPECT_EQ(baggrund(navn), QColor(232, 255, 208));
    EXPECT_TRUE(form->navPanel()->knapGemEnabled());
    navn->setPlainText(foerste);
    EXPECT_EQ(baggrund(navn), QColor(255, 255, 255));
    EXPECT_FALSE(form->navPanel()->knapGemEnabled());
}

TEST_F(PostformTest, TastetTekstBliverEfterVisOgSkjul)
{
    auto *navn = qobject_cast<QTextEdit *>(form->kontrolTilFelt(3));
    navn->setPlainText(QStringLiteral("Ændret"));
    form->hide();
    form->show();
    EXPECT_EQ(navn->toPlainText(), QStringLiteral("Ændret"));
    EXPECT_TRUE(kontrol->snavset());
}

TEST_F(PostformTest, TomTilstandErGraaOgSkrivebeskyttet)
{
    // No inserted row has autonr 99, so reopening yields an empty record set.
    kontrol->saet_relationsfilter({QStringLiteral("Samlinger.autonr = ?"), {99}});
    kontrol->aabn_tabel();
    auto *navn = qobject_cast<QTextEdit *>(form->kontrolTilFelt(3));
    EXPECT_EQ(baggrund(navn), QColor(192, 192, 192));
    EXPECT_TRUE(navn->isReadOnly());
    EXPECT_TRUE(navn->toPlainText().isEmpty());
    EXPECT_FALSE(form->navPanel()->knapNaesteEnabled());
}

TEST_F(PostformTest, FedEtiketSpredesIkkeVedGenvisning)
{
    auto *beskrivelse = qobject_cast<QTextEdit *>(form->kontrolTilFelt(4));
    ASSERT_TRUE(beskrivelse);
    kontrol->saet_find_autonr(1); // Mejeriet, whose description begins with a label
    // Saving and redisplaying twice checks that repeated redisplay leaves the bold on the label
    // and not on the text after it.
    kontrol->naviger(Gem);
    kontrol->genvis();
    kontrol->genvis();
    QTextCursor c(beskrivelse->document());
    const QString tekst = beskrivelse->toPlainText();
    ASSERT_TRUE(tekst.startsWith(QStringLiteral("Navn:")));
    // Position 2 lies inside "Navn:"; the later probes land inside "Hans" and at the very end of
    // the text.
    c.setPosition(2);
    EXPECT_EQ(c.charFormat().fontWeight(), QFont::Bold);
    c.setPosition(int(tekst.indexOf(QStringLiteral("Hans"))) + 2);
    EXPECT_NE(c.charFormat().fontWeight(), QFont::Bold);
    c.setPosition(int(tekst.size()));
    EXPECT_NE(c.charFormat().fontWeight(), QFont::Bold);
}

TEST(PostformFejl, EnFejlIEnHandlingVisesUdenAtProgrammetStopper)
{
    test::TestDatabase t;
    t.db().udfoer(QStringLiteral("INSERT INTO aktorer (Navn) VALUES ('Hansen'), ('Jensen')"));
    test::Meddelelsesoptager med;
    Omgivelser omg;
    omg.rettigheder = 3;
    omg.meddelelser = &med;
    // Table 4 is the actors table filled just above with two names, in insert order.
    Postvindue kontrol(t.db(), 4, omg);
    Postform form(kontrol, QStringLiteral("Arial"), 8);
    kontrol.aabn_tabel();
    // Another workstation holds the whole file: reading the next record fails after the wait.
    auto anden = t.ny_forbindelse();
    anden->udfoer(QStringLiteral("BEGIN EXCLUSIVE"));
    form.navPanel()->klik(NavPanel::Naeste);
    anden->udfoer(QStringLiteral("ROLLBACK"));
    ASSERT_FALSE(med.beskeder.isEmpty());
    // The title names the handler in which the failure was caught.
    EXPECT_EQ(med.beskeder.last().titel, QStringLiteral("Fejl i Formstyring.Navpanel_NavClick"));
    form.navPanel()->klik(NavPanel::Naeste); // and the window goes on working
    // The second Next lands on the second actor, so the failed move left the window usable at its
    // old position.
    EXPECT_EQ(kontrol.felt(2)->visning, QStringLiteral("Jensen"));
}

TEST(PostformFejl, PosterDerIkkeKanHentesGiverEnBesked)
{
    test::TestDatabase t;
    test::Meddelelsesoptager med;
    Omgivelser omg;
    omg.rettigheder = 3;
    omg.meddelelser = &med;
    Postvindue kontrol(t.db(), 4, omg);
    Postform form(kontrol, QStringLiteral("Arial"), 8);
    // A base select on a table that does not exist makes opening fail with exactly one error
    // message naming that table.
    kontrol.saet_basisselect(QStringLiteral("SELECT * FROM findes_ikke"));
    kontrol.aabn_tabel();
    ASSERT_EQ(med.beskeder.size(), 1);
    EXPECT_EQ(med.beskeder.last().art, platform::Meddelelser::Art::Fejl);
    EXPECT_EQ(med.beskeder.last().titel, QStringLiteral("Fejl i Module1.åbn_tabel"));
    EXPECT_TRUE(med.beskeder.last().tekst.contains(QStringLiteral("findes_ikke")));
}

TEST(PostformTaster, KunVinduetsEgneGenveje)
{
    test::TestDatabase t;
    t.db().udfoer(
        QStringLiteral("INSERT INTO Samlinger (Samlingstype, Samlingsnummer, Navn) VALUES (2, 17, 'Mejeriet')"));
    Omgivelser omg;
    omg.rettigheder = 3;
    omg.organisering = 2;
    int tilfoejet = 0;
    // The hook counts its calls so the test sees whether a key created a record; it returns 0.
    omg.tilfoej = [&](Postvindue &) {
        ++tilfoejet;
        return qint64(0);
    };
    Postvindue kontrol(t.db(), 2, omg);
    Postform form(kontrol, QStringLiteral("Arial"), 8);
    kontrol.aabn_tabel();
    ASSERT_TRUE(form.navPanel()->knapTilfoejEnabled());
    auto *navn = qobject_cast<QTextEdit *>(form.kontrolTilFelt(3));
    ASSERT_TRUE(navn);

    // Ctrl+N is no shortcut: no record is made behind the user's back.
    QTest::keyClick(navn, Qt::Key_N, Qt::ControlModifier);
    EXPECT_EQ(tilfoejet, 0);
    // Alt+Plus is the add shortcut and reaches the hook once.
    QTest::keyClick(navn, Qt::Key_Plus, Qt::AltModifier);
    EXPECT_EQ(tilfoejet, 1);

    // Alt+S saves through the panel and types nothing into the field, also with nothing to save.
    QTest::keyClick(navn, Qt::Key_S, Qt::AltModifier);
    EXPECT_EQ(navn->toPlainText(), QStringLiteral("Mejeriet"));
    EXPECT_FALSE(kontrol.snavset());
}
