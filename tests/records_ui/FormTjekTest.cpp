/*
 * Tests vaelg_versioner, the modal dialog in which the user chooses between their own version and
 * the database's for each clashing field. Each test schedules a zero-delay timer, which fires
 * inside the dialog's own event loop and acts on whatever widget is then active and modal. The
 * checks cover the return value, the valgt of each field and that the Dialogstak callback
 * hovedvindue_aktiv ends up balanced.
 */
#include "records/ui/FormTjek.h"
#include "records/Dialogstak.h"

#include <QApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

namespace korvo::records {
namespace {

// Presses a key in the modal dialog once it is shown.
void tryk_naar_vist(Qt::Key tast, bool &vist)
{
    // A zero-delay single shot runs from the event loop that the modal dialog starts, so the
    // lambda finds the dialog open; vist stays false if no modal widget was there.
    QTimer::singleShot(0, [tast, &vist] {
        QWidget *d = QApplication::activeModalWidget();
        vist = d != nullptr;
        if (d)
            QTest::keyClick(d, tast);
    });
}

} // namespace

TEST(FormTjek, EscAnnullererOgOKVaelger)
{
    const QList<Sammenstoedsfelt> felter {{3, QStringLiteral("Navn"), QStringLiteral("Kakkelovn"),
                                           QStringLiteral("Mit navn"), QStringLiteral("Dit navn"), 1}};
    Dialogstak stak;
    int aabne = 0;
    // Counts -1 each time the main window is enabled and +1 each time it is disabled, so 0
    // afterwards means every disabling was undone.
    stak.hovedvindue_aktiv = [&](bool aktiv) { aabne += aktiv ? -1 : 1; };

    QList<Sammenstoedsfelt> valg = felter;
    bool vist = false;
    tryk_naar_vist(Qt::Key_Escape, vist);
    EXPECT_FALSE(vaelg_versioner(QStringLiteral("Sammenstød i Materiale"), valg, nullptr, &stak));
    EXPECT_TRUE(vist);
    // Escape cancels the dialog and leaves the choice at the 1 it was given.
    EXPECT_EQ(valg.first().valgt, 1);
    EXPECT_EQ(aabne, 0);

    // "Ignorér alle mine ændringer" and OK: the database's version is chosen.
    QTimer::singleShot(0, [&vist] {
        QWidget *d = QApplication::activeModalWidget();
        vist = d != nullptr;
        if (!d)
            return;
        // The button is found by its visible text, because it has no object name to search for.
        for (QPushButton *b : d->findChildren<QPushButton *>())
            if (b->text() == QStringLiteral("Ignorér alle mine ændringer"))
                b->click();
        d->findChild<QDialogButtonBox *>()->button(QDialogButtonBox::Ok)->click();
    });
    EXPECT_TRUE(vaelg_versioner(QStringLiteral("Sammenstød i Materiale"), valg, nullptr, &stak));
    EXPECT_TRUE(vist);
    // Choosing the database's version sets valgt to 2 for the field.
    EXPECT_EQ(valg.first().valgt, 2);
}

} // namespace korvo::records
