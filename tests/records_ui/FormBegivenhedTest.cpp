#include "records/ui/FormBegivenhed.h"

#include "elements/Elementarter.h"
#include "support/Meddelelsesoptager.h"
#include "support/TestDatabase.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

using namespace korvo;
using namespace korvo::records;

namespace {

class FormBegivenhedTest : public ::testing::Test
{
protected:
    FormBegivenhedTest()
    {
        t.db().udfoer(QStringLiteral("INSERT INTO Materiale (Navn) VALUES ('Kiste')"));
        o.post = t.db().seneste_autonr();
        o.tabel = 1;
        o.bruger = 1;
        o.rettigheder = 3;
        o.meddelelser = &med;
        t.db().udfoer(
            QStringLiteral("INSERT INTO Begivenheder (tabel, post, art, admin, Adgang) VALUES (1, ?1, 3, 1, 2)"),
            {o.post});
        begivenhed = t.db().seneste_autonr();
    }
    test::TestDatabase t;
    test::Meddelelsesoptager med;
    Redigeringsomgivelser o;
    qint64 begivenhed = 0;
};

} // namespace

TEST_F(FormBegivenhedTest, DateringIOrdGemmesMedOk)
{
    FormBegivenhed form(t.db(), o);
    form.aabn(elements::Datering, 0, begivenhed);
    form.show();
    auto *periode = form.findChild<QLineEdit *>(QStringLiteral("felt3"));
    ASSERT_NE(periode, nullptr);
    QTest::keyClicks(periode, QStringLiteral("sommeren 1944"));
    QTest::keyClick(periode, Qt::Key_Return);
    EXPECT_EQ(periode->text(), QStringLiteral("sommeren 1944"));
    EXPECT_NE(form.result(), QDialog::Accepted); // Enter read the dating; it did not press OK
    form.findChild<QPushButton *>(QStringLiteral("CommandOK"))->click();
    EXPECT_EQ(form.result(), QDialog::Accepted);
    EXPECT_EQ(t.db()
                  .vaerdi(QStringLiteral("SELECT p.tekst FROM Elementer e JOIN perioder p ON p.autonr = e.Hovedfelt "
                                         "WHERE e.tabel = -3"))
                  .toString(),
              QStringLiteral("sommeren 1944"));
}

TEST_F(FormBegivenhedTest, AdministrativNejViserAdgangFriOgSlukket)
{
    FormBegivenhed form(t.db(), o);
    form.aabn(elements::Begivenhed, begivenhed);
    auto *admin = form.findChild<QComboBox *>(QStringLiteral("felt4"));
    auto *adgang = form.findChild<QComboBox *>(QStringLiteral("felt5"));
    ASSERT_TRUE(admin && adgang);
    EXPECT_TRUE(adgang->isEnabled());
    admin->setCurrentIndex(admin->findData(0));
    Q_EMIT admin->activated(admin->currentIndex());
    EXPECT_FALSE(adgang->isEnabled());
    EXPECT_EQ(adgang->currentText(), QStringLiteral("Fri"));
}
