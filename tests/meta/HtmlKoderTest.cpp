/*
 * Tests til_html, which rewrites text as HTML through a table of entries indexed by single-byte
 * code, and the lookups html_entitet and html_stilslut. A character whose code has an entry is
 * replaced, and any other passes through. Both U+2122 and U+0099 become &trade;, so characters are
 * mapped to their Windows-1252 code before the lookup. Below 160 only a few codes have an entry;
 * from 160 to 255 each code has its own named entity.
 */
#include "meta/HtmlKoder.h"

#include <gtest/gtest.h>

#include <set>

using namespace korvo::meta;

namespace {

// A named case: input text and expected HTML as UTF-16 literals.
struct Omsaetning
{
    const char *navn;
    const char16_t *tekst;
    const char16_t *html;
};

void PrintTo(const Omsaetning &o, std::ostream *os)
{
    *os << o.navn;
}

class TilHtmlTest : public ::testing::TestWithParam<Omsaetning>
{
};

TEST_P(TilHtmlTest, OmsaetterSomEntitetstabellen)
{
    const Omsaetning &o = GetParam();
    EXPECT_EQ(til_html(QStringView(o.tekst)), QString::fromUtf16(o.html));
}

INSTANTIATE_TEST_SUITE_P(
    Tekster, TilHtmlTest,
    ::testing::Values(Omsaetning {"DanskeBogstaver", u"æøå ÆØÅ", u"&aelig;&oslash;&aring; &AElig;&Oslash;&Aring;"},
                      Omsaetning {"Markup", u"<b>Smith & Co</b>", u"&lt;b&gt;Smith &amp; Co&lt;/b&gt;"},
                      Omsaetning {"Varemaerke", u"Korvo\u2122", u"Korvo&trade;"},
                      Omsaetning {"VaremaerkeSomLatin1Styretegn", u"Korvo\u0099", u"Korvo&trade;"},
                      Omsaetning {"LangTankestreg", u"a\u2014b", u"a--b"},
                      Omsaetning {"KortTankestregBliverStaaende", u"1\u20132", u"1\u20132"},
                      Omsaetning {"KrummeEnkelteCitationstegn", u"\u2018x\u2019", u"'x'"},
                      Omsaetning {"KrummeDobbelteCitationstegn", u"\u201cx\u201d", u"\"x\""},
                      Omsaetning {"Punkttegn", u"\u2022 punkt", u"&middot; punkt"},
                      Omsaetning {"OeLigaturer", u"\u0152uvre \u0153uvre", u"&OElig;uvre &oelig;uvre"},
                      Omsaetning {"HaardtMellemrumOgYUmlaut", u"\u00a0\u00ff", u"&nbsp;&yuml;"},
                      Omsaetning {"LigeCitationstegnUnder160", u"a\"b'c", u"a\"b'c"},
                      Omsaetning {"EuroUdenPost", u"10 \u20ac", u"10 \u20ac"},
                      Omsaetning {"UdenforWindows1252", u"\u03b1 \u0141\u00f3d\u017a", u"\u03b1 \u0141&oacute;d\u017a"},
                      Omsaetning {"UdenforBmp", u"\U0001F600\u00e6", u"\U0001F600&aelig;"},
                      Omsaetning {"LinjeskiftOgTab", u"a\r\n\tb", u"a\r\n\tb"}, Omsaetning {"Tom", u"", u""}),
    [](const auto &p) { return std::string(p.param.navn); });

TEST(HtmlEntiteter, SaerligeKoder)
{
    EXPECT_EQ(html_entitet(153), QStringLiteral("&trade;")); // with its semicolon
    // Dashes and curly quotes map to plain text rather than to an entity.
    EXPECT_EQ(html_entitet(151), QStringLiteral("--"));
    EXPECT_EQ(html_entitet(146), QStringLiteral("'"));
    EXPECT_EQ(html_entitet(145), QStringLiteral("'"));
    EXPECT_EQ(html_entitet(147), QStringLiteral("\""));
    EXPECT_EQ(html_entitet(150), QString(QChar(0x2013)));
    EXPECT_EQ(html_entitet(38), QStringLiteral("&amp;"));
    // Codes outside 0 to 255 give an empty string.
    EXPECT_EQ(html_entitet(-1), QString());
    EXPECT_EQ(html_entitet(256), QString());
}

TEST(HtmlEntiteter, UnderHundredeTresHarKunDeNaevnteKoderEnPost)
{
    // Below 160 only &, <, > and these punctuation codes have an entry; straight quotes do not.
    const std::set<int> med_post {38, 60, 62, 140, 145, 146, 147, 148, 149, 150, 151, 153, 156};
    for (int kode = 0; kode < 160; ++kode)
        EXPECT_EQ(html_entitet(kode).isEmpty(), !med_post.contains(kode)) << kode;
}

// 160..255 are HTML 4's named entities, one name per code.
TEST(HtmlEntiteter, Latin1KoderErNavngivneEntiteter)
{
    std::set<QString> set;
    for (int kode = 160; kode <= 255; ++kode) {
        const QString e = html_entitet(kode);
        // Each name is & plus at least two letters plus ;, so it is longer than 3 characters.
        EXPECT_TRUE(e.startsWith(QLatin1Char('&')) && e.endsWith(QLatin1Char(';')) && e.size() > 3) << kode;
        set.insert(e);
    }
    // 96 codes give 96 distinct names, so no two codes share one.
    EXPECT_EQ(set.size(), 96u);
    EXPECT_EQ(html_entitet(160), QStringLiteral("&nbsp;"));
    EXPECT_EQ(html_entitet(173), QStringLiteral("&shy;"));
    EXPECT_EQ(html_entitet(215), QStringLiteral("&times;"));
    EXPECT_EQ(html_entitet(247), QStringLiteral("&divide;"));
    EXPECT_EQ(html_entitet(255), QStringLiteral("&yuml;"));
}

TEST(HtmlStil, SlutdeleneAfFedKursivOgUnderstreget)
{
    // Each style gives its tag letter followed by '>'.
    EXPECT_EQ(html_stilslut(HtmlStil::Fed), QStringLiteral("B>"));
    EXPECT_EQ(html_stilslut(HtmlStil::Kursiv), QStringLiteral("I>"));
    EXPECT_EQ(html_stilslut(HtmlStil::Understreget), QStringLiteral("U>"));
    // A number with no style gives an empty string.
    EXPECT_EQ(html_stilslut(3), QString());
}

} // namespace
