// The search window: a refused criterion keeps the window open on the box with the fault marked;
// a search composes, runs and is remembered for the next opening.
#include "search/ui/FormSoeg.h"

#include "search/Soegearkiv.h"
#include "search/Soegning.h"
#include "search/Tidligeresoegninger.h"
#include "support/Meddelelsesoptager.h"

#include <QComboBox>
#include <QLineEdit>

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

} // namespace
} // namespace korvo::search::test
