/*
 * Drives the FormDato widget through real Qt events: typed keys, a Ctrl+V paste from the clipboard
 * and a drop onto the day box. It checks that each path obeys the box rules. Letters vanish while
 * typing, a paste of letters leaves '1975' untouched, and a dropped day stays empty or at most 31
 * and matches the core's box 2 text.
 */
#include "dating/ui/FormDato.h"

#include "support/Meddelelsesoptager.h"
#include "support/TestDatabase.h"

#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QMimeData>
#include <QTest>

#include <gtest/gtest.h>

namespace korvo::dating {

// Keys, paste and drop all go through the box rules: nothing the rules refuse reaches a box.
TEST(FormDato, IndsaetOgSlipFoelgerTastereglerne)
{
    test::TestDatabase t;
    test::Meddelelsesoptager med;
    FormDato form(t.db(), med, Periode {});
    auto *aar = form.findChild<QLineEdit *>(QStringLiteral("TextIndtast0"));
    auto *dag = form.findChild<QLineEdit *>(QStringLiteral("TextIndtast2"));
    ASSERT_TRUE(aar && dag);
    QTest::keyClicks(aar, QStringLiteral("19x75"));
    EXPECT_EQ(aar->text(), QStringLiteral("1975"));

    QApplication::clipboard()->setText(QStringLiteral("abc"));
    aar->selectAll();
    QTest::keyClick(aar, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(aar->text(), QStringLiteral("1975"));

    QMimeData data;
    data.setText(QStringLiteral("45"));
    QDropEvent slip(QPointF(2, 2), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(dag, &slip);
    EXPECT_TRUE(dag->text().isEmpty() || dag->text().toInt() <= 31) << dag->text().toStdString();
    EXPECT_EQ(form.kerne().boks(2).tekst, dag->text());
}

} // namespace korvo::dating
