/*
 * Drives the FormListe dialog that picks an entry from the "Placering" list, then writes the
 * chosen text into a text field. SetUp creates the list with "Magasin" and "Reol 4" under it, and
 * fills a Listemiljoe for user 1 with rights 1 and a message recorder. The test types in the
 * search box, sets view check boxes and accepts with OK. It then passes valgt_tekst() through
 * find_punkt, indsaet and skriv_i_felt, and checks the text, its bold range and the stored view.
 */
#include "lists/ui/FormListe.h"
#include "lists/Dispositionslister.h"
#include "lists/Listeposter.h"
#include "lists/ui/Listehandlinger.h"
#include "support/Meddelelsesoptager.h"
#include "support/TestDatabase.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTextBlock>
#include <QTextEdit>
#include <QTreeWidget>

#include <gtest/gtest.h>

using namespace korvo;
using namespace korvo::lists;

namespace {

class FormListeTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        liste = opret_liste(t.db(), {QStringLiteral("Placering"), {}, 0}, 3).liste;
        const Postsvar a = opret_listepost(t.db(), {liste, 3}, {{}, {}, true, QStringLiteral("Magasin")});
        // Passing the first entry's codes makes "Reol 4" its child, which the tree shows as
        // 0001.0001.
        opret_listepost(t.db(), {liste, 3}, {a.post.koder, {}, true, QStringLiteral("Reol 4")});
        m.db = &t.db();
        m.meddelelser = &med;
        m.bruger = 1;
        m.rettigheder = 1;
    }
    test::TestDatabase t;
    test::Meddelelsesoptager med;
    Listemiljoe m;
    Liste liste;
};

} // namespace

TEST_F(FormListeTest, OKSkriverPunktetIFeltetMedFedtPunkt)
{
    FormListe f(m, liste, true);
    auto *trae = f.findChild<QTreeWidget *>(QStringLiteral("TreeView1"));
    auto *soeg = f.findChild<QLineEdit *>(QStringLiteral("Text1"));
    // Rights 1 pick and create, but neither edit nor delete.
    EXPECT_TRUE(f.findChild<QPushButton *>(QStringLiteral("CommandOpret"))->isEnabled());
    EXPECT_FALSE(f.findChild<QPushButton *>(QStringLiteral("CommandSlet"))->isEnabled());

    QTest::keyClicks(soeg, QStringLiteral("reol"));
    ASSERT_TRUE(trae->currentItem());
    // Typing selects the matching entry; the item text is its code, three spaces and the entry
    // text.
    EXPECT_EQ(trae->currentItem()->text(0), QStringLiteral("0001.0001   Reol 4"));
    // A character that no entry holds is refused.
    QTest::keyClicks(soeg, QStringLiteral("x"));
    EXPECT_EQ(soeg->text(), QStringLiteral("reol"));

    f.findChild<QCheckBox *>(QStringLiteral("Check1_0"))->setChecked(false);
    // These choices are saved with the view; laes_listevisning below reads option 3 back as 1.
    f.findChild<QCheckBox *>(QStringLiteral("Check1_3"))->setChecked(true);
    f.findChild<QPushButton *>(QStringLiteral("CommandOK"))->click();
    ASSERT_EQ(f.result(), QDialog::Accepted);

    QTextEdit felt;
    felt.setPlainText(QStringLiteral("Kiste\nPlacering:"));
    const QString foer = felt.toPlainText();
    // The position is the end of the text, right after the empty point "Placering:".
    const Punktfund fund = find_punkt(foer, int(foer.size()));
    const Indsat ud = indsaet(foer, fund.linjestart, fund.erstat, f.valgt_tekst());
    skriv_i_felt(&felt, foer, fund.linjestart, ud);
    EXPECT_EQ(felt.toPlainText(), QStringLiteral("Kiste\nPlacering:  Reol 4\n"));
    QTextCursor c(felt.document());
    // charFormat gives the format of the character before the cursor. Position 8 looks at index 7,
    // the "l" of "Placering", which is bold.
    c.setPosition(8);
    EXPECT_EQ(c.charFormat().fontWeight(), QFont::Bold);
    // Position 19 looks at index 18, the "R" of the inserted "Reol 4" after the label's 16
    // characters and two spaces, which is not bold.
    c.setPosition(19);
    EXPECT_NE(c.charFormat().fontWeight(), QFont::Bold);
    // The first line kept its place and format.
    EXPECT_EQ(felt.document()->firstBlock().text(), QStringLiteral("Kiste"));

    // The view is kept for the next time.
    EXPECT_EQ(laes_listevisning(t.db(), 1, liste.punkt).valg[3], 1);
}
