/*
 * Builds a small archive in a test database and checks the HTML that the element renderer writes
 * for it. Arkiv inserts one material record with a full event and an internal one, passing each
 * text through a function so the same data can be plain or carry hostile markup. html reads the
 * visible events under an access rule, renders them with the given choices and joins the HTML
 * lines. Fixed-output tests pin the complete report, the standard report with pictures and the web
 * page. Parameterized tests check escaping and hidden rows for every output kind; the rest test
 * single lines, URL filtering, structured remarks and the line index.
 */
#include "elements/Gengivelse.h"
#include "elements/Elementarter.h"
#include "elements/HtmlSkriver.h"
#include "support/TestDatabase.h"

#include <QRegularExpression>

#include <gtest/gtest.h>

using namespace korvo;
using namespace korvo::elements;

namespace {

// A material record with two events: a "Fremstilling" holding one element of every kind, and an
// administrative "Ejerskab" with a remark. Every text comes from the parameter t, so the same
// record serves the expected text (plain words) and the escaping test (hostile text).
class Arkiv
{
public:
    // Referenced rows go in before the elements that point at them. element() numbers each element
    // in call order, and the expected outputs follow that order.
    explicit Arkiv(const std::function<QString(const char *)> &t)
        : m_t(t)
    {
        auto &db = m_db.db();
        db.udfoer(QStringLiteral("INSERT INTO Materiale (autonr, Journal, Loebenummer) VALUES (1, 1, 1)"));
        // These rows supply the names of event kinds, relations and methods; 9001 to 9010 are only
        // the keys that the events and elements below refer to.
        const auto opslag = [&](int nr, const char *navn) {
            db.udfoer(QStringLiteral("INSERT INTO opslag (autonr, navn) VALUES (?1, ?2)"), {nr, t(navn)});
        };
        opslag(9001, "Fremstilling");
        opslag(9002, "Ejerskab");
        opslag(9003, "Fremstillet");
        opslag(9004, "Skønnet");
        opslag(9005, "Fundsted");
        opslag(9006, "Fotograf");
        opslag(9007, "Højde");
        opslag(9008, "Påskrift");
        opslag(9009, "Kilde");
        opslag(9010, "Illustration");
        db.udfoer(QStringLiteral("INSERT INTO perioder (autonr, navn, tekst) VALUES (1, ?1, ?2)"),
                  {t("Besættelsen"), t("1940-1945")});
        db.udfoer(QStringLiteral("INSERT INTO stedtyper (nr, navn) VALUES (3, ?1)"), {t("By")});
        // Ribe gets place type 3 and is shown as "Ribe (By)"; Seem has type 0 and comes out as
        // "Seem (Sogn)" in the outputs.
        db.udfoer(QStringLiteral("INSERT INTO stednavne (autonr, navn, niveau, stedtype) VALUES (1, ?1, 8, 3), "
                                 "(2, ?2, 7, 0)"),
                  {t("Ribe"), t("Seem")});
        db.udfoer(QStringLiteral("INSERT INTO kategorier (autonr, System, kode, Navn) VALUES (1, 1, ?1, ?2)"),
                  {t("3.1"), t("Landbrug")});
        db.udfoer(QStringLiteral("INSERT INTO aktorer (autonr, Navn) VALUES (1, ?1)"), {t("Hansen")});
        db.udfoer(QStringLiteral("INSERT INTO Brugere (autonr, Navn) VALUES (77, ?1)"), {t("Jensen")});
        db.udfoer(QStringLiteral("INSERT INTO Bogsamling (autonr, forfatter, Titel, I_Publikation) "
                                 "VALUES (1, ?1, ?2, ?3)"),
                  {t("Nielsen"), t("Sognets historie"), t("Årbog")});
        db.udfoer(QStringLiteral("INSERT INTO nummerserier (autonr, beskrivelse) VALUES (2, ?1)"), {t("Negativnr.")});
        db.udfoer(QStringLiteral("INSERT INTO filstier (autonr, sti, disk) VALUES (1, ?1, 'D')"), {t("billeder/")});
        // Files get access levels 0, 1, 2, 4 and 0. The reports name these Fri, Fri - kun
        // thumbnails, Intern and Fortrolig, and a guest or the web export sees only files 1, 2 and
        // 5.
        fil(1, 0, "kirke.jpg", "Kirken");
        fil(2, 1, "taarn.gif", "Tårnet");
        fil(3, 2, "intern.jpg", "Internt billede");
        fil(4, 4, "fortrolig.jpg", "Fortroligt billede");
        fil(5, 0, "brev.pdf", "Brevet");

        // The first event's remark holds two "label: value" lines plus trailing blank lines, which
        // the reports split into separate labelled lines.
        db.udfoer(QStringLiteral("INSERT INTO Begivenheder (autonr, tabel, post, art, visnummer, bemaerkninger) "
                                 "VALUES (1, 1, 1, 9001, 1, ?1)"),
                  {t("Fundet af: Hansen\nTilstand: god\n\n")});
        // The second event is administrative with Adgang 1: rights 1 sees it, while a guest and
        // the web export do not.
        db.udfoer(QStringLiteral("INSERT INTO Begivenheder (autonr, tabel, post, art, admin, Adgang, visnummer, "
                                 "bemaerkninger) VALUES (2, 1, 1, 9002, 1, 1, 2, ?1)"),
                  {t("købt på auktion")});
        // The cm unit is not inserted here; its key is read back from the database.
        const qint64 cm = db.vaerdi(QStringLiteral("SELECT autonr FROM måleenheder WHERE navn = 'cm'")).toLongLong();
        element(Datering, 1, 9003, 9004, "", "", "", "omkring krigens slutning");
        element(Stedsangivelse, 1, 9005, 0);
        element(Kategori, 1, 1, 0);
        element(Deltager, 1, 9006, 9004);
        element(Medarbejder, 77, 9001, 0); // the relation equals the event's art: not shown
        // The three texts reach different output lines: "12 cm" as the measure, "0.12 m" as the
        // converted value and "ca." as the precision.
        element(Maal, 2, 9007, cm, "0.12", "12", "ca.");
        element(Tekst, 0, 9008, 0, "Mærket K");
        element(Boghenvisning, 1, 9009, 0, "", "", "", "s. 12");
        // The URL's ampersand must come out as &amp; inside the href.
        element(Webhenvisning, 0, 1, 0, "Kirkebogen", "https://eksempel.dk/kirke?a=1&b=2");
        element(Posthenvisning, 5, 1, 0, "Journal 1923/4");
        element(Nummerhenvisning, 2, 17, 0, "17");
        // All five file elements carry the same caption, so the outputs differ only in what each
        // file's access allows.
        for (int f = 1; f <= 5; ++f)
            element(Filhenvisning, f, 9010, 0, "", "Set fra syd");
        element(Stedsangivelse, 2, 1, 0);
        // The second event's elements.
        element(Datering, 1, 1, 0, "", "", "", "", 2);
    }

    db::Database &db() { return m_db.db(); }

    QString html(int rettigheder, Visning visning, Udgave udgave, bool billeder = false)
    {
        // Web output always sets the web flag, which treats the reader as a guest whatever
        // rettigheder says.
        const Adgangsregel regel(rettigheder, udgave == Udgave::Web);
        Gengivelsesvalg valg;
        valg.visning = visning;
        valg.udgave = udgave;
        valg.billeder = billeder;
        valg.billedmappe = QStringLiteral("rapport/");
        valg.billedbredde = 300;
        // Read, render, write: laes_synlige_begivenheder filters rows by the rule,
        // gengiv_begivenheder turns them into levelled lines, and html_linjer turns those into
        // HTML. Joining with newlines keeps the expected strings readable.
        return html_linjer(gengiv_begivenheder(laes_synlige_begivenheder(db(), 1, 1, regel), regel, valg))
            .join(QLatin1Char('\n'));
    }

private:
    void fil(int nr, int adgang, const char *arbejdskopi, const char *beskrivelse)
    {
        m_db.db().udfoer(
            QStringLiteral("INSERT INTO Filer (autonr, Arbejdskopi, Original, Sti, beskrivelse, Adgang, "
                           "Disk) VALUES (?1, ?2, ?3, 1, ?4, ?5, 'ARKIV1')"),
            {nr, QStringLiteral("arkiv\\") + m_t(arbejdskopi), m_t(arbejdskopi), m_t(beskrivelse), adgang});
    }

    // samlet, sti, arbejdskopi and bemaerkninger fill the columns Samlet_tekst, Sti, arbejdskopi
    // and Bemaerkninger, whatever a kind uses them for. post picks the event, 1 by default.
    void element(int art, qint64 hovedfelt, qint64 relation, qint64 metode, const char *samlet = "",
                 const char *sti = "", const char *arbejdskopi = "", const char *bemaerkninger = "", int post = 1)
    {
        // An empty argument becomes NULL instead of passing through m_t. This way the hostile
        // prefix never turns an unused field into text that would then be rendered.
        const auto tekst = [&](const char *s) { return *s ? QVariant(m_t(s)) : QVariant(); };
        m_db.db().udfoer(
            QStringLiteral("INSERT INTO Elementer (tabel, post, Hovedfelt, Relation, Metode, Samlet_tekst, "
                           "Sti, arbejdskopi, Bemaerkninger, visnummer) "
                           "VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10)"),
            {art, post, hovedfelt, relation, metode, tekst(samlet), tekst(sti), tekst(arbejdskopi),
             tekst(bemaerkninger), ++m_visnummer});
    }

    test::TestDatabase m_db;
    std::function<QString(const char *)> m_t;
    // Shared by both events, so display numbers run 1, 2, 3 and so on in call order.
    int m_visnummer = 0;
};

QString ren(const char *s)
{
    return QString::fromUtf8(s);
}

} // namespace

TEST(Gengivelse, RapportKomplet)
{
    Arkiv a(ren);
    // Complete view with full rights: each element is a head line at class n4 with its parts as n5
    // sublines. Event remarks are split into labels, and files list original path, disk and
    // access.
    EXPECT_EQ(a.html(3, Visning::Komplet, Udgave::Rapport),
              QString::fromUtf8(R"html(<h3><b>Begivenhed: </b>Fremstilling</h3>
<p class='n5'><b>Bemærkninger</b></p>
<p class='n5'><b>Fundet af: </b>Hansen</p>
<p class='n5'><b>Tilstand: </b>god</p>
<p class='n4'><b>Datering: </b>Besættelsen (1940-1945)</p>
<p class='n5'><b>Art: </b>Fremstillet</p>
<p class='n5'><b>Dateringsmetode: </b>Skønnet</p>
<p class='n5'><b>Bemærkninger: </b>omkring krigens slutning</p>
<p class='n4'><b>Sted: </b>Ribe (By)</p>
<p class='n5'><b>Art: </b>Fundsted</p>
<p class='n4'><b>Kategori: </b>3.1  Landbrug</p>
<p class='n4'><b>Deltager: </b>Hansen</p>
<p class='n5'><b>Rolle: </b>Fotograf, Skønnet</p>
<p class='n4'><b>Medarbejder: </b>Jensen</p>
<p class='n4'><b>Længdemål</b></p>
<p class='n5'><b>Målets art: </b>Højde</p>
<p class='n5'><b>Mål: </b>12 cm</p>
<p class='n5'><b>Omregnet mål: </b>0.12 m</p>
<p class='n5'><b>Præcision: </b>ca.</p>
<p class='n4'><b>Tekst: </b>Mærket K</p>
<p class='n5'><b>Relation: </b>Påskrift</p>
<p class='n4'><b>Bog</b></p>
<p class='n5'><b>Forfatter: </b>Nielsen</p>
<p class='n5'><b>Titel: </b>Sognets historie</p>
<p class='n5'><b>Publikation: </b>Årbog</p>
<p class='n5'><b>Bemærkninger: </b>s. 12</p>
<p class='n4'><b>Web</b></p>
<p class='n5'><a href='https://eksempel.dk/kirke?a=1&amp;b=2' target='_blank'>Kirkebogen</a></p>
<p class='n4'><b>Post: </b>Journal 1923/4</p>
<p class='n5'><b>Relation: </b>Overordnet journal</p>
<p class='n4'><b>Nummer: </b>17</p>
<p class='n5'><b>Serie: </b>Negativnr.</p>
<p class='n4'><b>Fil: </b>kirke.jpg</p>
<p class='n5'><b>Relation: </b>Illustration</p>
<p class='n5'><b>Billedtekst: </b>Set fra syd</p>
<p class='n5'><b>Beskrivelse: </b>Kirken</p>
<p class='n5'><b>Original: </b>billeder/kirke.jpg</p>
<p class='n5'><b>Disk: </b>ARKIV1</p>
<p class='n5'><b>Adgang: </b>Fri</p>
<p class='n4'><b>Fil: </b>taarn.gif</p>
<p class='n5'><b>Relation: </b>Illustration</p>
<p class='n5'><b>Billedtekst: </b>Set fra syd</p>
<p class='n5'><b>Beskrivelse: </b>Tårnet</p>
<p class='n5'><b>Original: </b>billeder/taarn.gif</p>
<p class='n5'><b>Disk: </b>ARKIV1</p>
<p class='n5'><b>Adgang: </b>Fri - kun thumbnails</p>
<p class='n4'><b>Fil: </b>intern.jpg</p>
<p class='n5'><b>Relation: </b>Illustration</p>
<p class='n5'><b>Billedtekst: </b>Set fra syd</p>
<p class='n5'><b>Beskrivelse: </b>Internt billede</p>
<p class='n5'><b>Original: </b>billeder/intern.jpg</p>
<p class='n5'><b>Disk: </b>ARKIV1</p>
<p class='n5'><b>Adgang: </b>Intern</p>
<p class='n4'><b>Fil: </b>fortrolig.jpg</p>
<p class='n5'><b>Relation: </b>Illustration</p>
<p class='n5'><b>Billedtekst: </b>Set fra syd</p>
<p class='n5'><b>Beskrivelse: </b>Fortroligt billede</p>
<p class='n5'><b>Original: </b>billeder/fortrolig.jpg</p>
<p class='n5'><b>Disk: </b>ARKIV1</p>
<p class='n5'><b>Adgang: </b>Fortrolig</p>
<p class='n5'><b>Relation: </b>Illustration</p>
<p class='n5'><b>Billedtekst: </b>Set fra syd</p>
<p class='n5'><b>Beskrivelse: </b>Brevet</p>
<p class='n5'><b>Original: </b>billeder/brev.pdf</p>
<p class='n5'><b>Disk: </b>ARKIV1</p>
<p class='n5'><b>Adgang: </b>Fri</p>
<p class='n4'><b>Sted: </b>Seem (Sogn)</p>
<h3><b>Begivenhed: </b>Ejerskab (Adm)</h3>
<p class='n5'><b>Adgang: </b>Intern</p>
<p class='n5'><b>Bemærkninger: </b>købt på auktion</p>
<p class='n4'><b>Datering: </b>Besættelsen (1940-1945)</p>)html"));
}

TEST(Gengivelse, RapportStandardMedBilleder)
{
    Arkiv a(ren);
    // In standard view the relation is folded into the head as "relation - value". With pictures
    // on, each image file gets an img from billedmappe at billedbredde, while the PDF gets none.
    EXPECT_EQ(a.html(3, Visning::Standard, Udgave::Rapport, true),
              QString::fromUtf8(R"html(<h3><b>Begivenhed: </b>Fremstilling</h3>
<p class='n5'><b>Bemærkninger</b></p>
<p class='n5'><b>Fundet af: </b>Hansen</p>
<p class='n5'><b>Tilstand: </b>god</p>
<p class='n4'><b>Datering: </b>Fremstillet - Besættelsen (1940-1945)</p>
<p class='n5'><b>Bemærkninger: </b>omkring krigens slutning</p>
<p class='n4'><b>Sted: </b>Fundsted - Ribe (By)</p>
<p class='n4'><b>Kategori: </b>3.1  Landbrug</p>
<p class='n4'><b>Deltager: </b>Fotograf, Skønnet - Hansen</p>
<p class='n4'><b>Medarbejder: </b>Jensen</p>
<p class='n4'><b>Længdemål: </b>Højde - ca. 12 cm</p>
<p class='n4'><b>Tekst: </b>Påskrift - Mærket K</p>
<p class='n4'><b>Bog: </b>Kilde - Nielsen: Sognets historie</p>
<p class='n5'><b>Bemærkninger: </b>s. 12</p>
<p class='n4'><b>Web: </b>Kirkebogen</p>
<p class='n4'><b>Overordnet journal: </b>Journal 1923/4</p>
<p class='n4'><b>Nummer: </b>Negativnr. - 17</p>
<p class='n4'><b>Fil: </b>Illustration - Kirken</p>
<p class='n5'><img alt='' src='rapport/kirke.jpg' width=300></p>
<p class='n4'><b>Fil: </b>Illustration - Tårnet</p>
<p class='n5'><img alt='' src='rapport/taarn.gif' width=300></p>
<p class='n4'><b>Fil: </b>Illustration - Internt billede</p>
<p class='n5'><img alt='' src='rapport/intern.jpg' width=300></p>
<p class='n4'><b>Fil: </b>Illustration - Fortroligt billede</p>
<p class='n5'><img alt='' src='rapport/fortrolig.jpg' width=300></p>
<p class='n4'><b>Fil: </b>Illustration - Brevet</p>
<p class='n4'><b>Sted: </b>Seem (Sogn)</p>
<h3><b>Begivenhed: </b>Ejerskab (Adm)</h3>
<p class='n5'><b>Adgang: </b>Intern</p>
<p class='n5'><b>Bemærkninger: </b>købt på auktion</p>
<p class='n4'><b>Datering: </b>Besættelsen (1940-1945)</p>)html"));
}

TEST(Gengivelse, Web)
{
    Arkiv a(ren);
    // Although Standard is asked for, the web page lays elements out with sublines. It drops the
    // internal event, all remarks, file paths and access, and the files at levels 2 and 4. File 1
    // links its thumbnail; file 2 shows the thumbnail without a link.
    EXPECT_EQ(a.html(3, Visning::Standard, Udgave::Web),
              QString::fromUtf8(R"html(<h3><b>Begivenhed: </b>Fremstilling</h3>
<p class='n4'><b>Datering: </b>Besættelsen (1940-1945)</p>
<p class='n5'><b>Art: </b>Fremstillet</p>
<p class='n5'><b>Dateringsmetode: </b>Skønnet</p>
<p class='n4'><b>Sted: </b>Ribe (By)</p>
<p class='n5'><b>Art: </b>Fundsted</p>
<p class='n4'><b>Kategori: </b>3.1  Landbrug</p>
<p class='n4'><b>Deltager: </b>Hansen</p>
<p class='n5'><b>Rolle: </b>Fotograf, Skønnet</p>
<p class='n4'><b>Medarbejder: </b>Jensen</p>
<p class='n4'><b>Længdemål</b></p>
<p class='n5'><b>Målets art: </b>Højde</p>
<p class='n5'><b>Mål: </b>12 cm</p>
<p class='n5'><b>Omregnet mål: </b>0.12 m</p>
<p class='n5'><b>Præcision: </b>ca.</p>
<p class='n4'><b>Tekst: </b>Mærket K</p>
<p class='n5'><b>Relation: </b>Påskrift</p>
<p class='n4'><b>Bog</b></p>
<p class='n5'><b>Forfatter: </b>Nielsen</p>
<p class='n5'><b>Titel: </b>Sognets historie</p>
<p class='n5'><b>Publikation: </b>Årbog</p>
<p class='n4'><b>Web</b></p>
<p class='n5'><a href='https://eksempel.dk/kirke?a=1&amp;b=2' target='_blank'>Kirkebogen</a></p>
<p class='n4'><b>Post: </b>Journal 1923/4</p>
<p class='n5'><b>Relation: </b>Overordnet journal</p>
<p class='n4'><b>Nummer: </b>17</p>
<p class='n5'><b>Serie: </b>Negativnr.</p>
<p class='n4'><b>Fil</b><a href='kirke.jpg' target='korvobilled'><img alt='' src='kirke_ikon.jpg'></a></p>
<p class='n5'><b>Relation: </b>Illustration</p>
<p class='n5'><b>Billedtekst: </b>Set fra syd</p>
<p class='n5'><b>Beskrivelse: </b>Kirken</p>
<p class='n4'><b>Fil</b><img alt='' src='taarn_ikon.jpg'></p>
<p class='n5'><b>Relation: </b>Illustration</p>
<p class='n5'><b>Billedtekst: </b>Set fra syd</p>
<p class='n5'><b>Beskrivelse: </b>Tårnet</p>
<p class='n5'><b>Relation: </b>Illustration</p>
<p class='n5'><b>Billedtekst: </b>Set fra syd</p>
<p class='n5'><b>Beskrivelse: </b>Brevet</p>
<p class='n4'><b>Sted: </b>Seem (Sogn)</p>)html"));
}

namespace {

// Holds the characters HTML escaping must handle: angle brackets, ampersand and both quotes.
const QString Fjendtlig = QStringLiteral("<i>&\"'");
// Single quotes become &#39;, so no raw apostrophe is left over from the data.
const QString FjendtligEscaped = QStringLiteral("&lt;i&gt;&amp;&quot;&#39;");

QString fjendtlig(const char *s)
{
    return Fjendtlig + QString::fromUtf8(s);
}

struct Udskrift
{
    const char *navn;
    Visning visning;
    Udgave udgave;
    bool billeder;
};

class AlleUdskrifter : public ::testing::TestWithParam<Udskrift>
{
};

} // namespace

// Every text piece of every line is escaped: the hostile text never appears raw, every piece
// appears behind its escaped form, and the only quotes left are the writer's own attribute quotes.
TEST_P(AlleUdskrifter, HverTekstbidEscapes)
{
    Arkiv a(fjendtlig);
    const Udskrift &u = GetParam();
    const QString html = a.html(3, u.visning, u.udgave, u.billeder);
    // No raw tag from the data may survive.
    EXPECT_FALSE(html.contains(QStringLiteral("<i>")));
    // The writer quotes attributes with single quotes, so any double quote would have come from
    // data.
    EXPECT_FALSE(html.contains(QLatin1Char('"')));
    QString uden_attributter = html;
    // Strips ='...' and =digits, such as href='x' and width=300; an apostrophe left after that can
    // only be unescaped data.
    uden_attributter.remove(QRegularExpression(QStringLiteral("=('[^']*'|[0-9]+)")));
    EXPECT_FALSE(uden_attributter.contains(QLatin1Char('\''))) << uden_attributter.toStdString();
    // The expected pieces depend on the view. Kort shows event headings only, and the web export
    // hides the internal event and the remarks.
    const bool kort = u.visning == Visning::Kort;
    QStringList stykker {"Fremstilling"};
    if (u.udgave != Udgave::Web)
        stykker << "Ejerskab"; // an internal event
    if (!kort) {
        stykker << "Besættelsen ("
                << "1940-1945)"
                << "Fremstillet"
                << "Ribe"
                << "Fundsted"
                << "3.1"
                << "Landbrug"
                << "Hansen"
                << "Fotograf"
                << "Skønnet"
                << "Jensen"
                << "Højde"
                << "Mærket K"
                << "Påskrift"
                << "Nielsen"
                << "Sognets historie"
                << "Kirkebogen"
                << "Journal 1923/4"
                << "17"
                << "Negativnr."
                << "Kirken";
    }
    if (!kort && u.udgave != Udgave::Web)
        stykker << "omkring krigens slutning"
                << "Fundet af";
    // Relies on enum order, so KompletMedHierarki counts as at least Komplet. Årbog and the
    // caption appear only in the complete layout, which the web export also uses.
    if (u.visning >= Visning::Komplet || u.udgave == Udgave::Web)
        stykker << "Årbog"
                << "Set fra syd";
    // Each piece must follow the escaped prefix directly, which shows the prefix and the text were
    // escaped together as one string.
    for (const QString &s : stykker)
        EXPECT_TRUE(html.contains(FjendtligEscaped + s)) << s.toStdString() << "\n" << html.toStdString();
}

TEST_P(AlleUdskrifter, GaestSerHverkenInternBegivenhedEllerSkjulteFiler)
{
    Arkiv a(ren);
    const Udskrift &u = GetParam();
    // Rights 0 is a guest; for the web output the web flag gives the same limits.
    const Adgangsregel gaest(0, u.udgave == Udgave::Web);
    Gengivelsesvalg valg;
    valg.visning = u.visning;
    valg.udgave = u.udgave;
    valg.billeder = u.billeder;
    // Rows read without a rule are held back by the renderer as well.
    for (const auto &data : {laes_synlige_begivenheder(a.db(), 1, 1, gaest), laes_indeksdata(a.db(), 1, 1)}) {
        const Gengivelse g = gengiv_begivenheder(data, gaest, valg);
        const QString html = html_linjer(g).join(QLatin1Char('\n'));
        // The internal event, its remark and the files at levels 2 and 4 must not appear in any
        // output kind.
        for (const char *skjult :
             {"Ejerskab", "købt på auktion", "intern.jpg", "Internt billede", "fortrolig.jpg", "Fortroligt billede"})
            EXPECT_FALSE(html.contains(QString::fromUtf8(skjult))) << skjult;
        // The line index must not point at hidden rows either.
        for (const Linje &l : g.indeks.linjer()) {
            if (l.art == Begivenhed) {
                EXPECT_NE(l.autonr, 2) << "the internal event has a line";
            }
            if (l.art == Filhenvisning) {
                // The index holds element autonr, so the file number is found through the
                // element's Hovedfelt. Only files 1, 2 and 5 have the guest-visible levels 0 or 1.
                const int fil
                    = a.db()
                          .vaerdi(QStringLiteral("SELECT Hovedfelt FROM Elementer WHERE autonr = ?1"), {l.autonr})
                          .toInt();
                EXPECT_TRUE(fil == 1 || fil == 2 || fil == 5) << fil;
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    Udskrifter, AlleUdskrifter,
    ::testing::Values(Udskrift {"RapportKort", Visning::Kort, Udgave::Rapport, false},
                      Udskrift {"RapportStandard", Visning::Standard, Udgave::Rapport, false},
                      Udskrift {"RapportStandardBilleder", Visning::Standard, Udgave::Rapport, true},
                      Udskrift {"RapportKomplet", Visning::Komplet, Udgave::Rapport, true},
                      Udskrift {"RapportHierarki", Visning::KompletMedHierarki, Udgave::Rapport, false},
                      Udskrift {"Web", Visning::Standard, Udgave::Web, false},
                      Udskrift {"VindueKomplet", Visning::Komplet, Udgave::Vindue, false}),
    [](const auto &i) { return std::string(i.param.navn); });

TEST(Gengivelse, MedarbejderSerInternMenIkkeFortroligt)
{
    Arkiv a(ren);
    // Rights 1 sees the internal event and the level-2 file, but not the level-4 file.
    const QString html = a.html(1, Visning::Komplet, Udgave::Rapport, true);
    EXPECT_TRUE(html.contains(QStringLiteral("Ejerskab (Adm)")));
    EXPECT_TRUE(html.contains(QStringLiteral("intern.jpg")));
    EXPECT_FALSE(html.contains(QStringLiteral("fortrolig.jpg")));
}

namespace {

struct Webtilfaelde
{
    const char *navn;
    const char *url;
    bool link;
};

class Webadresse : public ::testing::TestWithParam<Webtilfaelde>
{
};

} // namespace

TEST_P(Webadresse, KunHttpHttpsOgMailtoBliverLinks)
{
    const Webtilfaelde &p = GetParam();
    // Only the three allowed schemes become links, in any letter case and after leading blanks are
    // trimmed. Any other scheme is written as plain escaped text under its label.
    const QString html = html_linje({8, QStringLiteral("Kilden"), ren(p.url)});
    if (p.link) {
        // The href is the trimmed URL escaped for HTML; none of these inputs hold characters that
        // percent-encoding would change.
        EXPECT_EQ(html,
                  QStringLiteral("<p class='n5'><a href='") + html_tekst(ren(p.url).trimmed())
                      + QStringLiteral("' target='_blank'>Kilden</a></p>"));
    } else {
        EXPECT_FALSE(html.contains(QStringLiteral("<a"))) << html.toStdString();
        // A refused URL is kept untrimmed in the text.
        EXPECT_EQ(html,
                  QStringLiteral("<p class='n5'><b>Kilden: </b>") + html_tekst(ren(p.url)) + QStringLiteral("</p>"));
    }
    // Pictures and the links of headings follow the same rule.
    Gengivelseslinje fil(4);
    // An image whose source has a refused scheme is dropped from the line, and a heading's
    // reference is handled the same way.
    fil.billede = Billede(ren(p.url), 0, ren(p.url));
    const QString billede = html_linje(fil);
    EXPECT_EQ(billede.contains(QStringLiteral("<img")), p.link);
    Gengivelseslinje post(1, QStringLiteral("Post"));
    post.henvisning = ren(p.url);
    const QString overskrift = html_linje(post);
    EXPECT_EQ(overskrift.contains(QStringLiteral("<a")), p.link);
}

INSTANTIATE_TEST_SUITE_P(Adresser, Webadresse,
                         ::testing::Values(Webtilfaelde {"Http", "http://eksempel.dk", true},
                                           Webtilfaelde {"Https", "HTTPS://eksempel.dk/a?b=1&c=2", true},
                                           Webtilfaelde {"Mailto", "mailto:arkiv@eksempel.dk", true},
                                           Webtilfaelde {"BlanktFoer", "  https://eksempel.dk", true},
                                           Webtilfaelde {"Javascript", "javascript:alert(1)", false},
                                           Webtilfaelde {"JavascriptStore", " JavaScript:alert('x')", false},
                                           Webtilfaelde {"Data", "data:text/html,<script>alert(1)</script>", false},
                                           Webtilfaelde {"Vbscript", "vbscript:msgbox", false},
                                           Webtilfaelde {"Fil", "file:///etc/passwd", false},
                                           Webtilfaelde {"Ftp", "ftp://eksempel.dk", false}),
                         [](const auto &i) { return std::string(i.param.navn); });

TEST(Gengivelse, AdresserSkrivesSomGyldigeUrl)
{
    // Characters a URL may not hold are percent-encoded before the escaping; an escape stays.
    EXPECT_EQ(html_linje({8, QStringLiteral("K"), QStringLiteral("https://eksempel.dk/a b?q=<x>\"|%41%zz")}),
              QStringLiteral("<p class='n5'><a href='https://eksempel.dk/a%20b?q=%3Cx%3E%22%7C%41%25zz' "
                             "target='_blank'>K</a></p>"));
    Gengivelseslinje fil(4);
    // The backslash becomes %5C and spaces become %20, while æ is left as it is.
    fil.billede = Billede(QStringLiteral("arkiv\\Kirke æ 1.jpg"));
    EXPECT_EQ(html_linje(fil), QStringLiteral("<p class='n4'><b></b><img alt='' src='arkiv%5CKirke%20æ%201.jpg'></p>"));
}

TEST(Gengivelse, LinjerUdenVaerdiSkrivesIkke)
{
    // At level 5 the value "<mangler>" counts as no value, as does a missing one. At level 6 it is
    // ordinary text and gets escaped.
    EXPECT_EQ(html_linje({5, QStringLiteral("Art"), QStringLiteral("<mangler>")}), QString());
    EXPECT_EQ(html_linje({5, QStringLiteral("Art")}), QString());
    EXPECT_EQ(html_linje({8, QStringLiteral("Kilden")}), QString());
    EXPECT_EQ(html_linje({6, QStringLiteral("Art"), QStringLiteral("<mangler>")}),
              QStringLiteral("<p class='n5'><b>Art: </b>&lt;mangler&gt;</p>"));
    Gengivelseslinje post(1, QStringLiteral("Materiale"));
    post.henvisning = QStringLiteral("1;7");
    // Level 1 becomes an h2; the page break adds the inline style, and the reference wraps the
    // heading in a link.
    post.sideskift = true;
    EXPECT_EQ(html_linje(post),
              QStringLiteral("<h2 style='page-break-before:always'><a href='1;7'>Materiale</a></h2>"));
    // A level-7 line without a heading writes just the value, followed by the ryk div.
    EXPECT_EQ(html_linje({7, {}, QStringLiteral("x")}), QStringLiteral("<p class='n5'>x</p><div class='ryk'></div>"));
}

TEST(Gengivelse, StruktureretBemaerkning)
{
    // Two labelled lines, one ending in \r\n, plus trailing blanks give three lines: the heading
    // line and one per label. Each label is split at the colon, and a labelled line sits at level
    // 6.
    const auto linjer = struktureret_bemaerkning(QStringLiteral("Fundet af: Hansen\r\nTilstand: god\n\n"),
                                                 QStringLiteral("Bemærkninger"));
    ASSERT_EQ(linjer.size(), 3);
    EXPECT_EQ(linjer[1].overskrift, QStringLiteral("Fundet af"));
    EXPECT_EQ(linjer[1].vaerdi, QStringLiteral("Hansen"));
    EXPECT_EQ(linjer[2].niveau, 6);
    // A colon after a long text is not taken as a label, so the first line keeps the given heading
    // at level 5 and the next line has none.
    const auto fri = struktureret_bemaerkning(
        QStringLiteral("Købt hos en meget lang navngiven handlende i byen: Ribe\nse også"), QStringLiteral("Note"));
    ASSERT_EQ(fri.size(), 2);
    EXPECT_EQ(fri[0].niveau, 5);
    EXPECT_EQ(fri[0].overskrift, QStringLiteral("Note"));
    EXPECT_EQ(fri[1].overskrift, QString());
    // Blank lines alone give no lines at all.
    EXPECT_TRUE(struktureret_bemaerkning(QStringLiteral("\n\n"), QStringLiteral("Note")).isEmpty());
}

// The line index names every event and element in the order shown, and points at the first line
// each was written on; "Kort" indexes the event headings alone.
TEST(Gengivelse, LinjeindeksFoelgerVisningen)
{
    Arkiv a(ren);
    const Adgangsregel regel(3);
    Gengivelsesvalg valg;
    valg.visning = Visning::KompletMedHierarki;
    // The callback returns one line carrying the art and hovedfelt it was given, so the test can
    // see which element asked for it.
    valg.hierarki = [](int art, qint64 hovedfelt) {
        return QList<Gengivelseslinje> {{6, {}, QStringLiteral("over %1 %2").arg(art).arg(hovedfelt)}};
    };
    const Gengivelse g = gengiv_begivenheder(laes_synlige_begivenheder(a.db(), 1, 1, regel), regel, valg);
    // 2 event headings, 17 elements in Fremstilling and 1 in Ejerskab.
    ASSERT_EQ(g.indeks.antal(), 2 + 17 + 1);
    EXPECT_EQ(g.indeks.linje(1).art, Begivenhed);
    EXPECT_EQ(g.indeks.linje(1).overskrift, QStringLiteral("Fremstilling"));
    // Entry 19 is the second event, because 1 heading plus 17 elements come before it.
    EXPECT_EQ(g.indeks.linje(19).overskrift, QStringLiteral("Ejerskab (Adm)"));
    for (int nr = 1; nr <= g.indeks.antal(); ++nr) {
        const Linje &l = g.indeks.linje(nr);
        // start is the position in g.linjer where an entry's output begins. That line must carry
        // the same art and autonr, and start must grow strictly from entry to entry.
        const Gengivelseslinje &foerste = g.linjer.at(l.start);
        EXPECT_EQ(foerste.art, l.art) << nr;
        EXPECT_EQ(foerste.autonr, l.autonr) << nr;
        if (nr > 1) {
            EXPECT_GT(l.start, g.indeks.linje(nr - 1).start) << nr;
        }
    }
    // The place and the category get their hierarchy under the head line.
    const int sted = g.indeks.linje(3).start;
    // Entry 3 is the first place, after the dating at entry 2. The line after its head is the
    // callback's line, with art -4 and hovedfelt 1.
    EXPECT_EQ(g.linjer.at(sted + 1).vaerdi, QStringLiteral("over -4 1"));

    valg.visning = Visning::Kort;
    const Gengivelse kort = gengiv_begivenheder(laes_synlige_begivenheder(a.db(), 1, 1, regel), regel, valg);
    ASSERT_EQ(kort.indeks.antal(), 2);
    // Kort writes only the two event headings, so the output and the index both hold 2 lines.
    EXPECT_EQ(kort.linjer.size(), 2);
}
