/*
 * Tests the menu definitions. A parameterized table checks `synlig` for each item at rights levels
 * 0 to 3 under a fixed title. Single tests then check the title-bound auction export item, and how
 * visibility (`synlig`) differs from permission (`maa_bruge`). They also check the structure of
 * `menutrae()`: unique items, parents listed first and marked as menus, fixed shortcuts. Last,
 * they check that the help page has an anchor for every help topic of an item not marked
 * `Synlighed::Aldrig`.
 */
#include "app/Menuer.h"

#include <QFile>
#include <QRegularExpression>
#include <QSet>

#include <gtest/gtest.h>

using namespace korvo::app;
using P = Menupunkt;

namespace {

// One table row: a test name, the item, and whether `synlig` should return true at rights 0, 1, 2
// and 3, in that order.
struct Synlig
{
    // Becomes the generated test name through the lambda at instantiation, so it must be unique
    // and made only of letters, digits and underscores, as gtest requires.
    const char *navn;
    P punkt;
    bool gaest, medarbejder, betroet, administrator;
};

class Synlighedstabel : public ::testing::TestWithParam<Synlig>
{
};

// Must differ from `vexholm_titel()`: the table expects `EksporterVexholm` hidden at every level
// under this title, while it is visible at rights 0 under its own title.
const QString Titel = QStringLiteral("Lokalarkivet");

} // namespace

TEST_P(Synlighedstabel, EfterRettigheder)
{
    const Synlig &s = GetParam();
    // Indexed by rights level, so the four fields must stay in the order `gaest`, `medarbejder`,
    // `betroet`, `administrator`.
    const bool forventet[] = {s.gaest, s.medarbejder, s.betroet, s.administrator};
    // The bound 3 matches the four entries of `forventet`; the streamed level labels which one
    // failed.
    for (int r = 0; r <= 3; ++r)
        EXPECT_EQ(synlig(s.punkt, r, Titel), forventet[r]) << "rettigheder " << r;
}

// Example: `Komprimer` is false, false, true, true, so it first shows at rights 2. The last four
// rows never show under `Titel`.
INSTANTIATE_TEST_SUITE_P(Menuer, Synlighedstabel,
                         ::testing::Values(Synlig {"Filer", P::Filer, true, true, true, true},
                                           Synlig {"Afslut", P::Afslut, true, true, true, true},
                                           Synlig {"OrganiserSamlinger", P::OrganiserSamlinger, true, true, true, true},
                                           Synlig {"ListeHierarki", P::ListeHierarki, true, true, true, true},
                                           Synlig {"GemSom", P::GemOpsaetningSom, true, true, true, true},
                                           Synlig {"Pegehjaelp", P::Pegehjaelp, true, true, true, true},
                                           Synlig {"Soeg", P::Soeg, true, true, true, true},
                                           Synlig {"Redigere", P::Redigere, false, true, true, true},
                                           Synlig {"KopierUnderRedigere", P::Kopier, false, true, true, true},
                                           Synlig {"Skabeloner", P::Skabeloner, false, true, true, true},
                                           Synlig {"Vinduesfarver", P::Vinduesfarver, false, true, true, true},
                                           Synlig {"Bekraeftelser", P::BekraeftSletning, false, true, true, true},
                                           Synlig {"Komprimer", P::Komprimer, false, false, true, true},
                                           Synlig {"Udskriv", P::Udskriv, false, true, true, true},
                                           Synlig {"Skrift", P::Skrift, false, true, true, true},
                                           Synlig {"Programtitel", P::Programtitel, false, true, true, true},
                                           Synlig {"FlytOriginalfiler", P::FlytOriginalfiler, false, false, true, true},
                                           Synlig {"Rapport", P::Rapport, false, false, true, true},
                                           Synlig {"FortrydAendringer", P::FortrydAendringer, false, false, true, true},
                                           Synlig {"TilfoejSoegeresultat", P::TilfoejSoegeresultat, false, false, true,
                                                   true},
                                           Synlig {"Hjemmeside", P::Hjemmeside, false, false, true, true},
                                           Synlig {"Webserver", P::Webserver, false, false, false, true},
                                           Synlig {"Brugere", P::Brugere, false, false, false, true},
                                           Synlig {"Sortering", P::Sortering, false, false, false, false},
                                           Synlig {"Tabeller", P::Tabeller, false, false, false, false},
                                           Synlig {"Oversigt", P::Oversigt, false, false, false, false},
                                           Synlig {"Vexholm", P::EksporterVexholm, false, false, false, false}),
                         [](const auto &raekke) { return std::string(raekke.param.navn); });

// The first check passes even at the lowest rights level. The second shows the title is compared
// exactly: one trailing space hides the item even at rights 3.
TEST(Menuer, AuktionseksportKunUnderSinTitel)
{
    EXPECT_TRUE(synlig(P::EksporterVexholm, 0, vexholm_titel()));
    EXPECT_FALSE(synlig(P::EksporterVexholm, 3, vexholm_titel() + QLatin1Char(' ')));
}

TEST(Menuer, UbyggedePunkterKanIkkeBruges)
{
    // Visible but not part of the program: nobody may run it.
    EXPECT_TRUE(synlig(P::KonverterDispositionspunkter, 3, Titel));
    // `synlig` alone does not grant use; `maa_bruge` also refuses an item that is shown.
    EXPECT_FALSE(maa_bruge(P::KonverterDispositionspunkter, 3, Titel));
    // Undoing changes is for trusted staff and administrators.
    EXPECT_TRUE(maa_bruge(P::FortrydAendringer, 2, Titel));
    // Rights 1 is refused and 2 allowed, matching this item's row in the table.
    EXPECT_FALSE(maa_bruge(P::FortrydAendringer, 1, Titel));
    EXPECT_TRUE(maa_bruge(P::Afslut, 0, Titel));
    // Hidden from the user: refused even when reached some other way.
    EXPECT_FALSE(maa_bruge(P::Vinduesfarver, 0, Titel));
    // Same split as the table row for `Vinduesfarver`: refused at 0, allowed from 1.
    EXPECT_TRUE(maa_bruge(P::Vinduesfarver, 1, Titel));
}

TEST(Menuer, TraeetHangerSammen)
{
    // Items seen so far in tree order; a parent must already be in it when its children come.
    QSet<int> set;
    for (const Menupunktdef &d : menutrae()) {
        // A repeated item would fail here, naming its text.
        EXPECT_FALSE(set.contains(int(d.punkt))) << d.tekst.toStdString();
        if (d.foraelder != P::Ingen) {
            // A menu comes before its items, and is a menu.
            EXPECT_TRUE(set.contains(int(d.foraelder))) << d.tekst.toStdString();
            // `menupunkt` looks up the definition of the parent, whose `menu` flag must be set.
            EXPECT_TRUE(menupunkt(d.foraelder).menu) << d.tekst.toStdString();
        }
        // Inserting only after the checks means an item cannot count as its own parent.
        set.insert(int(d.punkt));
        // Every entry, including hidden ones, needs a help topic.
        EXPECT_FALSE(d.hjaelpeemne.isEmpty()) << d.tekst.toStdString();
    }
    EXPECT_EQ(menupunkt(P::Afslut).genvej, QStringLiteral("Ctrl+Q"));
    EXPECT_EQ(menupunkt(P::OrganiserJournaler).genvej, QStringLiteral("F11"));
    EXPECT_EQ(menupunkt(P::OrganiserSamlinger).genvej, QStringLiteral("F12"));
    EXPECT_EQ(menupunkt(P::Pegehjaelp).genvej, QStringLiteral("F1"));
}

TEST(Menuer, HjaelpesidenHarEtAnkerForHvertEmne)
{
    // `KORVO_KILDEMAPPE` points the test at the help page in the source tree; it is read whole as
    // UTF-8.
    QFile f(QStringLiteral(KORVO_KILDEMAPPE "/hjaelp/Korvo hjælp.html"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QString side = QString::fromUtf8(f.readAll());
    QSet<QString> ankre;
    // Only double-quoted `<a name="...">` anchors are collected; the capture is the name itself.
    const QRegularExpression anker(QStringLiteral("<a name=\"([^\"]+)\""));
    for (auto m = anker.globalMatch(side); m.hasNext();)
        ankre.insert(m.next().captured(1));
    // Topics that have no menu entry but must still have anchors.
    QStringList emner {QStringLiteral("OptionModus"),         QStringLiteral("knap.CommandGendan"),
                       QStringLiteral("knap.Felthovedtotal"), QStringLiteral("knap.Minim_knap"),
                       QStringLiteral("knap.Lampe"),          QStringLiteral("Vindue.En vinduesopsætning"),
                       QStringLiteral("Vindue.vinduesliste")};
    // Items marked `Aldrig` are skipped, so their topics need no anchor.
    for (const Menupunktdef &d : menutrae())
        if (d.synlighed != Synlighed::Aldrig)
            emner << d.hjaelpeemne;
    for (const QString &e : emner)
        EXPECT_TRUE(ankre.contains(e)) << e.toStdString();
}
