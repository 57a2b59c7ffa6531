#include "records/Postvindue.h"
#include "records/Startplads.h"
#include "records/Tastatur.h"

#include <gtest/gtest.h>

using namespace korvo::records;

namespace {

struct Tast
{
    const char *navn;
    int tast;
    Qt::KeyboardModifiers mod;
    int knap; // -1: not a shortcut
    bool kun_naar_aktiv;
};

class Genvejstaster : public ::testing::TestWithParam<Tast>
{
};

} // namespace

TEST_P(Genvejstaster, KunVinduetsEgne)
{
    const Tast &t = GetParam();
    const std::optional<Tastevalg> v = tastevalg(t.tast, t.mod);
    if (t.knap < 0) {
        EXPECT_FALSE(v.has_value());
        return;
    }
    ASSERT_TRUE(v.has_value());
    EXPECT_EQ(v->knap, t.knap);
    EXPECT_EQ(v->kun_naar_aktiv, t.kun_naar_aktiv);
}

INSTANTIATE_TEST_SUITE_P(
    Tastatur, Genvejstaster,
    ::testing::Values(Tast {"AltDelete", Qt::Key_Delete, Qt::AltModifier, Slet, true},
                      Tast {"AltMinusTastatur", Qt::Key_Minus, Qt::AltModifier | Qt::KeypadModifier, Slet, true},
                      Tast {"AltHome", Qt::Key_Home, Qt::AltModifier, Foerste, true},
                      Tast {"AltVenstre", Qt::Key_Left, Qt::AltModifier, Forrige, true},
                      Tast {"AltHoejre", Qt::Key_Right, Qt::AltModifier, Naeste, true},
                      Tast {"AltEnd", Qt::Key_End, Qt::AltModifier, Sidste, true},
                      Tast {"AltPlus", Qt::Key_Plus, Qt::AltModifier, Tilfoej, true},
                      Tast {"AltS", Qt::Key_S, Qt::AltModifier, Gem, true},
                      Tast {"CtrlS", Qt::Key_S, Qt::ControlModifier, Gem, false},
                      Tast {"CtrlL", Qt::Key_L, Qt::ControlModifier, Laas, true},
                      Tast {"CtrlT", Qt::Key_T, Qt::ControlModifier, Tabelvisning, true},
                      // Not shortcuts of a record window.
                      Tast {"CtrlN", Qt::Key_N, Qt::ControlModifier, -1, false},
                      Tast {"AltN", Qt::Key_N, Qt::AltModifier, -1, false},
                      Tast {"CtrlAltS", Qt::Key_S, Qt::ControlModifier | Qt::AltModifier, -1, false},
                      Tast {"CtrlHoejre", Qt::Key_Right, Qt::ControlModifier, -1, false},
                      Tast {"S", Qt::Key_S, Qt::NoModifier, -1, false}),
    [](const auto &raekke) { return std::string(raekke.param.navn); });

TEST(Startplads, HvertVindueStarterIndenForArbejdsfladen)
{
    // Window sizes as the record windows have them at 1.5 times their base size, in a small and
    // a large workspace; the log window (7) is the one on the third row.
    for (const QSize omraade : {QSize(1200, 700), QSize(1600, 900), QSize(700, 400)}) {
        for (int t = 0; t <= 8; ++t) {
            const QRect r = startplads(t, QSize(495, 330), omraade);
            EXPECT_TRUE(QRect(QPoint(0, 0), omraade).contains(r))
                << t << " i " << omraade.width() << "x" << omraade.height();
        }
    }
    // The last row ends at the bottom edge, the first starts at the top.
    EXPECT_EQ(startplads(7, QSize(495, 330), QSize(1200, 700)).bottom(), 699);
    EXPECT_EQ(startplads(0, QSize(495, 330), QSize(1200, 700)).top(), 0);
    // Larger than the workspace: shrunk to it.
    EXPECT_EQ(startplads(7, QSize(900, 500), QSize(600, 400)), QRect(0, 0, 600, 400));
}
