/*
 * Drives the FormBegivenhed dialog against a test database and checks what ends up in the
 * database, in the widgets and in the message recorder. The widgets are found by object name:
 * felt3, felt4 and felt5 for fields, plus3 for a plus button and CommandOK. The fixture inserts a
 * Materiale row and an event tied to it, then fills the editing context o with that record, its
 * table, user, rights and the recorder. Each test builds its own form from o and calls aabn before
 * it looks up any widget. A Postvaelger substitute answers the plus button's requests in place of
 * a real record window.
 */
#include "records/ui/FormBegivenhed.h"
#include "records/ui/Postvaelger.h"

#include "elements/Elementarter.h"
#include "support/Meddelelsesoptager.h"
#include "support/TestDatabase.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

using namespace korvo;
using namespace korvo::records;

namespace {

// Members are constructed in declaration order before the constructor body runs, so t's database
// already exists when the rows are inserted.
class FormBegivenhedTest : public ::testing::Test
{
protected:
    FormBegivenhedTest()
    {
        t.db().udfoer(QStringLiteral("INSERT INTO Materiale (Navn) VALUES ('Kiste')"));
        // seneste_autonr right after the insert gives the new Materiale row's number, which
        // becomes the record that the context edits.
        o.post = t.db().seneste_autonr();
        o.tabel = 1;
        o.bruger = 1;
        o.rettigheder = 3;
        o.meddelelser = &med;
        // ?1 is bound to o.post, so the event belongs to the record just created; its admin value
        // of 1 is what the access test changes.
        t.db().udfoer(
            QStringLiteral("INSERT INTO Begivenheder (tabel, post, art, admin, Adgang) VALUES (1, ?1, 3, 1, 2)"),
            {o.post});
        // Kept for the tests that open an element under this event, passed as the last argument of
        // aabn.
        begivenhed = t.db().seneste_autonr();
    }
    test::TestDatabase t;
    test::Meddelelsesoptager med;
    Redigeringsomgivelser o;
    // Stays 0 until the constructor has inserted the event.
    qint64 begivenhed = 0;
};

} // namespace

TEST_F(FormBegivenhedTest, DateringIOrdGemmesMedOk)
{
    FormBegivenhed form(t.db(), o);
    // The last argument ties the new dating to the fixture's event.
    form.aabn(elements::Datering, 0, begivenhed);
    form.show();
    auto *periode = form.findChild<QLineEdit *>(QStringLiteral("felt3"));
    ASSERT_NE(periode, nullptr);
    QTest::keyClicks(periode, QStringLiteral("sommeren 1944"));
    // Return in the period field is taken by the field to read the dating, not by the dialog's
    // default button; the next two checks rely on that.
    QTest::keyClick(periode, Qt::Key_Return);
    EXPECT_EQ(periode->text(), QStringLiteral("sommeren 1944"));
    EXPECT_NE(form.result(), QDialog::Accepted); // Enter read the dating; it did not press OK
    // Only the OK button accepts the dialog and stores the dating.
    form.findChild<QPushButton *>(QStringLiteral("CommandOK"))->click();
    EXPECT_EQ(form.result(), QDialog::Accepted);
    // The stored text is reached from the element row through its Hovedfelt, which holds the
    // autonr of the perioder row.
    EXPECT_EQ(t.db()
                  .vaerdi(QStringLiteral("SELECT p.tekst FROM Elementer e JOIN perioder p ON p.autonr = e.Hovedfelt "
                                         "WHERE e.tabel = -3"))
                  .toString(),
              QStringLiteral("sommeren 1944"));
}

TEST_F(FormBegivenhedTest, AdministrativNejViserAdgangFriOgSlukket)
{
    FormBegivenhed form(t.db(), o);
    // The fixture's event is opened with admin 1 and Adgang 2, so the access box starts enabled.
    form.aabn(elements::Begivenhed, begivenhed);
    auto *admin = form.findChild<QComboBox *>(QStringLiteral("felt4"));
    auto *adgang = form.findChild<QComboBox *>(QStringLiteral("felt5"));
    ASSERT_TRUE(admin && adgang);
    EXPECT_TRUE(adgang->isEnabled());
    // setCurrentIndex does not emit activated, because Qt raises that signal only on user
    // interaction, so it is emitted by hand to run the form's handler.
    admin->setCurrentIndex(admin->findData(0));
    Q_EMIT admin->activated(admin->currentIndex());
    EXPECT_FALSE(adgang->isEnabled());
    EXPECT_EQ(adgang->currentText(), QStringLiteral("Fri"));
}

namespace {

// Answers a choice as a record window in pick mode would, and records what it was asked.
class Vaelgeratrap : public Postvaelger
{
public:
    // Returns true only for Tilknytning, so only that kind of element gets its choice handed to
    // this picker.
    bool kan_vaelge_til(int art) const override { return art == elements::Tilknytning; }
    std::optional<Valgmulighed> vaelg_post(QWidget *, int art, qint64 nr, const QString &tekst) override
    {
        // Each request is logged as "art nr tekst", so the test can compare the whole sequence of
        // requests.
        spurgt << QStringLiteral("%1 %2 %3").arg(art).arg(nr).arg(tekst);
        // svar is empty until the test sets it, and an empty answer acts as a cancelled choice.
        return svar;
    }
    QStringList spurgt;
    std::optional<Valgmulighed> svar;
};

} // namespace

TEST_F(FormBegivenhedTest, PlusPaaSamlingenVaelgerIVinduetMedDenSkrevneTekst)
{
    // The collection gets autonr 5, so the key that the form stores after a pick can be checked.
    t.db().udfoer(QStringLiteral("INSERT INTO Samlinger (autonr, Samlingstype, Samlingsnummer, Navn) VALUES "
                                 "(5, 1, 1, 'Gårdarkiv')"));
    FormBegivenhed form(t.db(), o);
    Vaelgeratrap vaelger;
    form.saet_postvaelger(&vaelger);
    form.aabn(elements::Tilknytning, 0);
    auto *samling = form.findChild<QLineEdit *>(QStringLiteral("felt3"));
    ASSERT_TRUE(samling);
    QTest::keyClicks(samling, QStringLiteral("gård"));
    auto *plus = form.findChild<QToolButton *>(QStringLiteral("plus3"));
    ASSERT_TRUE(plus);
    // svar is still empty here, so this click is the cancelled case.
    plus->click(); // cancelled: the field keeps what was typed
    EXPECT_EQ(samling->text(), QStringLiteral("gård"));
    vaelger.svar = Valgmulighed {QStringLiteral("Gårdarkiv"), 5};
    plus->click();
    // Both requests pass -1 as art, 0 as the number because nothing is chosen yet, and the typed
    // text.
    EXPECT_EQ(vaelger.spurgt, (QStringList {QStringLiteral("-1 0 gård"), QStringLiteral("-1 0 gård")}));
    EXPECT_EQ(samling->text(), QStringLiteral("Gårdarkiv"));
    // The field's key is the number from the answer, not a value looked up from the text.
    EXPECT_EQ(form.kontrol().felt(3)->noegle, 5);
    // With a collection chosen, the window is asked for that one.
    plus->click();
    EXPECT_EQ(vaelger.spurgt.last(), QStringLiteral("-1 5 "));
}

TEST_F(FormBegivenhedTest, EnterIEtTomtDeltagerfeltBederOmEtKriterium)
{
    // Two actors exist, so the search has rows it could match; blank input must still be refused.
    t.db().udfoer(QStringLiteral("INSERT INTO aktorer (Navn) VALUES ('Ane'), ('Bo')"));
    FormBegivenhed form(t.db(), o);
    form.aabn(elements::Deltager, 0, begivenhed);
    auto *felt = form.findChild<QLineEdit *>(QStringLiteral("felt3"));
    ASSERT_TRUE(felt);
    // Two spaces count as an empty criterion.
    QTest::keyClicks(felt, QStringLiteral("  "));
    QTest::keyClick(felt, Qt::Key_Return);
    // Exactly one message is expected, and the field's key stays 0 because no search was made.
    ASSERT_EQ(med.beskeder.size(), 1);
    EXPECT_EQ(med.beskeder.last().tekst, QStringLiteral("Du skal angive et søgekriterium."));
    EXPECT_EQ(form.kontrol().felt(3)->noegle, 0);
}
