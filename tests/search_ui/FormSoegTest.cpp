// The search window: a refused criterion keeps the window open on the box with the fault marked;
// a search composes, runs and is remembered for the next opening.
#include "search/ui/FormSoeg.h"

#include "search/Soegearkiv.h"
#include "search/Soegning.h"
#include "search/Tidligeresoegninger.h"
#include "support/Meddelelsesoptager.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>

#include <gtest/gtest.h>

namespace korvo::search::test {
namespace {

TEST(FormSoeg, EnAfvistTalboksMarkeresPaaSinSide)
{
    Soegearkiv arkiv;
    Soegning s(arkiv.db(), {0, 3});
    korvo::test::Meddelelsesoptager med;
    int koert = 0;
    FormSoeg vindue(s, {1, 1, 8}, arkiv.lister(), med, [&] { ++koert; });
    QComboBox *start = vindue.boks(27); // the datings' page: the start of the period
    ASSERT_NE(start, nullptr);
    start->setCurrentText(QStringLiteral("> 1900 and 12a"));
    vindue.vis_side(0);
    EXPECT_FALSE(vindue.soeg(false));
    EXPECT_EQ(koert, 0);
    EXPECT_EQ(vindue.side(), 2);
    ASSERT_EQ(med.beskeder.size(), 1);
    EXPECT_EQ(med.beskeder[0].titel, QStringLiteral("Fejl i søgekriteriet"));
    EXPECT_EQ(start->lineEdit()->selectedText(), QStringLiteral("a"));
}

TEST(FormSoeg, SoegningenKoeresOgHuskes)
{
    Soegearkiv arkiv;
    Soegning s(arkiv.db(), {0, 3});
    korvo::test::Meddelelsesoptager med;
    int koert = 0;
    {
        FormSoeg vindue(s, {1, 1, 3}, arkiv.lister(), med, [&] {
            ++koert;
            s.udfoer();
        });
        vindue.boks(0)->setCurrentText(QStringLiteral("kirke"));
        EXPECT_TRUE(vindue.soeg(false));
    }
    EXPECT_EQ(koert, 1);
    EXPECT_TRUE(s.lager().felt(1, 3).aktiv);
    EXPECT_EQ(arkiv.vist(1, s.seneste()), (Poster {1, 3, 5}));
    FormSoeg igen(s, {1, 1, 3}, arkiv.lister(), med, {});
    EXPECT_EQ(igen.boks(0)->currentText(), QStringLiteral("kirke"));
    EXPECT_EQ(igen.boks(0)->count(), 1);
}

TEST(FormSoeg, TokensOgVaerdilisteRetterBoksensTekst)
{
    Soegearkiv arkiv;
    Soegning s(arkiv.db(), {0, 3});
    korvo::test::Meddelelsesoptager med;
    {
        // Ctrl+Enter and Ctrl+Tab put their tokens in place of the selection.
        FormSoeg vindue(s, {1, 1, 3}, arkiv.lister(), med, {});
        QLineEdit *le = vindue.boks(0)->lineEdit();
        le->setText(QStringLiteral("ab"));
        le->setCursorPosition(1);
        QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::ControlModifier);
        QCoreApplication::sendEvent(le, &enter);
        EXPECT_EQ(le->text(), QStringLiteral("a<TNL>b"));
        le->setSelection(0, 1);
        QKeyEvent tab(QEvent::KeyPress, Qt::Key_Tab, Qt::ControlModifier);
        QCoreApplication::sendEvent(le, &tab);
        EXPECT_EQ(le->text(), QStringLiteral("<TAB><TNL>b"));
    }

    // The collections' yes/no field: its list, and choosing in it edits the text.
    FormSoeg vindue(s, {1, 2, 6}, arkiv.lister(), med, {});
    vindue.resize(500, 400);
    ASSERT_TRUE(vindue.vis_vaerdiliste(0));
    QListWidget *liste = vindue.vaerdiliste();
    ASSERT_EQ(liste->count(), 2);
    liste->item(0)->setCheckState(Qt::Checked);
    EXPECT_EQ(vindue.boks(0)->currentText(), QStringLiteral("Ja"));
    liste->item(1)->setCheckState(Qt::Checked);
    EXPECT_EQ(vindue.boks(0)->currentText(), QStringLiteral("Ja or Nej"));
    liste->item(0)->setCheckState(Qt::Unchecked);
    EXPECT_EQ(vindue.boks(0)->currentText(), QStringLiteral("Nej"));

    // A long register asks first; giving up leaves the list closed.
    FormSoeg steder(s, {1, 1, 8}, arkiv.lister(), med, {});
    steder.spoerg_tekst = [](const QString &, const QString &) { return std::optional<QString>(); };
    QComboBox *sted = steder.boks(33); // the places' page: the place
    ASSERT_NE(sted, nullptr);
    EXPECT_FALSE(steder.vis_vaerdiliste(33));
    steder.spoerg_tekst = [](const QString &, const QString &) { return std::optional<QString>(QStringLiteral("o")); };
    ASSERT_TRUE(steder.vis_vaerdiliste(33));
    ASSERT_EQ(steder.vaerdiliste()->count(), 1);
    EXPECT_EQ(steder.vaerdiliste()->item(0)->text(), QStringLiteral("Odense"));
}

} // namespace
} // namespace korvo::search::test
