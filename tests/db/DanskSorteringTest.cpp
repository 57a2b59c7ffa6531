/*
 * Tests the DANSK collation, `sammenlign_dansk`, the database's LIKE, `jokertegn_til_like` and
 * `like_dansk`. Sorting puts A–Z before Æ, Ø and Å, ignores case for equality, and places accented
 * letters next to their base letter without treating them as equal. LIKE folds case for non-ASCII
 * letters, and LF, CR and CRLF each count as one line break. It honours an escape character that
 * may change per row, and a counter shows a bound pattern is built once per statement. Each test
 * uses its own in-memory database.
 */
#include "db/DanskSortering.h"
#include "support/TestDatabase.h"

#include "db/Database.h"

#include <gtest/gtest.h>

#include <QStringList>

using namespace korvo::db;

namespace {

// Sorts through a temporary column declared with DANSK, so ORDER BY uses that collation. The table
// is named `ord`, so this works once per connection.
QStringList sorteret(Database &db, const QStringList &ord)
{
    db.udfoer(QStringLiteral("CREATE TEMP TABLE ord (t TEXT COLLATE DANSK)"));
    for (const QString &o : ord)
        db.udfoer(QStringLiteral("INSERT INTO ord VALUES (?1)"), {o});
    QStringList ud;
    Saetning s(db, QStringLiteral("SELECT t FROM ord ORDER BY t"));
    while (s.trin())
        ud << s.vaerdi(0).toString();
    return ud;
}

} // namespace

TEST(DanskSortering, OrdnerAtilZFoerAeOeAa)
{
    auto db = Database::i_hukommelsen();
    const QStringList ud
        = sorteret(*db,
                   {QStringLiteral("Åby"), QStringLiteral("øster"), QStringLiteral("Ærø"), QStringLiteral("zebra"),
                    QStringLiteral("Ane"), QStringLiteral("ørn"), QStringLiteral("æble"), QStringLiteral("aal")});
    EXPECT_EQ(
        ud,
        (QStringList {QStringLiteral("aal"), QStringLiteral("Ane"), QStringLiteral("zebra"), QStringLiteral("æble"),
                      QStringLiteral("Ærø"), QStringLiteral("ørn"), QStringLiteral("øster"), QStringLiteral("Åby")}));
}

TEST(DanskSortering, AccenterSorteresMedGrundbogstavetMenErIkkeEns)
{
    // é sorts with e, so Hansén falls between Hansen and Hanson, and the accent still makes it
    // differ from e.
    EXPECT_LT(sammenlign_dansk(QStringLiteral("Hansen"), QStringLiteral("Hansén")), 0);
    EXPECT_LT(sammenlign_dansk(QStringLiteral("Hansén"), QStringLiteral("Hanson")), 0);
    EXPECT_NE(sammenlign_dansk(QStringLiteral("e"), QStringLiteral("é")), 0);
    // ä and ö sort with æ and ø.
    EXPECT_LT(sammenlign_dansk(QStringLiteral("zz"), QStringLiteral("ä")), 0);
    EXPECT_LT(sammenlign_dansk(QStringLiteral("ä"), QStringLiteral("ø")), 0);
}

struct LigeTilfaelde
{
    const char *navn;
    const char *a;
    const char *b;
};

class DanskLighed : public ::testing::TestWithParam<LigeTilfaelde>
{
};

TEST_P(DanskLighed, LighedsTegnSerBortFraStoreOgSmaaBogstaver)
{
    auto db = Database::i_hukommelsen();
    const QVariant v = db->vaerdi(QStringLiteral("SELECT ?1 = ?2 COLLATE DANSK"),
                                  {QString::fromUtf8(GetParam().a), QString::fromUtf8(GetParam().b)});
    EXPECT_EQ(v.toInt(), 1);
    EXPECT_EQ(sammenlign_dansk(QString::fromUtf8(GetParam().a), QString::fromUtf8(GetParam().b)), 0);
}

INSTANTIATE_TEST_SUITE_P(Tilfaelde, DanskLighed,
                         ::testing::Values(LigeTilfaelde {"ascii", "Hansen", "HANSEN"},
                                           LigeTilfaelde {"ae", "Ærø", "ærø"}, LigeTilfaelde {"oe", "ØSTER", "øster"},
                                           LigeTilfaelde {"aa", "ÅBY", "åby"},
                                           LigeTilfaelde {"blandet", "Søren Kierkegård", "SØREN kierkegÅrd"},
                                           LigeTilfaelde {"tom", "", ""}),
                         [](const auto &p) { return std::string(p.param.navn); });

struct LikeTilfaelde
{
    const char *navn;
    const char *moenster;
    const char *tekst;
    bool forventet;
};

class DanskLike : public ::testing::TestWithParam<LikeTilfaelde>
{
};

TEST_P(DanskLike, LikeFolderUnicode)
{
    auto db = Database::i_hukommelsen();
    const QVariant v = db->vaerdi(QStringLiteral("SELECT ?1 LIKE ?2 ESCAPE '\\'"),
                                  {QString::fromUtf8(GetParam().tekst), QString::fromUtf8(GetParam().moenster)});
    // `?1` is the text and `?2` the pattern. The cases show that "Aa" does not match å and that e
    // does not match é, unlike in sorting. A CRLF is one character for `_`, and a trailing escape
    // matches nothing.
    EXPECT_EQ(v.toInt() == 1, GetParam().forventet);
}

INSTANTIATE_TEST_SUITE_P(Tilfaelde, DanskLike,
                         ::testing::Values(LikeTilfaelde {"ae_stort_lille", "%ÆBLE%", "rødt æble", true},
                                           LikeTilfaelde {"oe_i_midten", "s_ren", "SØREN", true},
                                           LikeTilfaelde {"aa_mangler", "%å%", "Aalborg", false},
                                           LikeTilfaelde {"procent_escaped", "50\\%", "50%", true},
                                           LikeTilfaelde {"procent_ikke_joker", "50\\%", "500", false},
                                           LikeTilfaelde {"underscore_escaped", "a\\_b", "axb", false},
                                           LikeTilfaelde {"flere_jokere", "%k%rk%", "Vestre Kirkegård", true},
                                           LikeTilfaelde {"tom_tekst", "%", "", true},
                                           LikeTilfaelde {"for_kort", "___", "ab", false},
                                           LikeTilfaelde {"accent_er_et_andet_tegn", "%e%", "café", false},
                                           LikeTilfaelde {"ikke_ascii_joker", "_bleg_rden", "ÆBLEGÅRDEN", true},
                                           LikeTilfaelde {"lf_finder_crlf", "%et\nlinje%", "Et\r\nLinje to", true},
                                           LikeTilfaelde {"crlf_finder_lf", "et\r\nlinje", "et\nlinje", true},
                                           LikeTilfaelde {"lf_finder_cr", "%et\nlinje%", "et\rlinje", true},
                                           LikeTilfaelde {"crlf_er_et_tegn", "et_linje", "et\r\nlinje", true},
                                           LikeTilfaelde {"to_linjeskift_er_to", "et_linje", "et\r\n\r\nlinje", false},
                                           LikeTilfaelde {"midterstykke_efter_det_foerste", "%ab%ab%", "xabx", false},
                                           LikeTilfaelde {"stykker_maa_ikke_overlappe", "ab%ba", "aba", false},
                                           LikeTilfaelde {"escape_sidst_passer_ingen", "abc\\", "abc\\", false}),
                         [](const auto &p) { return std::string(p.param.navn); });

TEST(DanskLikeMoenster, LavesEnGangPerSaetningOgFoelgerEtMoensterDerSkifter)
{
    // Builds 500 rows. The name is "Søren i" when i%5 is 0 (100 rows) and "Hans i" otherwise. The
    // pattern alternates between `s_ren%` and `%!s%`, and the escape is '!' when i%3 is 0,
    // otherwise '\'.
    auto db = Database::i_hukommelsen();
    db->udfoer(QStringLiteral("CREATE TEMP TABLE n (navn TEXT, m TEXT, e TEXT)"));
    db->transaktion([&] {
        // One prepared insert is reset after each step so it can be rebound for the next row.
        Saetning s(*db, QStringLiteral("INSERT INTO n VALUES (?1, ?2, ?3)"));
        for (int i = 0; i < 500; ++i) {
            s.bind(1, i % 5 == 0 ? QStringLiteral("Søren %1").arg(i) : QStringLiteral("Hans %1").arg(i));
            s.bind(2, i % 2 == 0 ? QStringLiteral("s_ren%") : QStringLiteral("%!s%"));
            s.bind(3, i % 3 == 0 ? QStringLiteral("!") : QStringLiteral("\\"));
            s.trin();
            s.nulstil();
        }
    });
    // A bound pattern is made once for all rows.
    const auto foer = like_moenstre_lavet();
    // `%SØREN%` finds the 100 Søren rows case-insensitively, and the pattern counter rises by
    // exactly one across all 500 rows.
    EXPECT_EQ(
        db->vaerdi(QStringLiteral("SELECT count(*) FROM n WHERE navn LIKE ?1 ESCAPE '\\'"), {QStringLiteral("%SØREN%")})
            .toInt(),
        100);
    EXPECT_EQ(like_moenstre_lavet() - foer, 1u);

    // A pattern and an escape that change from row to row are each used as they are on that row.
    int forventet = 0;
    // Even rows match when the name starts with Søren. Odd rows with escape '!' look for any s,
    // which every name has, and with '\' they look for "!s", which no name has. So i=3 counts, i=1
    // does not, and i=10 counts.
    for (int i = 0; i < 500; ++i) {
        // "%!s%" asks for an "s" with escape '!', for "!s" with escape '\'.
        if (i % 2 == 0)
            forventet += i % 5 == 0 ? 1 : 0;
        else
            forventet += i % 3 == 0 ? 1 : 0;
    }
    EXPECT_EQ(db->vaerdi(QStringLiteral("SELECT count(*) FROM n WHERE navn LIKE m ESCAPE e")).toInt(), forventet);
}

TEST(Jokertegn, BrugerensStjerneOgSpoergsmaalstegnBliverLikeMedEscapedeTegn)
{
    // `*` becomes `%` and `?` becomes `_`. A typed `%`, `_` or `\` is escaped with a backslash, so
    // "100%_\" becomes `100\%\_\\`.
    EXPECT_EQ(jokertegn_til_like(QStringLiteral("*kirke?")), QStringLiteral("%kirke_"));
    EXPECT_EQ(jokertegn_til_like(QStringLiteral("100%_\\")), QStringLiteral("100\\%\\_\\\\"));

    // A literal % typed by the user matches only itself.
    auto db = Database::i_hukommelsen();
    const QString m = jokertegn_til_like(QStringLiteral("*50%*"));
    EXPECT_EQ(db->vaerdi(QStringLiteral("SELECT ?1 LIKE ?2 ESCAPE '\\'"), {QStringLiteral("rabat 50% nu"), m}).toInt(),
              1);
    EXPECT_EQ(db->vaerdi(QStringLiteral("SELECT ?1 LIKE ?2 ESCAPE '\\'"), {QStringLiteral("rabat 500 nu"), m}).toInt(),
              0);
}

TEST(DanskLikeGraense, MangeJokereModLangTekstErHurtigtAfgjort)
{
    // A pattern that made recursive matchers explode: each % retried every split.
    const QByteArray tekst = QByteArray(5000, 'a');
    const QByteArray moenster = QByteArray("%a%a%a%a%a%a%a%a%a%a%a%a%a%a%a%a%a%a%a%a%b");
    EXPECT_FALSE(like_dansk(std::string_view(moenster.constData(), size_t(moenster.size())),
                            std::string_view(tekst.constData(), size_t(tekst.size())), U'\\'));
    // Matching is case-insensitive, `%` may match nothing, and `_` needs exactly one character.
    EXPECT_TRUE(like_dansk("%A%a%", "xaxax", 0));
    EXPECT_TRUE(like_dansk("a%", "a", 0));
    EXPECT_FALSE(like_dansk("a_", "a", 0));
}
