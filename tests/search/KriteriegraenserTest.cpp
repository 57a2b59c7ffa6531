// Criteria at the edge of what SQLite takes: long texts, long chains of "or" and "and", "not"
// after "not". Each is either refused by the check or gives SQL that SQLite prepares and runs.
#include "search/Kriterietolkning.h"

#include "Kriteriedata.h"

#include <gtest/gtest.h>

namespace korvo::search::test {
namespace {

struct Graense
{
    std::string navn;
    Kriterieboks boks;
    QString tekst;
    bool afvises; // by the check, because it is too long
};

void PrintTo(const Graense &g, std::ostream *os)
{
    *os << g.navn;
}

// n terms joined by forbinder: "a or a or a".
QString kaede(const char *led, const char *forbinder, int n)
{
    QStringList l;
    for (int i = 0; i < n; ++i)
        l << QString::fromUtf8(led);
    return l.join(QString::fromUtf8(forbinder));
}

std::vector<Graense> graenser()
{
    const Kriterieboks tekst = tekstboks(1, 3);
    const Kriterieboks tal = talboks(0, 1);
    const Kriterieboks dato = datoboks(7, 6);
    const Kriterieboks filadgang = listeboks(6, 5, "5");
    const QString mange_not = QStringLiteral("not ").repeated(90) + QStringLiteral("kirke");
    return {
        {"TusindEllerLed", tekst, kaede("a", " or ", 1000), true},
        {"EllerLedTilGraensen", tekst, kaede("a", " or ", 400), false},
        {"OgLedTilGraensen", tekst, kaede("a", " and ", 333), false},
        {"TommeLedTilGraensen", tekst, kaede("=null", " or ", 222), false},
        {"TalLedTilGraensen", tal, kaede("1", " or ", 400), false},
        {"DatoLedTilGraensen", dato, kaede("<>1/1/2000", " or ", 142), false},
        {"ListeLedTilGraensen", filadgang, kaede("=2", " or ", 333), false},
        {"HalvfemsNot", tekst, mange_not, false},
        {"NotTilGraensen", tekst, QStringLiteral("not ").repeated(499) + QStringLiteral("a"), false},
        {"NotForHvertLed", tekst, kaede("not a", " or not ", 150), false},
        {"LangTekst", tekst, QString(MaksKriterielaengde, QLatin1Char('x')), false},
        {"ForLangTekst", tekst, QString(10000, QLatin1Char('x')), true},
        {"EtTegnForMeget", tekst, QString(MaksKriterielaengde + 1, QLatin1Char('x')), true},
    };
}

class Kriteriegraenser : public MedKriteriedata<Graense>
{
};

TEST_P(Kriteriegraenser, AfvisesAfTjekketEllerKanForberedes)
{
    const Graense &g = GetParam();
    const auto fejl = tjek_kriterium(g.boks, g.tekst, data->lister());
    if (g.afvises) {
        ASSERT_NE(fejl, std::nullopt);
        EXPECT_EQ(fejl->tekst,
                  QStringLiteral("Søgekriteriet er på %1 tegn, men der kan højst søges med 2000 tegn i et felt. "
                                 "Forkort kriteriet, eller del søgningen op i flere søgninger.")
                      .arg(g.tekst.size()));
        // What lies past the limit is marked.
        EXPECT_EQ(fejl->start, MaksKriterielaengde);
        EXPECT_EQ(fejl->laengde, g.tekst.size() - MaksKriterielaengde);
        EXPECT_FALSE(tolk_kriterium(g.boks, g.tekst, data->lister()).gyldig());
        return;
    }
    ASSERT_EQ(fejl, std::nullopt) << fejl->tekst.toStdString();
    const Tolkning t = tolk_kriterium(g.boks, g.tekst, data->lister());
    ASSERT_TRUE(t.gyldig());
    EXPECT_NO_THROW(data->forbered(t.betingelse));
    // Several boxes joined, as a search over several fields joins them.
    EXPECT_NO_THROW(data->forbered(og(t.betingelse, og(t.betingelse, t.betingelse))));
}

INSTANTIATE_TEST_SUITE_P(Laengder, Kriteriegraenser, ::testing::ValuesIn(graenser()), Raekkenavn {});

TEST(Kriteriegraenser, NotEfterNotOphaeverHinanden)
{
    Kriteriedata data;
    const Kriterieboks navn = tekstboks(1, 3);
    auto raekker = [&](const QString &tekst) {
        return data.udvaelg(QStringLiteral("Materiale"), tolk_kriterium(navn, tekst, data.lister()).betingelse);
    };
    const std::vector<qint64> kirke {1, 13};
    const std::vector<qint64> ikke_kirke {2, 3, 4, 5, 6, 7, 8, 10, 11, 12, 14, 15, 16};
    // Of "not not" only the first counts (the second is text that the next "not" drops), so 101
    // in a row are 51 and 99 are 50: far more than SQLite could nest.
    EXPECT_EQ(raekker(QStringLiteral("not ").repeated(101) + QStringLiteral("kirke")), ikke_kirke);
    EXPECT_EQ(raekker(QStringLiteral("not ").repeated(99) + QStringLiteral("kirke")), kirke);
    EXPECT_EQ(raekker(QStringLiteral("not ").repeated(99) + QStringLiteral("=null")), (std::vector<qint64> {9, 10}));

    const Tolkning fire = tolk_kriterium(navn, QStringLiteral("not a not b not c not kirke"), data.lister());
    EXPECT_EQ(fire.betingelse.vis(), QStringLiteral("not not not Materiale.Navn not  Like '*kirke*'"));
    EXPECT_EQ(fire.betingelse.sql().tekst, QStringLiteral("\"Materiale\".\"Navn\" LIKE ?1 ESCAPE '\\'"));
}

} // namespace
} // namespace korvo::search::test
