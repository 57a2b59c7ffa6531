/*
 * Tests how occurrences of a list's point are found in stored texts, matched to list entries and
 * written to a report. rens cleans a piece of text, and Matcher::tolk decides whether one
 * occurrence names an entry. find_forekomster scans the database for the point and groups what
 * follows it. skriv_rapport writes the groups and the unmatched texts as an HTML file named by
 * rapportfilnavn. The fixture ListeMedPoster builds a small two-level list that the matching and
 * report tests share.
 */
#include "lists/Forekomster.h"
#include "db/Database.h"
#include "lists/Dispositionslister.h"
#include "lists/Listeposter.h"
#include "support/TestDatabase.h"

#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

using namespace korvo;
using namespace korvo::lists;

namespace {

// One cleaning case: a test name, the input and the expected output.
struct Tekstpar
{
    const char *navn;
    const char *ind;
    const char *ud;
};

class Rens : public ::testing::TestWithParam<Tekstpar>
{
};

TEST_P(Rens, NormalisererEnTekst)
{
    // rens strips leading blanks, tabs, colons, commas, periods, semicolons, dashes and
    // underscores, all double quotes and trailing blanks, while a period inside the text stays.
    EXPECT_EQ(rens(QString::fromUtf8(GetParam().ind)), QString::fromUtf8(GetParam().ud));
}

INSTANTIATE_TEST_SUITE_P(Tekster, Rens,
                         ::testing::Values(Tekstpar {"tegn_foran", " \t:,.;-_Reol 3", "Reol 3"},
                                           Tekstpar {"citationstegn", "\"Gl. \"Kro\"\"", "Gl. Kro"},
                                           Tekstpar {"blanke_bagved", "Hylde   ", "Hylde"},
                                           Tekstpar {"kun_tegn", " :: ", ""},
                                           Tekstpar {"punktum_inde_bevares", "2.0001 Kirke.", "2.0001 Kirke."}),
                         [](const auto &i) { return std::string(i.param.navn); });

// A list "Emne:" with Bygninger (0001) › Kirker (0001.0001), and Personer (0002).
class ListeMedPoster : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Creating both the list and its entries needs rights 3.
        liste = opret_liste(t.db(),
                            {QStringLiteral("Emne"), {QStringLiteral("Hovedemne"), QStringLiteral("Underemne")}, 0}, 3)
                    .liste;
        const Listeadgang a {liste, 3};
        // An empty parent with the automatic flag set makes the list number the entry, so
        // Bygninger gets 0001. Passing its codes as parent puts Kirker at 0001.0001.
        const Postsvar b = opret_listepost(t.db(), a, {{}, {}, true, QStringLiteral("Bygninger")});
        opret_listepost(t.db(), a, {b.post.koder, {}, true, QStringLiteral("Kirker")});
        opret_listepost(t.db(), a, {{}, {}, true, QStringLiteral("Personer")});
    }
    void materiale(int nr, const QString &beskrivelse)
    {
        // Every description goes into journal 1, keyed by the running number nr.
        t.db().udfoer(QStringLiteral("INSERT INTO Materiale (Journal, Loebenummer, Beskrivelse) VALUES (1, ?1, ?2)"),
                      {nr, beskrivelse});
    }
    test::TestDatabase t;
    Liste liste;
};

// One matching case: the occurrence text, its two column lines, whether it should match, and the
// full code it must resolve to.
struct Matchraekke
{
    const char *navn;
    const char *tekst;
    const char *niveau1;
    const char *niveau2;
    bool passer;
    const char *kode;
};

class Matchning : public ListeMedPoster, public ::testing::WithParamInterface<Matchraekke>
{
};

TEST_P(Matchning, TolkerEnForekomst)
{
    const auto &r = GetParam();
    // The matcher is built from the entries as read back from the database, so it sees the codes
    // the list assigned.
    const Matcher m(liste, laes_listeposter(t.db(), liste.nr));
    Forekomst f;
    f.tekst = QString::fromUtf8(r.tekst);
    f.niveauer[0] = QString::fromUtf8(r.niveau1);
    f.niveauer[1] = QString::fromUtf8(r.niveau2);
    m.tolk(f);
    EXPECT_EQ(f.passer, r.passer);
    // The code is only compared for a match, since a non-match leaves no code to check.
    if (r.passer) {
        EXPECT_EQ(f.fuld_kode(), QString::fromUtf8(r.kode));
    }
}

// A code must agree with any text given beside it or in a column line. Text alone matches whatever
// its case. "parent, child" matches only when the child sits under that parent. Column lines match
// only when every one of them resolves.
INSTANTIATE_TEST_SUITE_P(
    Regler, Matchning,
    ::testing::Values(Matchraekke {"kode_og_egen_tekst", "0001.0001 Kirker", "", "", true, "0001.0001"},
                      Matchraekke {"kode_og_anden_tekst", "0001.0001 Huse", "", "", false, ""},
                      Matchraekke {"kode_alene", "0002", "", "", true, "0002"},
                      Matchraekke {"kode_mod_anden_kolonnetekst", "0002", "Bygninger", "", false, ""},
                      Matchraekke {"tekst_uden_hensyn_til_store_bogstaver", "kirker", "", "", true, "0001.0001"},
                      Matchraekke {"foraelder_komma_barn", "Bygninger, Kirker", "", "", true, "0001.0001"},
                      Matchraekke {"foraelder_og_ukendt", "Bygninger og mere", "", "", false, ""},
                      Matchraekke {"barn_under_forkert_foraelder", "Personer, Kirker", "", "", false, ""},
                      Matchraekke {"kolonnelinjer", "", "Bygninger", "Kirker", true, "0001.0001"},
                      Matchraekke {"kolonnelinje_uden_match_bagefter", "", "Bygninger", "Ukendt", false, ""},
                      Matchraekke {"ukendt_tekst", "Ingenting", "", "", false, ""}),
    [](const auto &i) { return std::string(i.param.navn); });

} // namespace

TEST_F(ListeMedPoster, PunktlinjerMedKolonnelinjerGrupperesUdenHensynTilStoreBogstaver)
{
    materiale(1, QStringLiteral("Fin stand.\r\nEmne: Bygninger, Kirker\r\nmere"));
    materiale(2, QStringLiteral("emne: bygninger, kirker"));
    materiale(3, QStringLiteral("Emne:\nHovedemne: Bygninger\nUnderemne: Kirker\nEmne:\nTekst bagefter"));
    materiale(4, QStringLiteral("Ikke her"));
    // Material 4 lacks the point and adds nothing. Material 3 holds two point lines, the first
    // followed by column lines and the second by plain text.
    const Forekomster f = find_forekomster(t.db(), liste);
    EXPECT_EQ(f.tomme, 1); // the last point line alone; "Tekst bagefter" is no column line
    ASSERT_EQ(f.raekker.size(), 2u);
    // The row built from column lines, counted once.
    EXPECT_EQ(f.raekker.begin()->second.antal, 1);
    EXPECT_EQ(f.raekker.begin()->second.niveauer[1], QStringLiteral("Kirker"));
    // Materials 1 and 2 differ only in case, so they fall into one row counted twice, shown with
    // the capitalised text.
    EXPECT_EQ(std::next(f.raekker.begin())->second.antal, 2);
    EXPECT_EQ(std::next(f.raekker.begin())->second.tekst, QStringLiteral("Bygninger, Kirker"));
}

struct Likeraekke
{
    const char *navn;
    const char *punkt;
    const char *tekst;
};

class PunktFindesMedLike : public ::testing::TestWithParam<Likeraekke>
{
};

// The point goes into LIKE as a bound, escaped pattern; case is ignored for æ, ø and å too.
TEST_P(PunktFindesMedLike, FindesIPostensTekst)
{
    test::TestDatabase t;
    // The list has no column names, and its point must survive normalisation for the search to
    // mean anything.
    const Liste l = opret_liste(t.db(), {QString::fromUtf8(GetParam().punkt), {}, 0}, 3).liste;
    ASSERT_FALSE(l.punkt.isEmpty());
    t.db().udfoer(
        QStringLiteral("INSERT INTO Journaler (Journalaar, Journalnummer, Bemaerkninger) VALUES (1990, 1, ?1)"),
        {QString::fromUtf8(GetParam().tekst)});
    const Forekomster f = find_forekomster(t.db(), l);
    ASSERT_EQ(f.raekker.size(), 1u);
    // Exactly one row whose text is what follows the point, so the search matched despite the
    // different case, backslash, percent sign or underscore.
    EXPECT_EQ(f.raekker.begin()->second.tekst, QStringLiteral("x"));
}

INSTANTIATE_TEST_SUITE_P(Punkter, PunktFindesMedLike,
                         ::testing::Values(Likeraekke {"aeoeaa_smaa_bogstaver", "Årstal på Æske", "årstal på æske: x"},
                                           Likeraekke {"omvendt_skraastreg", "Mappe\\", "Mappe\\: x"},
                                           Likeraekke {"procent_og_understreg", "100%_ok", "100%_OK: x"}),
                         [](const auto &i) { return std::string(i.param.navn); });

TEST_F(ListeMedPoster, RapportenUndviserHverCelleOgFilnavnetErSikkert)
{
    materiale(1, QStringLiteral("Emne: 0001.0001 Kirker"));
    // Markup, an ampersand and quotes in a description must reach the report as text.
    materiale(2, QStringLiteral("Emne: <script>alert(1)</script> & \"mere\""));
    materiale(3, QStringLiteral("Emne:"));
    const QDateTime nu(QDate(2026, 3, 5), QTime(14, 7, 9));
    // A fixed time makes both the file name and the printed timestamp predictable.
    const QString sti = skriv_rapport(t.db(), liste, t.mappe(), nu);
    // The point's colon becomes an underscore, followed by a space and the time as day-month-year
    // and hour.minute.second.
    EXPECT_EQ(QFileInfo(sti).fileName(), QStringLiteral("Liste_Emne_ 05-03-2026 14.07.09.html"));
    QFile fil(sti);
    ASSERT_TRUE(fil.open(QIODevice::ReadOnly));
    const QString html = QString::fromUtf8(fil.readAll());
    EXPECT_EQ(html.indexOf(QStringLiteral("<script>")), -1);
    // An unmatched description is listed with its material number, an empty cell and the escaped
    // text, and the double quotes are gone after cleaning.
    EXPECT_NE(html.indexOf(QStringLiteral("<tr><td><span>1</span></td><td><span></span></td><td><span>&lt;script&gt;"
                                          "alert(1)&lt;/script&gt; &amp; mere</span></td>")),
              -1);
    // A matched row: the count 1, the full code, an empty cell, and the text of each level.
    EXPECT_NE(
        html.indexOf(QStringLiteral("<tr><td>1</td><td>0001.0001</td><td></td><td>Bygninger</td><td>Kirker</td>")), -1);
    // The bare point line of material 3 shows as an escaped placeholder.
    EXPECT_NE(html.indexOf(QStringLiteral("&lt; tomme &gt;")), -1);
    // The footer spells the month out in Danish and uses colons in the time.
    EXPECT_NE(html.indexOf(QStringLiteral("Udskrevet 05. marts 2026 klokken 14:07:09")), -1);

    // Slashes, backslashes, asterisks, question marks and colons all become underscores, so the
    // name holds no directory separator.
    EXPECT_EQ(rapportfilnavn(QStringLiteral("../a/b\\c*?:"), nu),
              QStringLiteral("Liste_.._a_b_c___ 05-03-2026 14.07.09.html"));
}
