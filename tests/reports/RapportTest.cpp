/*
 * Tests the HTML report writer against the Rapportarkiv fixture: a full journal report, each
 * option leaving out only its own content, a collection report, rights hiding a confidential
 * event, escaping of hostile text, file naming and writing, and saving report settings per user.
 * The rapport helper writes into a string through a QTextStream, so most tests only search the
 * finished HTML.
 */
#include "Rapportarkiv.h"

#include "reports/Rapportindstillinger.h"
#include "reports/Rapportskriver.h"

#include <QFile>
#include <QTextStream>

#include <gtest/gtest.h>

using namespace korvo;
using namespace korvo::reports;
using korvo::test::Rapportarkiv;

namespace {

// Turns every content option on for one table (0 journal, 1 material, 2 collection) with width
// option 2.
Rapportvalg alt_valgt(int tabel)
{
    Rapportvalg v;
    v.tabel = tabel;
    v.beskrivelse = v.bemaerkninger = v.navn = v.typer = v.internet = v.samlingstilknytninger = true;
    v.begivenheder = v.administrative = v.billeder = v.log = true;
    v.bredde_valg = 2;
    return v;
}

// The environment is the administrator at the given rights level, with images resolved under
// "arbejdskopier/"; by default the report covers record 1 only.
QString rapport(Rapportarkiv &a, const Rapportvalg &v, int rettigheder, QList<qint64> poster = {1})
{
    Rapportmiljoe m;
    m.bruger = Rapportarkiv::Admin;
    m.rettigheder = rettigheder;
    m.brugernavne = {{Rapportarkiv::Admin, QStringLiteral("Administrator")}};
    m.billedmappe = QStringLiteral("arbejdskopier/");
    QString html;
    QTextStream ud(&html);
    skriv_rapport(a.db(), v, poster, m, ud);
    // QTextStream buffers, so it has to be flushed before html holds the whole page.
    ud.flush();
    return html;
}

} // namespace

TEST(Rapport, JournalMedMaterialeFelterBegivenhederOgLog)
{
    Rapportarkiv a;
    const QString html = rapport(a, alt_valgt(0), 3);
    // At rights level 3 the confidential "HEMMELIG pris" event shows; the image comes from
    // billedmappe plus the file name of the working copy; the log link points at table 7, row 2,
    // the fixture's name-change row with its old text "Kirke".
    for (const char *del : {
             "<meta name=\"korvo-adgang\" content=\"3\">",
             "<h2><a href='0;1'>Journal 1923 / 4</a></h2>",
             "<p class='n5'><b>Afleveret af: </b>Sognerådet</p>", // the remark, structured under its caption
             "<h2 style='page-break-before:always'><a href='1;1'>Materiale 1923/4-1</a></h2>",
             "<h3><b>Navn: </b>Kirken set fra syd</h3>",
             "<h3><b>Materialetype: </b>Fotografi</h3>",
             "Præstens papirer", // the collection link
             "<h3><b>Begivenhed: </b>Fremstilling</h3>",
             "<img alt='' src='arbejdskopier/kirke.jpg' width=300>",
             "HEMMELIG pris",
             "<h3><b>Log: </b><a href='7;2'>Navn rettede feltet</a></h3>",
             "<p class='n4'><b>Medarbejder: </b>Administrator</p>",
             "<b>Før ændringen: </b>Kirke",
             "</body></html>",
         })
        EXPECT_TRUE(html.contains(QString::fromUtf8(del))) << del << "\n" << html.toStdString();
}

// Each option leaves out what it names and nothing else.
struct Udeladelse
{
    const char *navn;
    bool Rapportvalg::*valg;
    const char *udeladt;
};

class RapportUdeladelse : public testing::TestWithParam<Udeladelse>
{
};

TEST_P(RapportUdeladelse, FravalgtIndholdSkrivesIkke)
{
    Rapportarkiv a;
    Rapportvalg v = alt_valgt(1);
    const QString med = rapport(a, v, 3);
    // The pointer to member switches off exactly the one option under test.
    v.*GetParam().valg = false;
    const QString uden = rapport(a, v, 3);
    const QString del = QString::fromUtf8(GetParam().udeladt);
    EXPECT_TRUE(med.contains(del)) << med.toStdString();
    EXPECT_FALSE(uden.contains(del)) << uden.toStdString();
    // The record heading stays, so only the named content went away.
    EXPECT_TRUE(uden.contains(QStringLiteral("Materiale 1923/4-1")));
}

INSTANTIATE_TEST_SUITE_P(Valg, RapportUdeladelse,
                         testing::Values(Udeladelse {"Beskrivelse", &Rapportvalg::beskrivelse, "Glasplade"},
                                         Udeladelse {"Bemaerkninger", &Rapportvalg::bemaerkninger, "revnet"},
                                         Udeladelse {"Navn", &Rapportvalg::navn, "Kirken set fra syd"},
                                         Udeladelse {"Typer", &Rapportvalg::typer, "Fotografi"},
                                         Udeladelse {"Samlinger", &Rapportvalg::samlingstilknytninger,
                                                     "Præstens papirer"},
                                         Udeladelse {"Begivenheder", &Rapportvalg::begivenheder, "Fremstilling"},
                                         Udeladelse {"Billeder", &Rapportvalg::billeder, "<img"},
                                         Udeladelse {"Log", &Rapportvalg::log, "Før ændringen"}),
                         [](const auto &i) { return std::string(i.param.navn); });

TEST(Rapport, SamlingViserSitMateriale)
{
    Rapportarkiv a;
    const QString html = rapport(a, alt_valgt(2), 3);
    // The collection heading joins type letter P and number 7, and the linked material record is
    // listed with its own link.
    EXPECT_TRUE(html.contains(QStringLiteral("<a href='2;1'>Samling P7</a>"))) << html.toStdString();
    EXPECT_TRUE(html.contains(QStringLiteral("<h3><b>Samlingsnummer: </b>P7</h3>"))) << html.toStdString();
    EXPECT_TRUE(html.contains(QStringLiteral("<a href='1;1'>Materiale 1923/4-1</a>")));
}

TEST(Rapport, AdgangsniveauSkjulerFortroligBegivenhedOgStaarIFilen)
{
    Rapportarkiv a;
    // At rights level 1 the second event (Adgang 3) is dropped, the ordinary event stays and the
    // page still records the level in its meta tag.
    const QString html = rapport(a, alt_valgt(1), 1);
    EXPECT_FALSE(html.contains(QStringLiteral("HEMMELIG")));
    EXPECT_TRUE(html.contains(QStringLiteral("Fremstilling")));
    EXPECT_TRUE(html.contains(QStringLiteral("<meta name=\"korvo-adgang\" content=\"1\">")));
}

TEST(Rapport, FjendtligeTeksterEscapes)
{
    const char *ond = "<script>alert('x')</script>&\"";
    // The fixture adds the hostile string to every text, so it reaches every field the report
    // prints.
    Rapportarkiv a([&](const char *s) { return QString::fromUtf8(s) + QString::fromUtf8(ond); });
    const QString html = rapport(a, alt_valgt(0), 3);
    EXPECT_FALSE(html.contains(QStringLiteral("<script"))) << html.toStdString();
    EXPECT_FALSE(html.contains(QStringLiteral("alert('x')")));
    // <, >, ', & and " all come out as entities, right after the original name text.
    EXPECT_TRUE(
        html.contains(QStringLiteral("Kirken set fra syd&lt;script&gt;alert(&#39;x&#39;)&lt;/script&gt;&amp;&quot;")))
        << html.toStdString();
}

TEST(Rapport, FilnavnEfterTabelOgTid)
{
    // The name is the table name, then the date as day-month-year and the time with dots in place
    // of colons, then .html.
    EXPECT_EQ(rapportfilnavn(1, QDateTime(QDate(2024, 3, 3), QTime(14, 5, 9))),
              QStringLiteral("Materiale 03-03-2024 14.05.09.html"));
}

TEST(Rapport, FilSkrivesOgErstatterEnMedSammeNavn)
{
    Rapportarkiv a;
    Rapportmiljoe m;
    m.rettigheder = 3;
    // A fixed time makes the file name match the one created below, so replacing it can be tested.
    m.nu = QDateTime(QDate(2024, 3, 3), QTime(14, 5, 9));
    int sidste = 0;
    // Progress is reported per record: for one record the total is 1 and the last count seen must
    // be 1.
    m.fremgang = [&](int skrevet, int i_alt) {
        EXPECT_EQ(i_alt, 1);
        sidste = skrevet;
    };
    {
        QFile gammel(a.mappe() + QStringLiteral("/Journaler 03-03-2024 14.05.09.html"));
        ASSERT_TRUE(gammel.open(QIODevice::WriteOnly));
        gammel.write("gammel");
    }
    // The returned path is read back to show the old "gammel" content was replaced by a full page.
    const QString sti = skriv_rapportfil(a.db(), alt_valgt(0), {1}, m, a.mappe());
    EXPECT_EQ(sidste, 1);
    QFile f(sti);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QString indhold = QString::fromUtf8(f.readAll());
    EXPECT_TRUE(indhold.startsWith(QStringLiteral("<!DOCTYPE html>")));
    EXPECT_TRUE(indhold.contains(QStringLiteral("Journal 1923 / 4")));
}

TEST(Rapportindstillinger, GemmesOgLaesesTilbage)
{
    test::TestDatabase d;
    // Nothing saved yet, so nothing is read.
    EXPECT_FALSE(laes_rapportvalg(d.db(), 1));
    Rapportvalg v = alt_valgt(2);
    v.bemaerkninger = false;
    v.bredde_valg = 5;
    v.alle = true;
    gem_rapportvalg(d.db(), 1, v);
    gem_rapportvalg(d.db(), 1, v); // the row is updated, not added again
    EXPECT_EQ(laes_rapportvalg(d.db(), 1), v);
    // The stored form is 13 semicolon-separated fields, with the table first; the 0 is the
    // unchecked remark option and the 5 the width option.
    EXPECT_EQ(rapportindstilling_tekst(v), QStringLiteral("2;1;0;1;1;1;1;1;1;1;5;1;1"));
    EXPECT_EQ(test::antal(d.db(),
                          QStringLiteral("SELECT count(*) FROM brugeroplysninger WHERE Type = "
                                         "'RapportIndstillinger'")),
              1);
    // The text is rejected when empty, when it has 3 fields, when the last field is not a number,
    // and when it has 14 fields.
    for (const char *tekst : {"", "1;1;1", "1;1;1;1;1;1;1;1;1;1;1;1;x", "1;1;1;1;1;1;1;1;1;1;1;1;1;1"})
        EXPECT_FALSE(tolk_rapportindstilling(QString::fromUtf8(tekst))) << tekst;
}
