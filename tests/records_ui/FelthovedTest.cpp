/*
 * Tests Felthoved, a field header widget with a caption, an optional lamp, and plus and minus
 * buttons. A text-width function set on the header decides how much caption fits. The tests read
 * back the shown text, the rectangle of each area, the signals a mouse click raises, and pixels
 * from a grab of the painted widget. The parameter tables give one row per case, each named by its
 * first field.
 */
#include "records/ui/Felthoved.h"

#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

namespace korvo::records {
namespace {

// Ten pixels a character, so that the rows below can be checked by counting.
int ti_pr_tegn(const QString &s)
{
    // Each character is 10 px wide, so "Navn" needs 40 and "Beskr" needs 50.
    return 10 * int(s.size());
}

// One width case: the header width, the caption, the short caption, which of the lamp, plus and
// minus are on, and the expected text and caption-area width.
struct Opstilling
{
    const char *navn;
    int bredde;
    const char *caption;
    const char *kort;
    // The rows show that soeg turns on the lamp, which takes 16 px, while plus and minus take 14
    // px each.
    bool soeg, plus, minus;
    const char *vist;
    int caption_bredde;
};

class FelthovedCaptionTest : public ::testing::TestWithParam<Opstilling>
{
};

// Room for the text: the width less 2 (less 16 with the lamp) and 14 per button.
TEST_P(FelthovedCaptionTest, ShowsWhatFitsTheRoom)
{
    const Opstilling &r = GetParam();
    Felthoved h;
    h.setTekstbredde(ti_pr_tegn);
    h.setCaption(QString::fromUtf8(r.caption));
    h.setCaptionKort(QString::fromUtf8(r.kort));
    h.setKnapSoeg(r.soeg);
    h.setKnapPlus(r.plus);
    h.setKnapMinus(r.minus);
    h.resize(r.bredde, Felthoved::hoejde);
    EXPECT_EQ(h.vistTekst(), QString::fromUtf8(r.vist));
    // The caption area is the shown text's width plus 2, or plus 16 with the lamp, and 0 when the
    // room is 0. In lamp_and_buttons the room is 100 − 16 − 28 = 56, so "Beskr" at 50 fits and the
    // area is 66.
    EXPECT_EQ(h.omraadeFelt(Felthoved::CaptionOmraade).width(), r.caption_bredde);
}

// The full caption is tried first, then the short one, then a text cut to what fits. At width 40
// the room is 38 and "Beskr" needs 50, so "Bes" at 30 is shown; the cut counts letters, so
// "Årsværk" becomes "Års".
INSTANTIATE_TEST_SUITE_P(
    Bredder, FelthovedCaptionTest,
    ::testing::Values(
        Opstilling {"fits", 100, "Navn", "N", false, false, false, "Navn", 42},
        Opstilling {"fits_exactly", 42, "Navn", "N", false, false, false, "Navn", 42},
        Opstilling {"one_short_takes_short", 41, "Navn", "N", false, false, false, "N", 12},
        Opstilling {"short_caption", 60, "Beskrivelse", "Beskr", false, false, false, "Beskr", 52},
        Opstilling {"short_caption_shortened", 40, "Beskrivelse", "Beskr", false, false, false, "Bes", 32},
        Opstilling {"no_short_caption", 40, "Beskrivelse", "", false, false, false, "Bes", 32},
        Opstilling {"danish_letters", 40, "Årsværk", "", false, false, false, "Års", 32},
        Opstilling {"lamp_and_buttons_take_room", 100, "Beskrivelse", "Beskr", true, true, true, "Beskr", 66},
        Opstilling {"lamp_only", 60, "Sted", "S", true, false, false, "Sted", 56},
        Opstilling {"room_for_no_character", 25, "Sted", "S", true, false, false, "", 16},
        Opstilling {"no_room_at_all", 16, "Sted", "S", true, false, false, "", 0},
        Opstilling {"buttons_fill_it", 30, "Sted", "S", false, true, true, "", 0},
        Opstilling {"empty_caption", 50, "", "", false, false, false, "", 2}),
    [](const auto &r) { return std::string(r.param.navn); });

class FelthovedTest : public ::testing::Test
{
protected:
    // A 200 px header with the lamp and both buttons, shown so that grab paints it.
    FelthovedTest()
    {
        h.setTekstbredde(ti_pr_tegn);
        h.setCaption(QStringLiteral("Navn"));
        h.setKnapSoeg(true);
        h.setKnapPlus(true);
        h.setKnapMinus(true);
        h.resize(200, Felthoved::hoejde);
        h.show();
    }
    void tryk(QPoint pos, Qt::MouseButton knap = Qt::LeftButton, Qt::KeyboardModifiers taster = {})
    {
        QTest::mouseClick(&h, knap, taster, pos);
    }
    QPoint midt(Felthoved::Omraade o) const { return h.omraadeFelt(o).center(); }
    // Grabs the painted widget and reads one pixel from it.
    QColor pixel(QPoint pos) { return h.grab().toImage().pixelColor(pos); }
    QColor baggrund() const { return h.palette().color(QPalette::Window); }

    Felthoved h;
};

TEST_F(FelthovedTest, AreasRaiseTheirSignalsWhenPressed)
{
    QSignalSpy caption(&h, &Felthoved::MouseUp);
    QSignalSpy plus(&h, &Felthoved::plusknap);
    QSignalSpy minus(&h, &Felthoved::MinusKnap);

    // Plus sits at the right edge, 200 − 14 = 186, with minus just left of it at 172; both are 14
    // px square.
    EXPECT_EQ(h.omraadeFelt(Felthoved::PlusOmraade), QRect(186, 0, 14, 14));
    EXPECT_EQ(h.omraadeFelt(Felthoved::MinusOmraade), QRect(172, 0, 14, 14));
    tryk(QPoint(5, 6)); // the lamp belongs to the caption area
    // A right click with Shift reports both the modifier and the button through MouseUp.
    tryk(QPoint(50, 6), Qt::RightButton, Qt::ShiftModifier);
    ASSERT_EQ(caption.size(), 2);
    EXPECT_EQ(caption[0][0].value<Qt::KeyboardModifiers>(), Qt::NoModifier);
    EXPECT_EQ(caption[0][1].value<Qt::MouseButton>(), Qt::LeftButton);
    EXPECT_EQ(caption[1][0].value<Qt::KeyboardModifiers>(), Qt::ShiftModifier);
    EXPECT_EQ(caption[1][1].value<Qt::MouseButton>(), Qt::RightButton);

    tryk(midt(Felthoved::PlusOmraade));
    tryk(midt(Felthoved::PlusOmraade), Qt::LeftButton, Qt::ShiftModifier);
    tryk(midt(Felthoved::PlusOmraade), Qt::RightButton);
    ASSERT_EQ(plus.size(), 3);
    // The plus signal's flag is false for a plain left click and true with Shift or with the right
    // button.
    EXPECT_FALSE(plus[0][0].toBool());
    EXPECT_TRUE(plus[1][0].toBool());
    EXPECT_TRUE(plus[2][0].toBool());

    tryk(midt(Felthoved::MinusOmraade));
    EXPECT_EQ(minus.size(), 1);

    // Between the caption and the buttons nothing reacts.
    tryk(QPoint(120, 6));
    // The click at x 120 added nothing: the total is two caption, three plus and one minus
    // signals.
    EXPECT_EQ(caption.size() + plus.size() + minus.size(), 6);
}

TEST_F(FelthovedTest, InactiveHeaderReactsOnlyOnItsCaptionAndGreysItsButtons)
{
    QSignalSpy caption(&h, &Felthoved::MouseUp);
    QSignalSpy plus(&h, &Felthoved::plusknap);
    QSignalSpy minus(&h, &Felthoved::MinusKnap);
    const QPoint plus_bjaelke = h.omraadeFelt(Felthoved::PlusOmraade).topLeft() + QPoint(6, 4);
    // A point on the plus sign is black while the header is active.
    EXPECT_EQ(pixel(plus_bjaelke), QColor(Qt::black));

    // Inactive does not disable the widget: caption clicks still raise MouseUp, the buttons stay
    // silent, and their signs paint grey.
    h.setAktiv(false);
    EXPECT_TRUE(h.isEnabled());
    tryk(QPoint(20, 6));
    tryk(midt(Felthoved::PlusOmraade));
    tryk(midt(Felthoved::MinusOmraade));
    EXPECT_EQ(caption.size(), 1);
    EXPECT_EQ(plus.size() + minus.size(), 0);
    EXPECT_EQ(pixel(plus_bjaelke), QColor(128, 128, 128));
    EXPECT_EQ(pixel(h.omraadeFelt(Felthoved::MinusOmraade).topLeft() + QPoint(4, 6)), QColor(128, 128, 128));
}

TEST_F(FelthovedTest, HiddenButtonsLeaveTheirPlace)
{
    QSignalSpy plus(&h, &Felthoved::plusknap);
    QSignalSpy minus(&h, &Felthoved::MinusKnap);
    h.setKnapPlus(false);
    // A hidden plus keeps a zero-width area, and minus moves to the right edge.
    EXPECT_EQ(h.omraadeFelt(Felthoved::PlusOmraade).width(), 0);
    EXPECT_EQ(h.omraadeFelt(Felthoved::MinusOmraade), QRect(186, 0, 14, 14));
    tryk(QPoint(195, 6));
    EXPECT_EQ(minus.size(), 1);
    h.setKnapMinus(false);
    tryk(QPoint(195, 6));
    EXPECT_EQ(minus.size(), 1);
    EXPECT_EQ(plus.size(), 0);
    // With both buttons hidden, that corner paints in the window background.
    EXPECT_EQ(pixel(QPoint(195, 6)), baggrund());
}

// One lamp case: the status, condition and active flags, the colour expected in the ring, and
// whether the ring's centre stays background.
struct Lampe
{
    const char *navn;
    bool status, kriterium, aktiv;
    QColor ring; // between the inner circle and the outline
    bool hul_i_midten; // the ring's inner circle in the background colour
};

class FelthovedLampeTest : public FelthovedTest, public ::testing::WithParamInterface<Lampe>
{
};

TEST_P(FelthovedLampeTest, TellsWhetherTheFieldHasACondition)
{
    const Lampe &r = GetParam();
    h.setStatus(r.status);
    h.setHarKriterium(r.kriterium);
    h.setAktiv(r.aktiv);
    h.setToolTip(QStringLiteral("= 'Ærø'")); // the tooltip says nothing about the lamp
    // Pixel (2, 6) lies on the ring and (5, 7) in its centre. No condition gives a hollow black
    // ring, grey when inactive; a condition fills it, light green while off and red while on.
    EXPECT_EQ(pixel(QPoint(2, 6)), r.ring);
    EXPECT_EQ(pixel(QPoint(5, 7)) == baggrund(), r.hul_i_midten);
}

INSTANTIATE_TEST_SUITE_P(Tilstande, FelthovedLampeTest,
                         ::testing::Values(Lampe {"no_condition", false, false, true, QColor(0, 0, 0), true},
                                           Lampe {"no_condition_inactive", false, false, false, QColor(128, 128, 128),
                                                  true},
                                           Lampe {"condition_off", false, true, true, QColor(128, 255, 128), false},
                                           Lampe {"condition_on", true, true, true, QColor(255, 0, 0), false}),
                         [](const auto &r) { return std::string(r.param.navn); });

TEST(FelthovedHoejde, StaysAtItsHeight)
{
    Felthoved h;
    h.resize(100, 400);
    // The height stays at hoejde whatever resize asks, and a fresh header has its default caption
    // and short caption.
    EXPECT_EQ(h.height(), Felthoved::hoejde);
    EXPECT_EQ(h.caption(), QStringLiteral("Felthoved"));
    EXPECT_EQ(h.captionKort(), QStringLiteral("FH"));
}

} // namespace
} // namespace korvo::records
