/*
 * Drives planlaeg_flytning with small line lists and compares the result as text: either the
 * planned display-number writes or the refusal. liste builds a list from a compact notation and
 * som_tekst flattens the plan. Each parameterized case gives the list, the chosen line, the move
 * and the expected text. Three suites cover elements inside an event, whole events, and owner
 * lists with a primary link.
 */
#include "elements/Flytteplan.h"
#include "elements/Elementarter.h"
#include "support/TestDatabase.h"

#include <QStringList>

#include <gtest/gtest.h>

using namespace korvo;
using namespace korvo::elements;

namespace {

// A line list written as "B1=1 D11=1 S12=2": a kind letter, the autonr, "=" and the display
// number; "*" after the autonr marks the primary link, "~" a row the reader may not see.
// B event, D dating, S place, K category, F file, T collection link, A address.
Linjeliste liste(const char *tekst)
{
    Linjeliste l;
    // Tokens are split on spaces; a letter not in the switch leaves the line's art as
    // default-constructed.
    for (const QString &ord : QString::fromUtf8(tekst).split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        Linje linje;
        switch (ord.at(0).toLatin1()) {
        case 'B': linje.art = Begivenhed; break;
        case 'D': linje.art = Datering; break;
        case 'S': linje.art = Stedsangivelse; break;
        case 'K': linje.art = Kategori; break;
        case 'F': linje.art = Filhenvisning; break;
        case 'T': linje.art = Tilknytning; break;
        case 'A': linje.art = Adresse; break;
        }
        // For "F12~=2", the part before "=" minus its letter is "12~". That gives not primary, not
        // visible, autonr 12, and the part after "=" gives display number 2.
        QString nr = ord.section(QLatin1Char('='), 0, 0).mid(1);
        linje.primaer = nr.contains(QLatin1Char('*'));
        linje.synlig = !nr.contains(QLatin1Char('~'));
        nr.remove(QLatin1Char('*')).remove(QLatin1Char('~'));
        linje.autonr = nr.toLongLong();
        linje.visnummer = ord.section(QLatin1Char('='), 1).toLongLong();
        l.tilfoej(linje);
    }
    return l;
}

// The plan as "12=1 11=2", or the refusal as "!" + a short name; empty when nothing happens.
QString som_tekst(const Flytteplan &p)
{
    if (p.afvisning) {
        // Refusals are recognised by comparing against the library's own message texts, so a
        // wording change there does not break these tests. The primary refusal also needs the
        // matching title.
        if (p.afvisning->tekst == allerede_oeverst_tekst())
            return QStringLiteral("!øverst");
        if (p.afvisning->tekst == rod_i_nummereringen_tekst())
            return QStringLiteral("!rod");
        if (p.afvisning->tekst == primaer_oeverst_tekst() && p.afvisning->titel == flytning_ikke_mulig_titel())
            return QStringLiteral("!primær");
        return QStringLiteral("!") + p.afvisning->tekst;
    }
    // Writes keep the plan's order, so "12=1 11=2" means autonr 12 is written before 11.
    QStringList d;
    for (const Skrivning &s : p.skrivninger)
        d << QStringLiteral("%1=%2").arg(s.autonr).arg(s.visnummer);
    return d.join(QLatin1Char(' '));
}

struct Tilfaelde
{
    const char *navn;
    const char *linjer;
    // One-based position in the whole list, counting event lines and hidden lines. In "B1=1 D11=1
    // S12=2" the value 3 picks S12.
    int valgt;
    Flytning flytning;
    const char *forventet;
};

class Flytteplan_ : public ::testing::TestWithParam<Tilfaelde>
{
};

} // namespace

TEST_P(Flytteplan_, Tilfaelde)
{
    const Tilfaelde &t = GetParam();
    EXPECT_EQ(som_tekst(planlaeg_flytning(liste(t.linjer), t.valgt, t.flytning)), QString::fromUtf8(t.forventet));
}

using F = Flytning;

// NedMedHuller picks S12 (=7) and swaps its number with K13 (=9), giving 12=9 13=7, so gaps in the
// numbering survive. Equal neighbours give the "rod" refusal. Oeverst and Nederst renumber the
// event's elements from 1. Single steps jump over a hidden file, but renumbering carries it along.
// No move crosses into another event.
INSTANTIATE_TEST_SUITE_P(
    Elementer, Flytteplan_,
    ::testing::Values(
        Tilfaelde {"OpBytterMedForrige", "B1=1 D11=1 S12=2", 3, F::Op, "12=1 11=2"},
        Tilfaelde {"OpPaaFoersteGoerIntet", "B1=1 D11=1 S12=2", 2, F::Op, ""},
        Tilfaelde {"OverstPaaFoersteGoerIntet", "B1=1 D11=1 S12=2", 2, F::Oeverst, ""},
        Tilfaelde {"OpKrydserIkkeIndIForrigeBegivenhed", "B1=1 D11=1 B2=2 S21=1", 4, F::Op, ""},
        Tilfaelde {"NedKrydserIkkeIndINaesteBegivenhed", "B1=1 D11=1 B2=2 S21=1", 2, F::Ned, ""},
        Tilfaelde {"NedMedHuller", "B1=1 D11=2 S12=7 K13=9", 3, F::Ned, "12=9 13=7"},
        Tilfaelde {"LigeNumreGiverRod", "B1=1 D11=3 S12=3", 3, F::Op, "!rod"},
        Tilfaelde {"OeverstNummerererHeleListen", "B1=1 D11=4 S12=4 K13=9", 4, F::Oeverst, "13=1 11=2 12=3"},
        Tilfaelde {"OeverstKunIEgenBegivenhed", "B1=1 D11=1 B2=2 D21=5 S22=5 K23=8", 6, F::Oeverst, "23=1 21=2 22=3"},
        Tilfaelde {"NederstNummerererHeleListen", "B1=1 D11=1 S12=2 K13=3", 2, F::Nederst, "12=1 13=2 11=3"},
        Tilfaelde {"NederstMedHullerOgLigeNumre", "B1=1 D11=0 S12=0 K13=40", 3, F::Nederst, "11=1 13=2 12=3"},
        Tilfaelde {"NederstPaaSidsteGoerIntet", "B1=1 D11=1 S12=2 B2=2", 3, F::Nederst, ""},
        Tilfaelde {"OpSpringerSkjultFilOver", "B1=1 D11=1 F12~=2 S13=3", 4, F::Op, "13=1 11=3"},
        Tilfaelde {"NederstTagerSkjultFilMed", "B1=1 D11=1 F12~=2 S13=2", 2, F::Nederst, "12=1 11=3"}),
    [](const auto &i) { return std::string(i.param.navn); });

// Events move as whole units among the event lines. Unlike elements, an event already at the top
// is refused rather than ignored. A hidden event in front still counts, so the first visible one
// is already at the top.
INSTANTIATE_TEST_SUITE_P(
    Begivenheder, Flytteplan_,
    ::testing::Values(Tilfaelde {"OeverstPaaLinje1", "B1=1 D11=1 B2=2", 1, F::Oeverst, "!øverst"},
                      Tilfaelde {"OpPaaFoerste", "B1=1 D11=1 B2=2", 1, F::Op, "!øverst"},
                      Tilfaelde {"OpBytterMedForrigeBegivenhed", "B1=1 D11=1 B2=2 S21=1", 3, F::Op, "2=1 1=2"},
                      Tilfaelde {"NedPaaSidsteGoerIntet", "B1=1 D11=1 B2=2 S21=1", 3, F::Ned, ""},
                      Tilfaelde {"NederstMedLigeNumre", "B1=3 B2=3 B3=10", 1, F::Nederst, "2=1 3=2"},
                      Tilfaelde {"OpForbiSkjultBegivenhed", "B1=1 B2~=2 B3=3", 3, F::Op, "3=1 1=3"},
                      Tilfaelde {"OeverstTagerSkjultMed", "B1=1 B2~=2 B3=3", 3, F::Oeverst, "3=1 1=2 2=3"},
                      Tilfaelde {"OeverstUnderSkjultForrest", "B1~=1 B2=2", 2, F::Oeverst, "!øverst"}),
    [](const auto &i) { return std::string(i.param.navn); });

// A primary link stays first: it cannot move down, and nothing may pass above it, while the other
// links swap freely below it. Addresses are judged by list position, not display number: A1
// carries 2 yet is first, so Oeverst is refused. A chosen line past the end gives an empty plan.
INSTANTIATE_TEST_SUITE_P(
    Ejerlister, Flytteplan_,
    ::testing::Values(Tilfaelde {"PrimaerFlyttesIkkeNed", "T1*=1 T2=2 T3=3", 1, F::Ned, "!primær"},
                      Tilfaelde {"IngenOpForbiPrimaer", "T1*=1 T2=2 T3=3", 2, F::Op, "!primær"},
                      Tilfaelde {"IngenOeverstForbiPrimaer", "T1*=1 T2=2 T3=3", 3, F::Oeverst, "!primær"},
                      Tilfaelde {"AndreByttesFrit", "T1*=1 T2=2 T3=3", 3, F::Op, "3=2 2=3"},
                      Tilfaelde {"NederstUnderPrimaer", "T1*=1 T2=2 T3=3", 2, F::Nederst, "3=2 2=3"},
                      Tilfaelde {"UdenPrimaerGaarOeverstFrit", "T1=1 T2=2", 2, F::Oeverst, "2=1 1=2"},
                      Tilfaelde {"AdresseAlleredeOeverst", "A1=2 A2=1", 1, F::Oeverst, "!øverst"},
                      Tilfaelde {"AdresseOp", "A1=2 A2=1", 2, F::Op, "2=2 1=1"},
                      Tilfaelde {"UdenforListen", "A1=2 A2=1", 3, F::Op, ""}),
    [](const auto &i) { return std::string(i.param.navn); });

TEST(Flytteplan, PrimaerKendesPaaFlagetIkkePaaTeksten)
{
    // The first row's text begins with a star, yet neither moving it down nor putting the second
    // row on top is refused. So the text alone does not make a row primary.
    Linjeliste l;
    l.tilfoej({Tilknytning, 1, QStringLiteral("*  Byens historie"), 1, 0, 1});
    l.tilfoej({Tilknytning, 2, QStringLiteral("Skolen"), 1, 20, 2});
    EXPECT_FALSE(planlaeg_flytning(l, 1, Flytning::Ned).afvisning);
    EXPECT_FALSE(planlaeg_flytning(l, 2, Flytning::Oeverst).afvisning);
}

TEST(Flytteplan, KommandoernesTekster)
{
    EXPECT_EQ(flyttekommando(Flytning::Oeverst), QStringLiteral("Flyt øverst"));
    EXPECT_EQ(flyttekommando(Flytning::Nederst), QStringLiteral("Flyt nederst"));
}
