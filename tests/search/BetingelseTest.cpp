/*
 * Tests Betingelse, the parsed condition of a search box, in its two renderings. vis() gives the
 * text shown to the user, with Like and asterisk wildcards. sql() gives quoted identifiers,
 * numbered placeholders and the list of bound values. Conditions come from tolk_kriterium over
 * test boxes; they are then combined with og, renamed with med_alias, or built directly with
 * Betingelse::kode.
 */
#include "search/Betingelse.h"

#include "search/Kriterietolkning.h"

#include "Kriteriedata.h"

#include <gtest/gtest.h>

namespace korvo::search::test {
namespace {

// Parses the text for a box with empty lookup lists and keeps only the condition.
Betingelse tolk(const Kriterieboks &boks, const char *tekst)
{
    return tolk_kriterium(boks, QString::fromUtf8(tekst), Kriterielister {}).betingelse;
}

TEST(Betingelse, DeleSamlesIParenteserISqlOgUdenIDenVisteTekst)
{
    const Betingelse a = tolk(tekstboks(1, 3), "kirke or skole");
    const Betingelse b = tolk(talboks(0, 1), ">1990");
    const Betingelse begge = og(a, b);
    EXPECT_EQ(begge.vis(),
              QStringLiteral("Materiale.Navn Like '*kirke*' or Materiale.Navn Like '*skole*' and "
                             "Journaler.Journalaar> 1990"));
    const Sql sql = begge.sql();
    // Each part is wrapped in parentheses and joined by AND. Placeholders run from ?1 to ?3 across
    // both parts, with one bound value each.
    EXPECT_EQ(sql.tekst,
              QStringLiteral("(\"Materiale\".\"Navn\" LIKE ?1 ESCAPE '\\' OR \"Materiale\".\"Navn\" LIKE ?2 "
                             "ESCAPE '\\') AND (\"Journaler\".\"Journalaar\" > ?3)"));
    EXPECT_EQ(sql.vaerdier.size(), 3);

    // An empty side adds nothing and no parentheses; parts of parts stay one level deep.
    EXPECT_EQ(og(Betingelse {}, a).vis(), a.vis());
    EXPECT_EQ(og(a, Betingelse {}).sql().tekst, a.sql().tekst);
    // Adding a third condition to a combined one gives three flat parts, not a nested pair.
    EXPECT_EQ(og(begge, tolk(tekstboks(1, 4), "x")).dele().size(), 3u);
    EXPECT_TRUE(og(Betingelse {}, Betingelse {}).tom());
}

TEST(Betingelse, IkkeForanEtSammensatLedGaelderKunLeddet)
{
    const Betingelse b = tolk(tekstboks(1, 3), "=null or not <>null");
    // =null becomes a grouped IS NULL OR empty-string test, and NOT wraps only the term it stands
    // before.
    EXPECT_EQ(b.sql().tekst,
              QStringLiteral("(\"Materiale\".\"Navn\" IS NULL OR \"Materiale\".\"Navn\" = '') "
                             "OR NOT (\"Materiale\".\"Navn\" <> '')"));
    EXPECT_EQ(b.vis(), QStringLiteral("Materiale.Navn='' or Materiale.Navn not <>''"));
}

TEST(Betingelse, AliasFoelgerKolonnenIkkeTeksten)
{
    // The typed text names the table too; only the column's table is renamed.
    const Betingelse b = og(tolk(tekstboks(-3, 5), "Elementer."), tolk(listeboks(-3, 4, "Opslag", "navn"), "x"));
    // The lower-case name elementer still matches the column's table Elementer.
    const Betingelse a = b.med_alias(QStringLiteral("elementer"), QStringLiteral("Elementer2"));
    EXPECT_EQ(a.vis(), QStringLiteral("Elementer2.Bemaerkninger Like '*Elementer.*' and Opslag.navn Like '*x*'"));
    EXPECT_TRUE(a.sql().tekst.startsWith(QStringLiteral("(\"Elementer2\".\"Bemaerkninger\" LIKE ?1")));
    // The typed text keeps its table name and becomes a LIKE value wrapped in %.
    EXPECT_EQ(a.sql().vaerdier.first(), QStringLiteral("%Elementer.%"));
    EXPECT_EQ(a.kolonner().front(),
              (Kolonne {QStringLiteral("Elementer"), QStringLiteral("Elementer2"), QStringLiteral("Bemaerkninger")}));
    // The original is untouched, and a second renaming of the alias does not grow it.
    EXPECT_EQ(b.kolonner().front().kvalifikator(), QStringLiteral("Elementer"));
    EXPECT_EQ(a.med_alias(QStringLiteral("Elementer2"), QStringLiteral("Elementer2")).vis(), a.vis());
}

TEST(Betingelse, ProgrammetsEgneSammenligninger)
{
    const Betingelse b = Betingelse::kode(
        Kolonne {QStringLiteral("Elementer"), QStringLiteral("Elementer3"), QStringLiteral("tabel")}, -4);
    EXPECT_EQ(b.vis(), QStringLiteral("Elementer3.tabel=-4"));
    // sql(2) starts numbering at ?2, so this condition can follow others that already use ?1.
    EXPECT_EQ(b.sql(2).tekst, QStringLiteral("\"Elementer3\".\"tabel\" = ?2"));
    EXPECT_EQ(b.sql().vaerdier, QVariantList {-4});
}

TEST(Betingelse, NavneDerIkkeErIdentifikatorerAfvises)
{
    const Betingelse b = Betingelse::kode(Kolonne {QStringLiteral("x\" OR 1"), {}, QStringLiteral("y")}, 1);
    // Building the condition does not throw; only rendering the SQL checks that the table name is
    // an identifier.
    EXPECT_THROW(b.sql(), KorvoFejl);
}

} // namespace
} // namespace korvo::search::test
