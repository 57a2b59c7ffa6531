/*
 * Checks three UI details: the Standardknapper translator turns Qt's standard button texts into
 * Danish, the program icon carries small pixel sizes, and the year field of the date-warning form
 * is wide enough once its box is ticked. Each test builds its own objects, and the translator is
 * removed within its test, so later tests see Qt's own texts.
 */
#include "app/ui/Standardknapper.h"
#include "app/ui/Korvoikon.h"
#include "dating/ui/FormDatoadvarsler.h"
#include "support/Meddelelsesoptager.h"
#include "support/TestDatabase.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QInputDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>

#include <gtest/gtest.h>

using namespace korvo;

TEST(Standardknapper, LaeserSomProgrammetSkriverDem)
{
    app::Standardknapper knapper;
    QCoreApplication::installTranslator(&knapper);
    QMessageBox boks(QMessageBox::Question, QStringLiteral("Korvo"), QStringLiteral("Gem?"),
                     QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel | QMessageBox::Retry);
    EXPECT_EQ(boks.button(QMessageBox::Cancel)->text(), QStringLiteral("Annullér"));
    EXPECT_EQ(boks.button(QMessageBox::Retry)->text(), QStringLiteral("Forsøg igen"));
    // Yes and No keep an ampersand mnemonic, while Cancel, Retry and OK carry none.
    EXPECT_EQ(boks.button(QMessageBox::Yes)->text(), QStringLiteral("&Ja"));
    EXPECT_EQ(boks.button(QMessageBox::No)->text(), QStringLiteral("&Nej"));
    QDialogButtonBox bjaelke(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    EXPECT_EQ(bjaelke.button(QDialogButtonBox::Cancel)->text(), QStringLiteral("Annullér"));
    EXPECT_EQ(bjaelke.button(QDialogButtonBox::Ok)->text(), QStringLiteral("OK"));
    // Removed before knapper goes out of scope, so the application is left holding no pointer to a
    // destroyed translator.
    QCoreApplication::removeTranslator(&knapper);
}

TEST(Korvoikon, TegnetISkaermensStoerrelser)
{
    const QIcon ikon = app::korvoikon();
    ASSERT_FALSE(ikon.isNull());
    // Both the 16 and 32 pixel sizes must be present, not only one scaled on demand.
    EXPECT_TRUE(ikon.availableSizes().contains(QSize(16, 16)));
    EXPECT_TRUE(ikon.availableSizes().contains(QSize(32, 32)));
}

TEST(Datoadvarsler, AarsfeltetHarPladsTilEtAarstal)
{
    test::TestDatabase t;
    test::Meddelelsesoptager m;
    // The form runs on the test database, with 1 and the recorder m, which collects any messages
    // instead of showing them.
    dating::FormDatoadvarsler f(t.db(), 1, m);
    f.show();
    auto *fortid = f.findChild<QCheckBox *>(QStringLiteral("fortidBox"));
    auto *aar = f.findChild<QLineEdit *>(QStringLiteral("aarEdit"));
    ASSERT_TRUE(fortid && aar);
    fortid->setChecked(true);
    aar->setText(QStringLiteral("-1850"));
    QCoreApplication::sendPostedEvents(); // the layout follows the shown box
    // "-00000000" has nine characters, so the field must fit a minus sign and eight digits in the
    // edit's own font.
    EXPECT_GE(aar->width(), aar->fontMetrics().horizontalAdvance(QStringLiteral("-00000000")));
}
