/*
 * Opens FormDatoadvarsler for a user whose settings, {true, 1700}, are stored by the fixture. It
 * then works the check boxes, year field and buttons, and reads the stored settings back with
 * laes_datoadvarsler. Messages go to a recorder instead of the screen, so a test can also assert
 * that none were shown. The year field's base colour tracks validity: white for the loaded value,
 * pink for invalid text with OK disabled, and pale green for a valid edit.
 */
#include "dating/ui/FormDatoadvarsler.h"
#include "dating/DatoAdvarsler.h"
#include "platform/Meddelelser.h"

#include "support/TestDatabase.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>

#include <gtest/gtest.h>

namespace korvo::dating {
namespace {

class Optager : public platform::Meddelelser
{
public:
    // Records each message as 'title|text'.
    void vis(Art, const QString &tekst, const QString &titel) override { beskeder << titel + QLatin1Char('|') + tekst; }
    // Answers every question with false.
    bool spoerg(const QString &, const QString &) override { return false; }
    QStringList beskeder;
};

class FormDatoadvarslerTest : public ::testing::Test
{
protected:
    FormDatoadvarslerTest()
    {
        t.db().udfoer(QStringLiteral("INSERT INTO brugere (Navn, Initialer) VALUES ('Test', 'TT')"));
        bruger = t.db().seneste_autonr();
        gem_datoadvarsler(t.db(), bruger, {true, 1700});
    }
    template<class T> T *barn(QWidget &w, const char *navn)
    {
        auto *b = w.findChild<T *>(QString::fromLatin1(navn));
        EXPECT_NE(b, nullptr) << navn;
        return b;
    }
    QColor baggrund(QLineEdit *e) { return e->palette().color(QPalette::Base); }

    test::TestDatabase t;
    qint64 bruger = 0;
    Optager meddelelser;
};

TEST_F(FormDatoadvarslerTest, ShowsTypesAndStoresTheSettings)
{
    FormDatoadvarsler w(t.db(), bruger, meddelelser);
    w.show();
    auto *fremtid = barn<QCheckBox>(w, "fremtidBox");
    auto *fortid = barn<QCheckBox>(w, "fortidBox");
    auto *aar = barn<QLineEdit>(w, "aarEdit");
    auto *ok = barn<QPushButton>(w, "okKnap");
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Bekræftelse af dateringer"));
    EXPECT_TRUE(fremtid->isChecked());
    EXPECT_TRUE(fortid->isChecked());
    EXPECT_TRUE(aar->isVisible());
    EXPECT_EQ(aar->text(), QStringLiteral("1700"));
    EXPECT_EQ(baggrund(aar), QColor(255, 255, 255));

    aar->clear();
    aar->insert(QStringLiteral("17O"));
    // '17O' ends in the letter O, so it is invalid.
    EXPECT_EQ(baggrund(aar), QColor(255, 192, 192));
    EXPECT_FALSE(ok->isEnabled());
    aar->backspace();
    // Backspace removes the O, and '50' makes 1750, the value stored below.
    aar->insert(QStringLiteral("50"));
    EXPECT_EQ(baggrund(aar), QColor(232, 255, 208));
    EXPECT_TRUE(ok->isEnabled());

    fremtid->setChecked(false);
    ok->click();
    EXPECT_EQ(w.result(), QDialog::Accepted);
    const DatoAdvarsler a = laes_datoadvarsler(t.db(), bruger);
    EXPECT_FALSE(a.fremtid);
    EXPECT_EQ(a.fortid, 1750);
    EXPECT_TRUE(meddelelser.beskeder.isEmpty());
}

TEST_F(FormDatoadvarslerTest, UntickingThePastHidesTheYearAndStoresZero)
{
    FormDatoadvarsler w(t.db(), bruger, meddelelser);
    w.show();
    auto *fortid = barn<QCheckBox>(w, "fortidBox");
    auto *aar = barn<QLineEdit>(w, "aarEdit");
    fortid->setChecked(false);
    // Unticking hides the year field, and OK then stores 0.
    EXPECT_FALSE(aar->isVisible());
    barn<QPushButton>(w, "okKnap")->click();
    EXPECT_EQ(laes_datoadvarsler(t.db(), bruger).fortid, 0);
}

TEST_F(FormDatoadvarslerTest, CancelStoresNothing)
{
    FormDatoadvarsler w(t.db(), bruger, meddelelser);
    w.show();
    barn<QCheckBox>(w, "fremtidBox")->setChecked(false);
    barn<QPushButton>(w, "annullerKnap")->click();
    EXPECT_EQ(w.result(), QDialog::Rejected);
    // Cancel leaves the stored setting ticked, though the box was unticked.
    EXPECT_TRUE(laes_datoadvarsler(t.db(), bruger).fremtid);
}

} // namespace
} // namespace korvo::dating
