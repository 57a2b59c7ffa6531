/*
 * Exercises NavPanel, a strip of painted buttons, through synthetic mouse, tooltip and
 * accessibility events and by grabbing its pixels. Every signal the panel raises is written as a
 * line of text into a log, so each test compares the exact signals and their order. The fixture
 * shows the panel and connects the log; alt_til switches on pick mode so that all buttons can be
 * reached. A parameterised test maps each button number to the signals it must raise, by mouse and
 * by klik. The other tests cover the hover and press frames, layout widths, tooltips, the padlock
 * figure and the round trip of saved properties.
 */
#include "records/ui/NavPanel.h"

#include <QAccessible>
#include <QApplication>
#include <QFontMetrics>
#include <QHelpEvent>
#include <QMouseEvent>
#include <QTest>
#include <QToolTip>

#include <gtest/gtest.h>

namespace korvo::records {
namespace {

// The frame colour of a hot button.
const QColor moerkegraa(128, 128, 128);

// Writes every signal of the panel into l as a line of text, in the order raised.
void logfoer(NavPanel &p, QStringList &l)
{
    // The lambdas capture l by reference; in the fixture log is declared before p, so p and its
    // connections are destroyed first.
    QObject::connect(&p, &NavPanel::NavClick, [&l](int i) { l.append(QStringLiteral("NavClick(%1)").arg(i)); });
    QObject::connect(&p, &NavPanel::NavMouseDown, [&l](int i) { l.append(QStringLiteral("NavMouseDown(%1)").arg(i)); });
    QObject::connect(&p, &NavPanel::LaasClick, [&l] { l.append(QStringLiteral("LaasClick")); });
    QObject::connect(&p, &NavPanel::GaaClick, [&l] { l.append(QStringLiteral("GaaClick")); });
    QObject::connect(&p, &NavPanel::TekstknapOK, [&l] { l.append(QStringLiteral("TekstknapOK")); });
    QObject::connect(&p, &NavPanel::TekstknapAnnuller, [&l] { l.append(QStringLiteral("TekstknapAnnuller")); });
    QObject::connect(&p, &NavPanel::SaetKolonneBredde, [&l] { l.append(QStringLiteral("SaetKolonneBredde")); });
    QObject::connect(&p, &NavPanel::TabelClick, [&l] { l.append(QStringLiteral("TabelClick")); });
}

class NavPanelTest : public ::testing::Test
{
protected:
    NavPanelTest()
    {
        // The requested height of 40 is not kept; the panel takes knapstoerrelse as its height, as
        // the width test checks.
        p.resize(400, 40);
        p.show();
        logfoer(p, log);
    }

    // Pick mode with everything on: both text buttons and the column-width button show.
    void alt_til()
    {
        p.setKnapTekstOK(QStringLiteral("OK"));
        p.setKnapTekstAnnuller(QStringLiteral("Annuller"));
        p.setKnapTekstOKEnabled(true);
        p.setKnapTekstAnnullerEnabled(true);
        p.setKnapKolbredEnabled(true);
        p.setTabelPaa(true);
    }

    // Taken from knapFelt, so clicks and hovers follow the panel's actual layout rather than fixed
    // coordinates.
    QPoint midt(int nr) const { return p.knapFelt(nr).center(); }
    void klik(int nr, Qt::MouseButton knap = Qt::LeftButton) { QTest::mouseClick(&p, knap, {}, midt(nr)); }
    void bevaeg(QPoint pos)
    {
        // A move with no button held is what makes a button hot.
        QMouseEvent e(QEvent::MouseMove, pos, p.mapToGlobal(pos), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(&p, &e);
    }
    QString tooltip_ved(QPoint pos)
    {
        // Returns an empty string when the panel did not accept the event, so a tooltip left over
        // from an earlier call is never reported.
        QHelpEvent e(QEvent::ToolTip, pos, p.mapToGlobal(pos));
        QApplication::sendEvent(&p, &e);
        return e.isAccepted() ? QToolTip::text() : QString();
    }
    // The outer top-left pixel of a button tells its frame: back colour flat, dark grey hot,
    // black pressed.
    QColor hjoerne(int nr) { return p.grab().toImage().pixelColor(p.knapFelt(nr).topLeft()); }
    // A flat frame is painted in this colour.
    QColor baggrund() const { return p.palette().color(QPalette::Window); }

    QStringList log;
    NavPanel p;
};

// One row of the button table: the test name, the button number and the log lines expected from
// one press.
struct Tryk
{
    const char *navn;
    int knap;
    QStringList haendelser;
};

class NavPanelKnapTest : public NavPanelTest, public ::testing::WithParamInterface<Tryk>
{
};

TEST_P(NavPanelKnapTest, LeftClickRaisesTheButtonsEvents)
{
    alt_til();
    // After the click, knaptrykket reports the button just pressed.
    klik(GetParam().knap);
    EXPECT_EQ(log, GetParam().haendelser);
    EXPECT_EQ(p.knaptrykket(), GetParam().knap);

    // The same through the keyboard's and assistive tools' way in.
    log.clear();
    // The mouse click turned the table view off; it is set back so the second press starts from
    // the same state as the first.
    if (GetParam().knap == NavPanel::Tabel)
        p.setTabelPaa(true);
    // klik returns true when the press went through.
    EXPECT_TRUE(p.klik(GetParam().knap));
    EXPECT_EQ(log, GetParam().haendelser);
}

// Buttons 0 to 6 raise NavMouseDown and then NavClick with their number, and buttons 7 to 12 each
// raise one signal of their own.
INSTANTIATE_TEST_SUITE_P(Knapper, NavPanelKnapTest,
                         ::testing::Values(Tryk {"slet", 0, {"NavMouseDown(0)", "NavClick(0)"}},
                                           Tryk {"foerste", 1, {"NavMouseDown(1)", "NavClick(1)"}},
                                           Tryk {"forrige", 2, {"NavMouseDown(2)", "NavClick(2)"}},
                                           Tryk {"naeste", 3, {"NavMouseDown(3)", "NavClick(3)"}},
                                           Tryk {"sidste", 4, {"NavMouseDown(4)", "NavClick(4)"}},
                                           Tryk {"tilfoej", 5, {"NavMouseDown(5)", "NavClick(5)"}},
                                           Tryk {"gem", 6, {"NavMouseDown(6)", "NavClick(6)"}},
                                           Tryk {"laas", 7, {"LaasClick"}}, Tryk {"gaa", 8, {"GaaClick"}},
                                           Tryk {"tekst_ok", 9, {"TekstknapOK"}},
                                           Tryk {"tekst_annuller", 10, {"TekstknapAnnuller"}},
                                           Tryk {"kolonnebredde", 11, {"SaetKolonneBredde"}},
                                           Tryk {"tabel", 12, {"TabelClick"}}),
                         [](const auto &r) { return std::string(r.param.navn); });

// Disables one button at a time and re-enables it before the next, so each check sees only that
// button disabled.
TEST_F(NavPanelTest, DisabledButtonsNeverBecomeHotAndRaiseNothing)
{
    alt_til();
    for (int nr = 0; nr < NavPanel::antal_knapper; ++nr) {
        // The column-width button has its own setter, so it is checked after the loop.
        if (nr == NavPanel::Kolbred)
            continue;
        p.setKnapEnabled(nr, false);
        bevaeg(midt(nr));
        // Hovering over a disabled button leaves no button hot, so knaptrykket stays -1 and no
        // frame is drawn.
        EXPECT_EQ(p.knaptrykket(), -1) << nr;
        EXPECT_EQ(hjoerne(nr), baggrund()) << nr;
        klik(nr);
        EXPECT_FALSE(p.klik(nr)) << nr;
        p.setKnapEnabled(nr, true);
    }
    p.setKnapKolbredEnabled(false);
    EXPECT_FALSE(p.knapEnabled(NavPanel::Kolbred));
    klik(NavPanel::Kolbred);
    // The log is joined into one line so a failure shows which signals slipped through.
    EXPECT_TRUE(log.isEmpty()) << log.join(u' ').toStdString();
}

TEST_F(NavPanelTest, FrameFollowsHoverPressAndRelease)
{
    bevaeg(midt(3));
    EXPECT_EQ(p.knaptrykket(), 3);
    EXPECT_EQ(hjoerne(3), moerkegraa);

    // A right click draws the button pressed but raises nothing.
    QTest::mousePress(&p, Qt::RightButton, {}, midt(3));
    EXPECT_EQ(hjoerne(3), QColor(Qt::black));
    QTest::mouseRelease(&p, Qt::RightButton, {}, midt(3));
    EXPECT_EQ(hjoerne(3), baggrund());
    EXPECT_TRUE(log.isEmpty());

    // Moving within the same button keeps it hot.
    bevaeg(midt(3) + QPoint(1, 0));
    EXPECT_EQ(hjoerne(3), moerkegraa);
    bevaeg(midt(4));
    EXPECT_EQ(hjoerne(3), baggrund());
    EXPECT_EQ(hjoerne(4), moerkegraa);

    // Reaching the strip's border drops the frame but keeps the last button.
    bevaeg(QPoint(midt(4).x(), NavPanel::knapstoerrelse - 1));
    EXPECT_EQ(hjoerne(4), baggrund());
    EXPECT_EQ(p.knaptrykket(), 4);

    // mal_tryk both paints the button pressed and makes it the current one.
    p.mal_tryk(6);
    EXPECT_EQ(hjoerne(6), QColor(Qt::black));
    EXPECT_EQ(p.knaptrykket(), 6);
}

TEST_F(NavPanelTest, TextButtonsAreAsWideAsTheirTextsAndEmptyOnesTakeNoSpace)
{
    // The first x after the Gaa button, where the text buttons begin.
    const int efter_gaa = p.knapFelt(NavPanel::Gaa).right() + 1;
    EXPECT_EQ(p.knapFelt(NavPanel::TekstOK).width(), 0);
    EXPECT_EQ(p.knapFelt(NavPanel::TekstAnnuller).width(), 0);
    // With no texts, the minimum width runs through Gaa plus the two square buttons on the right.
    EXPECT_EQ(p.minBredde(), efter_gaa + 2 * NavPanel::knapstoerrelse);
    p.setKnapTekstOKEnabled(true);
    p.setKnapTekstAnnullerEnabled(true);
    // Enabled but empty text buttons take no space, so a click just past Gaa hits nothing.
    QTest::mouseClick(&p, Qt::LeftButton, {}, QPoint(efter_gaa + 2, 10));
    EXPECT_TRUE(log.isEmpty());

    // 8 points is the panel's default font size, so these metrics match the panel's text.
    QFont f = p.font();
    f.setPointSizeF(8);
    const QFontMetrics fm(f);
    p.setKnapTekstAnnuller(QStringLiteral("Fortryd valg"));
    p.setKnapTekstOK(QStringLiteral("OK"));
    const QRect ok = p.knapFelt(NavPanel::TekstOK);
    const QRect annuller = p.knapFelt(NavPanel::TekstAnnuller);
    EXPECT_EQ(ok.left(), efter_gaa);
    // A text button is its text's advance plus 9; for example, a 15-pixel "OK" gives a width of
    // 24.
    EXPECT_EQ(ok.width(), fm.horizontalAdvance(QStringLiteral("OK")) + 9);
    EXPECT_EQ(annuller.left(), ok.right() + 1);
    EXPECT_EQ(annuller.width(), fm.horizontalAdvance(QStringLiteral("Fortryd valg")) + 9);
    EXPECT_EQ(p.minBredde(), annuller.right() + 1 + 2 * NavPanel::knapstoerrelse);
    EXPECT_EQ(p.sizeHint().width(), p.minBredde());

    // An emptied OK text shrinks to zero width and the Annuller button moves up to efter_gaa.
    p.setKnapTekstOK(QString());
    EXPECT_EQ(p.knapFelt(NavPanel::TekstOK).width(), 0);
    EXPECT_EQ(p.knapFelt(NavPanel::TekstAnnuller).left(), efter_gaa);

    p.setFontSize(16);
    EXPECT_GT(p.knapFelt(NavPanel::TekstAnnuller).width(), annuller.width());
}

TEST_F(NavPanelTest, RightButtonsFollowTheWidth)
{
    // For a width of 300, Tabel sits at x 279 and Kolbred at x 258, both 21 pixels square and
    // anchored to the right edge.
    for (int bredde : {300, 520, 260}) {
        p.resize(bredde, 40);
        EXPECT_EQ(p.height(), NavPanel::knapstoerrelse);
        EXPECT_EQ(p.knapFelt(NavPanel::Tabel), QRect(bredde - 21, 0, 21, 21));
        EXPECT_EQ(p.knapFelt(NavPanel::Kolbred), QRect(bredde - 42, 0, 21, 21));
        klik(NavPanel::Tabel);
    }
    // One TabelClick for each of the three widths shows that each click hit the moved button.
    EXPECT_EQ(log.size(), 3);
}

TEST_F(NavPanelTest, TableButtonFlipsAndShowsColumnWidthsOnlyWhenOffered)
{
    // The column-width button shows only while the table view is on and the button is offered; a
    // click on it while hidden raises nothing.
    for (bool tilbydes : {false, true}) {
        p.setKnapKolbredEnabled(tilbydes);
        log.clear();
        klik(NavPanel::Tabel);
        EXPECT_TRUE(p.tabelPaa());
        EXPECT_EQ(p.knapVist(NavPanel::Kolbred), tilbydes);
        klik(NavPanel::Kolbred);
        klik(NavPanel::Tabel);
        EXPECT_FALSE(p.tabelPaa());
        EXPECT_FALSE(p.knapVist(NavPanel::Kolbred));
        klik(NavPanel::Kolbred);
        const QStringList ventet = tilbydes ? QStringList {"TabelClick", "SaetKolonneBredde", "TabelClick"}
                                            : QStringList {"TabelClick", "TabelClick"};
        EXPECT_EQ(log, ventet);
    }

    // A window that refuses the table view takes the column-width button away with it.
    klik(NavPanel::Tabel);
    EXPECT_TRUE(p.knapVist(NavPanel::Kolbred));
    p.setTabelPaa(false);
    EXPECT_FALSE(p.knapVist(NavPanel::Kolbred));

    // The figure tells which way the button switches.
    const QImage felter = p.grab(p.knapFelt(NavPanel::Tabel)).toImage();
    p.setTabelPaa(true);
    EXPECT_NE(p.grab(p.knapFelt(NavPanel::Tabel)).toImage(), felter);
}

TEST_F(NavPanelTest, TooltipsShowAlsoForDisabledButtons)
{
    // The add button is disabled here to show that its tooltip still appears.
    p.setKnapTilfoejEnabled(false);
    p.setKnapLaasTekst(QStringLiteral("Post låst af Åse Ørsted"));
    EXPECT_EQ(tooltip_ved(midt(NavPanel::Naeste)), QStringLiteral("Flyt til næste post"));
    EXPECT_EQ(tooltip_ved(midt(NavPanel::Tilfoej)), QStringLiteral("Opret ny post"));
    // The padlock's tooltip is whatever text was last set for it.
    EXPECT_EQ(tooltip_ved(midt(NavPanel::Laas)), QStringLiteral("Post låst af Åse Ørsted"));
    EXPECT_EQ(tooltip_ved(midt(NavPanel::Gaa)), QStringLiteral("Gå til / bogmærker "));
    EXPECT_EQ(tooltip_ved(midt(NavPanel::Tabel)), QStringLiteral("Skift mellem samlet tabel og enkeltfelter"));
    // A hidden column-width button has no tooltip until it is offered and the table view is on.
    EXPECT_EQ(tooltip_ved(midt(NavPanel::Kolbred)), QString());
    p.setKnapKolbredEnabled(true);
    p.setTabelPaa(true);
    EXPECT_EQ(tooltip_ved(midt(NavPanel::Kolbred)), QStringLiteral("Tilpas kolonnebredde, så alle kolonner kan ses"));

    p.setKnapTekstOK(QStringLiteral("Vælg"));
    p.setKnapTekstOKTooltip(QStringLiteral("Vælg denne samling"));
    EXPECT_EQ(tooltip_ved(midt(NavPanel::TekstOK)), QStringLiteral("Vælg denne samling"));
    // A point past the last text button is outside all buttons, so there is no tooltip.
    EXPECT_EQ(tooltip_ved(QPoint(p.knapFelt(NavPanel::TekstAnnuller).right() + 5, 10)), QString());
}

TEST_F(NavPanelTest, PadlockOpensAndCloses)
{
    // The panel starts locked.
    ASSERT_TRUE(p.laast());
    const QImage lukket = p.grab(p.knapFelt(NavPanel::Laas)).toImage();
    p.setLaast(false);
    const QImage aaben = p.grab(p.knapFelt(NavPanel::Laas)).toImage();
    EXPECT_NE(aaben, lukket);
    p.setLaast(true);
    // Locking again gives the same image, so the figure depends only on the lock state.
    EXPECT_EQ(p.grab(p.knapFelt(NavPanel::Laas)).toImage(), lukket);
}

TEST_F(NavPanelTest, SavedPropertiesHaveTheirDefaultsAndComeBack)
{
    // The defaults are true for the nine navigation buttons' Enabled flags and for Låst, false for
    // the pick-mode flags and TabelPå, and empty for the three texts.
    const QVariantMap standard = p.gem_egenskaber();
    for (const char *navn :
         {"KnapSlet_Enabled", "KnapFørste_Enabled", "KnapForrig_Enabled", "KnapNæste_Enabled", "KnapSidste_Enabled",
          "KnapTilføj_Enabled", "KnapGem_Enabled", "KnapLås_Enabled", "KnapGå_Enabled", "Låst"})
        EXPECT_EQ(standard.value(QString::fromUtf8(navn)), QVariant(true)) << navn;
    for (const char *navn :
         {"KnapTekstOK_Enabled", "KnapTekstAnnuller_Enabled", "KnapKolbred_Enabled", "KnapKolbred", "TabelPå"})
        EXPECT_EQ(standard.value(QString::fromUtf8(navn)), QVariant(false)) << navn;
    for (const char *navn : {"KnapTekstOK", "KnapTekstAnnuller", "KnapLåsTekst"})
        EXPECT_EQ(standard.value(QString::fromUtf8(navn)), QVariant(QString())) << navn;
    EXPECT_EQ(standard.value(QStringLiteral("FontSize")).toDouble(), 8.0);

    alt_til();
    p.setKnapGemEnabled(false);
    p.setLaast(false);
    p.setKnapLaasTekst(QStringLiteral("Post ikke låst"));
    p.setFontSize(10);
    // A changed font is part of what is saved, since the new panel lays out the Annuller button at
    // the same place.
    QFont f(QStringLiteral("Serif"));
    p.setFont(f);
    const QVariantMap gemt = p.gem_egenskaber();

    NavPanel ny;
    ny.laes_egenskaber(gemt);
    EXPECT_EQ(ny.gem_egenskaber(), gemt);
    EXPECT_TRUE(ny.knapVist(NavPanel::Kolbred));
    EXPECT_EQ(ny.knapFelt(NavPanel::TekstAnnuller), p.knapFelt(NavPanel::TekstAnnuller));

    // Names in any letter case; what is absent takes its default.
    ny.laes_egenskaber({{QStringLiteral("låst"), false},
                        {QStringLiteral("TABELPÅ"), true},
                        {QStringLiteral("knapkolbred"), true},
                        {QStringLiteral("knapgem_enabled"), false},
                        {QStringLiteral("KNAPTEKSTOK"), QStringLiteral("OK")}});
    EXPECT_FALSE(ny.laast());
    EXPECT_TRUE(ny.tabelPaa());
    EXPECT_TRUE(ny.knapEnabled(NavPanel::Kolbred));
    EXPECT_FALSE(ny.knapGemEnabled());
    EXPECT_TRUE(ny.knapSletEnabled());
    EXPECT_EQ(ny.knapTekstOK(), QStringLiteral("OK"));
    EXPECT_FALSE(ny.knapTekstOKEnabled());
    EXPECT_EQ(ny.fontSize(), 8.0);
    EXPECT_FALSE(ny.testAttribute(Qt::WA_SetFont));

    // An empty map resets everything to the values of a new panel.
    ny.laes_egenskaber({});
    EXPECT_EQ(ny.gem_egenskaber(), NavPanel().gem_egenskaber());
}

TEST_F(NavPanelTest, AssistiveToolsSeeNamedButtonsTheyCanPress)
{
    p.setKnapTekstOK(QStringLiteral("OK"));
    p.setKnapTekstOKEnabled(true);
    p.setKnapSidsteEnabled(false);
    QAccessibleInterface *panel = QAccessible::queryAccessibleInterface(&p);
    ASSERT_NE(panel, nullptr);
    // There is one accessible child for each button, and its index is the button number.
    ASSERT_EQ(panel->childCount(), NavPanel::antal_knapper);
    QAccessibleInterface *naeste = panel->child(NavPanel::Naeste);
    EXPECT_EQ(naeste->text(QAccessible::Name), QStringLiteral("Flyt til næste post"));
    EXPECT_EQ(naeste->role(), QAccessible::Button);
    EXPECT_EQ(panel->indexOfChild(naeste), NavPanel::Naeste);
    EXPECT_EQ(panel->child(NavPanel::TekstOK)->text(QAccessible::Name), QStringLiteral("OK"));
    // With no padlock text set, the locked padlock is named "Post låst".
    EXPECT_EQ(panel->child(NavPanel::Laas)->text(QAccessible::Name), QStringLiteral("Post låst"));
    EXPECT_TRUE(panel->child(NavPanel::Sidste)->state().disabled);
    EXPECT_TRUE(panel->child(NavPanel::Kolbred)->state().invisible);

    naeste->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    // Pressing the disabled Sidste button logs nothing, so only the Naeste signals appear.
    panel->child(NavPanel::Sidste)->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    EXPECT_EQ(log, (QStringList {"NavMouseDown(3)", "NavClick(3)"}));
}

} // namespace
} // namespace korvo::records
