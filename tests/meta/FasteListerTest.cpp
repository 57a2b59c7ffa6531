/*
 * Tests the fixed value lists of fast_liste and fast_liste_tekst, and the number-series list read
 * from the database. List 0 is yes/no, and its order depends on the Listevisning. Lists 1, 3, 5
 * and 6 use an entry's position as its value. Unknown lists and the number-series list give
 * nothing without a database. Given a database, undeleted number series come sorted by description
 * in Danish order.
 */
#include "meta/FasteLister.h"

#include "support/TestDatabase.h"

#include <gtest/gtest.h>

using namespace korvo::meta;

namespace {

TEST(FasteLister, JaNejStaarJaFoerstIPostvinduerOgNejFoerstAndre)
{
    const std::vector<Listepunkt> post {{QStringLiteral("Ja"), 1}, {QStringLiteral("Nej"), 0}};
    const std::vector<Listepunkt> andet {{QStringLiteral("Nej"), 0}, {QStringLiteral("Ja"), 1}};
    // In record windows Ja comes first and elsewhere Nej; with no view given, the Andet order
    // applies.
    EXPECT_EQ(fast_liste(0, Listevisning::Postvindue), post);
    EXPECT_EQ(fast_liste(0, Listevisning::Andet), andet);
    EXPECT_EQ(fast_liste(0), andet);
}

// Apart from yes/no, each list stores the entry's position.
TEST(FasteLister, VaerdienErPladsenIListen)
{
    for (int nr : {1, 3, 5, 6}) {
        const auto liste = fast_liste(nr, Listevisning::Postvindue);
        ASSERT_FALSE(liste.empty()) << nr;
        for (std::size_t i = 0; i < liste.size(); ++i)
            EXPECT_EQ(liste[i].vaerdi, static_cast<int>(i)) << nr;
        // These lists are the same in both views.
        EXPECT_EQ(fast_liste(nr, Listevisning::Andet), liste) << nr;
    }
}

// One case of list, value and expected text; navn becomes the test name and is what PrintTo
// prints.
struct Punkt
{
    const char *navn;
    int liste;
    int vaerdi;
    const char *tekst;
};

// Lets gtest print a case by its name instead of its raw bytes.
void PrintTo(const Punkt &p, std::ostream *os)
{
    *os << p.navn;
}

class ListepunktTest : public ::testing::TestWithParam<Punkt>
{
};

TEST_P(ListepunktTest, TekstOgVaerdiHoererSammen)
{
    const Punkt &p = GetParam();
    const QString tekst = QString::fromUtf8(p.tekst);
    EXPECT_EQ(fast_liste_tekst(p.liste, p.vaerdi), tekst);
    const auto liste = fast_liste(p.liste);
    // The pair must also appear in the list itself, so text and value cannot drift apart.
    EXPECT_NE(std::find(liste.begin(), liste.end(), Listepunkt {tekst, p.vaerdi}), liste.end());
}

INSTANTIATE_TEST_SUITE_P(Lister, ListepunktTest,
                         ::testing::Values(Punkt {"Ja", 0, 1, "Ja"}, Punkt {"Nej", 0, 0, "Nej"},
                                           Punkt {"BegivenhedBegraenset", 1, 2, "Begrænset"},
                                           Punkt {"BegivenhedFortrolig", 1, 3, "Fortrolig"},
                                           Punkt {"SeOgsaa", 3, 0, "Se også"},
                                           Punkt {"TilUnderordnet", 3, 2, "Til underordnet post"},
                                           Punkt {"FilKunThumbnails", 5, 1, "Fri - kun thumbnails"},
                                           Punkt {"FilFortrolig", 5, 4, "Fortrolig"}, Punkt {"Maengde", 6, 0, "Mængde"},
                                           Punkt {"Vaegt", 6, 5, "Vægt"}),
                         [](const auto &p) { return std::string(p.param.navn); });

TEST(FasteLister, UkendteListerOgListe4UdenDatabaseErTomme)
{
    // Without a database the number-series list has no rows to show.
    for (int nr : {-1, 2, NummerserieListe, 7})
        EXPECT_TRUE(fast_liste(nr).empty()) << nr;
    // List 1 has no entry with value 4, and list 2 has no entries at all.
    EXPECT_EQ(fast_liste_tekst(1, 4), QString());
    EXPECT_EQ(fast_liste_tekst(2, 0), QString());
}

TEST(Nummerserieliste, IkkeSlettedeSerierEfterBeskrivelseIDanskOrden)
{
    korvo::test::TestDatabase t;
    auto &db = t.db();
    // Clears any series the test database already holds, so the expected list is exact.
    db.udfoer(QStringLiteral("DELETE FROM nummerserier"));
    // Inserts a series and returns its autonr, which becomes the entry's value.
    const auto tilfoej = [&](const char *beskrivelse, int slettet) {
        db.udfoer(QStringLiteral("INSERT INTO nummerserier (beskrivelse, kode, unik, slettet) "
                                 "VALUES (?1, 'K', 0, ?2)"),
                  {QString::fromUtf8(beskrivelse), slettet});
        return static_cast<int>(db.seneste_autonr());
    };
    const int aa = tilfoej("Åbent arkiv", 0);
    const int oe = tilfoej("Østergade", 0);
    // Deleted series stay out of the list.
    tilfoej("Afskrevet", 1);
    const int b = tilfoej("billeder", 0);
    const int a = tilfoej("Arkivnumre", 0);
    const int ae = tilfoej("Ældre sager", 0);

    // Case is ignored ("billeder" comes after "Arkivnumre"), and Æ, Ø, Å sort after the plain
    // letters in that order.
    const std::vector<Listepunkt> forventet {{QStringLiteral("Arkivnumre"), a},
                                             {QStringLiteral("billeder"), b},
                                             {QStringLiteral("Ældre sager"), ae},
                                             {QStringLiteral("Østergade"), oe},
                                             {QStringLiteral("Åbent arkiv"), aa}};
    EXPECT_EQ(nummerserie_liste(db), forventet);
    EXPECT_EQ(fast_liste(NummerserieListe, db), forventet);
    // The other lists need no rows of the archive.
    EXPECT_EQ(fast_liste(0, db, Listevisning::Postvindue), fast_liste(0, Listevisning::Postvindue));
}

TEST(Nummerserieliste, TomUdenSerier)
{
    korvo::test::TestDatabase t;
    // With every series removed, the list is empty rather than an error.
    t.db().udfoer(QStringLiteral("DELETE FROM nummerserier"));
    EXPECT_TRUE(nummerserie_liste(t.db()).empty());
}

} // namespace
