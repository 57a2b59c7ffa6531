/*
 * Checks how a list field renders events, elements, collection links, addresses and employments as
 * indented rich text, and how selection and moving behave on it. Arkiv builds one shared fixture
 * database. Its felt() makes an Elementfelt and calls vis() with a post, a rights level and a view
 * before anything is read. The tests compare html() paragraph by paragraph through omrids(), read
 * the line index in gengivelse(), or call vaelg() before flyttevalg() and flyt(), which writes the
 * new order to the database.
 */
#include "records/Elementfelt.h"
#include "elements/Elementarter.h"
#include "elements/Flytteplan.h"
#include "platform/KorvoFejl.h"
#include "support/TestDatabase.h"

#include <QHash>
#include <QRegularExpression>

#include <utility>

#include <gtest/gtest.h>

using namespace korvo;
using namespace korvo::elements;
using korvo::records::Elementfelt;
using korvo::records::Flyttevalg;

namespace {

// Material 1 with three events: "Fremstilling" holding one element of every kind, an
// administrative "Ejerskab" (Intern) with a remark and a dating, and a confidential "Arv".
// Two collection links (the primary one named last alphabetically), an actor's addresses and a
// user's employment. Every text comes through t, so the same record serves the layout (plain
// words) and the escaping (hostile text).
class Arkiv
{
public:
    // The default t returns each text unchanged. The escaping test passes one that appends markup
    // characters, so every text routed through t turns hostile there, while values written
    // straight into the SQL, such as the file path and disk, stay as they are.
    explicit Arkiv(std::function<QString(const char *)> t = [](const char *s) { return QString::fromUtf8(s); })
        : m_t(std::move(t))
    {
        auto &db = m_db.db();
        db.udfoer(QStringLiteral("INSERT INTO Materiale (autonr, Journal, Loebenummer) VALUES (1, 1, 1)"));
        const auto opslag = [&](int nr, const char *navn) {
            db.udfoer(QStringLiteral("INSERT INTO opslag (autonr, navn) VALUES (?1, ?2)"), {nr, m_t(navn)});
        };
        opslag(9001, "Fremstilling");
        opslag(9002, "Ejerskab");
        opslag(9003, "Fremstillet");
        opslag(9004, "Fundsted");
        opslag(9005, "Fotograf");
        opslag(9006, "Arv");
        opslag(9007, "Gave");
        opslag(9008, "Direktør");
        // Only period 1 has a name, so views show it as Besættelsen (1940-1945) and the other two
        // by their text alone.
        db.udfoer(QStringLiteral("INSERT INTO perioder (autonr, navn, tekst, dato1) VALUES (1, ?1, ?2, 1940), "
                                 "(2, NULL, ?3, 1950), (3, NULL, ?4, 1990)"),
                  {m_t("Besættelsen"), m_t("1940-1945"), m_t("1950-1960"), m_t("1990-1995")});
        db.udfoer(QStringLiteral("INSERT INTO stedtyper (nr, navn) VALUES (3, ?1)"), {m_t("By")});
        // Ribe is linked under Ribe Amt through stedknyt, and only KompletMedHierarki adds that
        // parent as an extra sub-line below the place.
        db.udfoer(QStringLiteral("INSERT INTO stednavne (autonr, navn, niveau, stedtype) VALUES (1, ?1, 8, 3), "
                                 "(10, ?2, 3, 0)"),
                  {m_t("Ribe"), m_t("Ribe Amt")});
        db.udfoer(QStringLiteral("INSERT INTO stedknyt (over, under) VALUES (10, 1)"));
        // Category 1 names category 2 as overordnet. The hierarchy view shows that parent as its
        // own sub-line, with code and name separated by two blanks like the category line itself.
        db.udfoer(QStringLiteral("INSERT INTO kategorier (autonr, System, kode, Navn, overordnet) VALUES "
                                 "(1, 1, ?1, ?2, 2), (2, 1, ?3, ?4, 0)"),
                  {m_t("3.1"), m_t("Landbrug"), m_t("3"), m_t("Erhverv")});
        db.udfoer(QStringLiteral("INSERT INTO aktorer (autonr, Navn) VALUES (1, ?1)"), {m_t("Hansen")});
        db.udfoer(QStringLiteral("INSERT INTO Brugere (autonr, Navn) VALUES (77, ?1)"), {m_t("Jensen")});
        db.udfoer(QStringLiteral("INSERT INTO Bogsamling (autonr, forfatter, Titel) VALUES (1, ?1, ?2)"),
                  {m_t("Nielsen"), m_t("Sognets historie")});
        db.udfoer(QStringLiteral("INSERT INTO nummerserier (autonr, beskrivelse) VALUES (2, ?1)"), {m_t("Negativnr.")});
        // The file row's Sti points at this path row, and Komplet joins the path with Original to
        // show billeder/kirke.jpg. The working copy in Arbejdskopi appears in no expected text.
        db.udfoer(QStringLiteral("INSERT INTO filstier (autonr, sti, disk) VALUES (1, 'billeder/', 'D')"));
        db.udfoer(QStringLiteral("INSERT INTO Filer (autonr, Arbejdskopi, Original, Sti, beskrivelse, Adgang, Disk) "
                                 "VALUES (1, 'arkiv\\kirke.jpg', 'kirke.jpg', 1, ?1, 0, 'ARKIV1')"),
                  {m_t("Kirken")});

        // Event 1 has no remark and access 0, event 2 is administrative with access 1 and a
        // remark, and event 3 has access 3. Their visnummer values order them 1, 2, 3.
        begivenhed(1, 9001, 1, false, 0, "");
        begivenhed(2, 9002, 2, true, 1, "købt på auktion");
        begivenhed(3, 9006, 3, false, 3, "");
        // This fixture does not fill måleenheder, so the unit id is looked up by name instead of
        // being written as a number.
        const qint64 cm = db.vaerdi(QStringLiteral("SELECT autonr FROM måleenheder WHERE navn = 'cm'")).toLongLong();
        element(1, Datering, 1, 9003, 0);
        element(1, Stedsangivelse, 1, 9004, 0);
        element(1, Kategori, 1, 0, 0);
        element(1, Deltager, 1, 9005, 0);
        element(1, Medarbejder, 77, 9001, 0); // the relation equals the event's art: not shown
        // The converted value 0.12 goes into samlet and the entered 12 into sti. Standard shows
        // only 12 cm, while Komplet adds the converted value in metres.
        element(1, Maal, 2, 0, cm, "0.12", "12");
        element(1, Tekst, 0, 0, 0, "Mærket K");
        // The page reference goes into Bemaerkninger, which even Standard writes as a deeper
        // sub-line below the book.
        element(1, Boghenvisning, 1, 0, 0, "", "", "s. 12");
        element(1, Webhenvisning, 0, 0, 0, "Kirkebogen", "https://eksempel.dk/?a=1&b=2");
        element(1, Posthenvisning, 5, 1, 0, "Journal 1923/4");
        element(1, Nummerhenvisning, 2, 17, 0, "17");
        element(1, Filhenvisning, 1, 0, 0, "", "Set fra syd");
        // Event 2's dating points at period 2, which has no name, so every view shows only
        // 1950-1960.
        element(2, Datering, 2, 0, 0);
        element(3, Tekst, 0, 0, 0, "Hemmeligt");

        db.udfoer(QStringLiteral("INSERT INTO Samlinger (autonr, Navn) VALUES (1, ?1), (2, ?2)"),
                  {m_t("Arkivet"), m_t("Skolen")});
        // Arkivet comes first by visnummer but is not primary, while Skolen is primary. The lists
        // must therefore put Skolen first, and Standard marks it with an asterisk.
        db.udfoer(QStringLiteral("INSERT INTO Tilknytninger (tabel, post, Samling, Relation, Primaer, visnummer) "
                                 "VALUES (1, 1, 1, 9007, 0, 1), (1, 1, 2, 1, 1, 2)"));
        db.udfoer(QStringLiteral("INSERT INTO adressetyper (autonr, navn) VALUES (901, ?1)"), {m_t("Hjem")});
        // The address holds a line break, which Standard joins with a comma and Komplet writes as
        // <br>.
        db.udfoer(QStringLiteral("INSERT INTO Adresser (tabel, post, Atype, Relation, hovedfelt, visnummer) "
                                 "VALUES (4, 1, 901, 1, ?1, 1)"),
                  {m_t("Storegade 1\n6760 Ribe")});
        // This row is an employment of user 77, stored as tabel 13 and post 77, with Hovedfelt
        // naming period 3 and Relation the position Direktør.
        db.udfoer(QStringLiteral("INSERT INTO Elementer (tabel, post, Hovedfelt, Relation, visnummer) VALUES "
                                 "(13, 77, 3, 9008, 1)"));
    }

    db::Database &db() { return m_db.db(); }

    // The field of table tabel showing the list art, read for post as the rights allow.
    Elementfelt felt(int tabel, int art, qint64 post, Visning v, int rettigheder = 3)
    {
        meta::Felt f;
        f.type = art == Begivenhed ? meta::Felttype::Begivenhedsliste : meta::Felttype::Elementliste;
        // Event lists use the Begivenhedsliste type with listeart -18. Any other art is an
        // Elementliste whose listeart is the art itself.
        f.listeart = art == Begivenhed ? -18 : art;
        Elementfelt e(tabel, f);
        // vis() fills the field from the database for this post under the given rights and view.
        // The default rights of 3 show all three events.
        e.vis(db(), post, rettigheder, v);
        return e;
    }

private:
    void begivenhed(int nr, int art, int vis, bool admin, int adgang, const char *bem)
    {
        // Every event belongs to table 1, post 1. An empty remark is stored as NULL rather than as
        // text passed through t.
        m_db.db().udfoer(QStringLiteral("INSERT INTO Begivenheder (autonr, tabel, post, art, admin, Adgang, "
                                        "visnummer, bemaerkninger) VALUES (?1, 1, 1, ?2, ?3, ?4, ?5, ?6)"),
                         {nr, art, admin ? 1 : 0, adgang, vis, *bem ? QVariant(m_t(bem)) : QVariant()});
    }

    void element(int begivenhed, int art, qint64 hovedfelt, qint64 relation, qint64 metode, const char *samlet = "",
                 const char *sti = "", const char *bem = "")
    {
        const auto tekst = [&](const char *s) { return *s ? QVariant(m_t(s)) : QVariant(); };
        // The element's art goes into the tabel column and the event number into post. visnummer
        // counts from 1 per event, so elements show in the order they are added.
        m_db.db().udfoer(QStringLiteral("INSERT INTO Elementer (tabel, post, Hovedfelt, Relation, Metode, "
                                        "Samlet_tekst, Sti, Bemaerkninger, visnummer) "
                                        "VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9)"),
                         {art, begivenhed, hovedfelt, relation, metode, tekst(samlet), tekst(sti), tekst(bem),
                          ++m_visnummer[begivenhed]});
    }

    test::TestDatabase m_db;
    std::function<QString(const char *)> m_t;
    QHash<int, int> m_visnummer;
};

// The window's rich text as one line per paragraph: its left margin, then its content with
// the bold and italic tags kept.
QStringList omrids(const QString &html)
{
    // For example, <p style="margin-top:0px; margin-left:30px;"><b>Tekst: </b>Mærket K</p> becomes
    // 30 <b>Tekst: </b>Mærket K.
    static const QRegularExpression p(QStringLiteral("<p style=\"[^\"]*margin-left:(\\d+)px;[^\"]*\">(.*)</p>"));
    QStringList ud;
    for (const QString &linje : html.split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
        const QRegularExpressionMatch m = p.match(linje);
        ud << (m.hasMatch() ? m.captured(1) + QLatin1Char(' ') + m.captured(2) : QStringLiteral("?? ") + linje);
    }
    return ud;
}

QStringList linjer(const char *s)
{
    // The raw strings start and end with a newline, and skipping empty parts drops those ends.
    return QString::fromUtf8(s).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

struct Visningstilfaelde
{
    const char *navn;
    Visning visning;
    const char *forventet;
};

class Vinduestekst : public ::testing::TestWithParam<Visningstilfaelde>
{
};

} // namespace

// Kort gives only event headings, with (Adm) after the administrative one. Standard puts an
// element's art or role before its value, joined by " - ". Komplet moves them to deeper sub-lines
// and adds access and remark lines. KompletMedHierarki differs from Komplet only by the county
// line and the parent category line.
TEST_P(Vinduestekst, BegivenhederneMedHvertElementIVisningen)
{
    Arkiv a;
    const Elementfelt f = a.felt(1, Begivenhed, 1, GetParam().visning);
    EXPECT_EQ(omrids(f.html()), linjer(GetParam().forventet));
}

INSTANTIATE_TEST_SUITE_P(Visninger, Vinduestekst,
                         ::testing::Values(Visningstilfaelde {"Kort", Visning::Kort, R"(
20 <b>Fremstilling</b>
20 <b>Ejerskab (Adm)</b>
20 <b>Arv</b>
)"},
                                           Visningstilfaelde {"Standard", Visning::Standard, R"(
20 <b>Fremstilling</b>
30 <b>Datering: </b>Fremstillet - Besættelsen (1940-1945)
30 <b>Sted: </b>Fundsted - Ribe (By)
30 <b>Kategori: </b>3.1  Landbrug
30 <b>Deltager: </b>Fotograf - Hansen
30 <b>Medarbejder: </b>Jensen
30 <b>Længdemål: </b>12 cm
30 <b>Tekst: </b>Mærket K
30 <b>Bog: </b>Nielsen: Sognets historie
40 <b>Bemærkninger: </b>s. 12
30 <b>Web: </b>Kirkebogen
30 <b>Overordnet journal: </b>Journal 1923/4
30 <b>Nummer: </b>Negativnr. - 17
30 <b>Fil: </b>Kirken
20 <b>Ejerskab (Adm)</b>
30 <b>Datering: </b>1950-1960
20 <b>Arv</b>
30 <b>Tekst: </b>Hemmeligt
)"},
                                           Visningstilfaelde {"Komplet", Visning::Komplet, R"(
20 <b>Fremstilling</b>
30 <b>Datering: </b>Besættelsen (1940-1945)
40 <b>Art: </b>Fremstillet
30 <b>Sted: </b>Ribe (By)
40 <b>Art: </b>Fundsted
30 <b>Kategori: </b>3.1  Landbrug
30 <b>Deltager: </b>Hansen
40 <b>Rolle: </b>Fotograf
30 <b>Medarbejder: </b>Jensen
30 <b>Længdemål</b>
40 <b>Mål: </b>12 cm
40 <b>Omregnet mål: </b>0.12 m
30 <b>Tekst: </b>Mærket K
30 <b>Bog</b>
40 <b>Forfatter: </b>Nielsen
40 <b>Titel: </b>Sognets historie
40 <b>Bemærkninger: </b>s. 12
30 <b>Web</b>
40 <b>Navn: </b>Kirkebogen
40 <b>URL: </b>https://eksempel.dk/?a=1&amp;b=2
30 <b>Post: </b>Journal 1923/4
40 <b>Relation: </b>Overordnet journal
30 <b>Nummer: </b>17
40 <b>Serie: </b>Negativnr.
30 <b>Fil</b>
40 <b>Billedtekst: </b>Set fra syd
40 <b>Beskrivelse: </b>Kirken
40 <b>Original: </b>billeder/kirke.jpg
40 <b>Disk: </b>ARKIV1
40 <b>Adgang: </b>Fri
20 <b>Ejerskab (Adm)</b>
40 <b>Adgang: </b>Intern
30 <b>Bemærkninger: </b>købt på auktion
30 <b>Datering: </b>1950-1960
20 <b>Arv</b>
30 <b>Tekst: </b>Hemmeligt
)"},
                                           Visningstilfaelde {"KompletMedHierarki", Visning::KompletMedHierarki, R"(
20 <b>Fremstilling</b>
30 <b>Datering: </b>Besættelsen (1940-1945)
40 <b>Art: </b>Fremstillet
30 <b>Sted: </b>Ribe (By)
40 <b>Amt: </b>Ribe Amt
40 <b>Art: </b>Fundsted
30 <b>Kategori: </b>3.1  Landbrug
40 3  Erhverv
30 <b>Deltager: </b>Hansen
40 <b>Rolle: </b>Fotograf
30 <b>Medarbejder: </b>Jensen
30 <b>Længdemål</b>
40 <b>Mål: </b>12 cm
40 <b>Omregnet mål: </b>0.12 m
30 <b>Tekst: </b>Mærket K
30 <b>Bog</b>
40 <b>Forfatter: </b>Nielsen
40 <b>Titel: </b>Sognets historie
40 <b>Bemærkninger: </b>s. 12
30 <b>Web</b>
40 <b>Navn: </b>Kirkebogen
40 <b>URL: </b>https://eksempel.dk/?a=1&amp;b=2
30 <b>Post: </b>Journal 1923/4
40 <b>Relation: </b>Overordnet journal
30 <b>Nummer: </b>17
40 <b>Serie: </b>Negativnr.
30 <b>Fil</b>
40 <b>Billedtekst: </b>Set fra syd
40 <b>Beskrivelse: </b>Kirken
40 <b>Original: </b>billeder/kirke.jpg
40 <b>Disk: </b>ARKIV1
40 <b>Adgang: </b>Fri
20 <b>Ejerskab (Adm)</b>
40 <b>Adgang: </b>Intern
30 <b>Bemærkninger: </b>købt på auktion
30 <b>Datering: </b>1950-1960
20 <b>Arv</b>
30 <b>Tekst: </b>Hemmeligt
)"}),
                         [](const auto &i) { return std::string(i.param.navn); });

// Rights 0 sees only event 1, rights 1 adds the administrative event 2, and rights 2 also sees
// event 3 with access 3. The headings are read from the line index rather than the HTML.
TEST(Elementfelt, AdgangsreglenBestemmerHvilkeBegivenhederDerVises)
{
    Arkiv a;
    const auto overskrifter = [&](int rettigheder) {
        QStringList ud;
        const Elementfelt f = a.felt(1, Begivenhed, 1, Visning::Kort, rettigheder);
        for (const Linje &l : f.gengivelse().indeks.linjer())
            ud << l.overskrift;
        return ud;
    };
    EXPECT_EQ(overskrifter(0), QStringList {QStringLiteral("Fremstilling")});
    EXPECT_EQ(overskrifter(1), (QStringList {QStringLiteral("Fremstilling"), QStringLiteral("Ejerskab (Adm)")}));
    EXPECT_EQ(overskrifter(2).size(), 3);
}

TEST(Elementfelt, HverTekstdelEscapes)
{
    // Every fixture text gets this appended, and six fields covering events, links, addresses and
    // an employment must show it escaped more than 40 times.
    const QString ond = QStringLiteral("<&\"'>");
    Arkiv a([&](const char *s) { return QString::fromUtf8(s) + ond; });
    QString html = a.felt(1, Begivenhed, 1, Visning::KompletMedHierarki).html()
        + a.felt(1, Begivenhed, 1, Visning::Standard).html() + a.felt(1, Tilknytning, 1, Visning::Komplet).html()
        + a.felt(1, Tilknytning, 1, Visning::Standard).html() + a.felt(4, Adresse, 1, Visning::Komplet).html()
        + a.felt(13, Ansaettelse, 77, Visning::Standard).html();
    EXPECT_GT(html.count(QStringLiteral("&lt;&amp;&quot;&#39;&gt;")), 40);
    // Left when the writer's own markup is taken out: text only, every & the start of an entity.
    static const QRegularExpression egen(QStringLiteral("<p style=\"[^\"<>]*\">|</p>|</?b>|</?i>|<br>|&nbsp;"));
    html.remove(egen);
    for (const QChar c : {QLatin1Char('<'), QLatin1Char('>'), QLatin1Char('"'), QLatin1Char('\'')})
        EXPECT_FALSE(html.contains(c)) << html.toStdString();
    // Any & not followed by one of the five entities marks text that was escaped partly or not at
    // all.
    EXPECT_FALSE(html.contains(QRegularExpression(QStringLiteral("&(?!(amp|lt|gt|quot|#39);)"))));
}

// Standard lists collection names with an asterisk on the primary one. Komplet gives each a
// Samling line with Primær Ja or Nej, and a Relation line only for Arkivet, whose relation is
// Gave.
TEST(Elementfelt, EjerlisterneMedDenPrimaereTilknytningFoerst)
{
    Arkiv a;
    EXPECT_EQ(omrids(a.felt(1, Tilknytning, 1, Visning::Standard).html()), linjer(R"(
20 *  Skolen
20 Arkivet
)"));
    EXPECT_EQ(omrids(a.felt(1, Tilknytning, 1, Visning::Komplet).html()), linjer(R"(
20 <b>Samling: </b>Skolen
30 <b>Primær: </b>Ja
20 <b>Samling: </b>Arkivet
30 <b>Primær: </b>Nej
30 <b>Relation: </b>Gave
)"));
    EXPECT_EQ(omrids(a.felt(4, Adresse, 1, Visning::Standard).html()), linjer(R"(
20 <i>Hjem: </i>Storegade 1, 6760 Ribe
)"));
    EXPECT_EQ(omrids(a.felt(4, Adresse, 1, Visning::Komplet).html()), linjer(R"(
20 <b>Hjem</b>
30 <b>Adresse: </b>Storegade 1<br>6760 Ribe
)"));
    // Standard heads the employment with its position in italics and the period as value, while
    // Komplet turns this round.
    EXPECT_EQ(omrids(a.felt(13, Ansaettelse, 77, Visning::Standard).html()), linjer(R"(
20 <i>Direktør: </i>1990-1995
)"));
    EXPECT_EQ(omrids(a.felt(13, Ansaettelse, 77, Visning::Komplet).html()), linjer(R"(
20 <b>Ansættelsesperiode: </b>1990-1995
30 <b>Stilling: </b>Direktør
)"));
}

TEST(Elementfelt, EnBlokFindesSomLinjenDenHoererTil)
{
    Arkiv a;
    // A block is one rendered paragraph in gengivelse().linjer, counted from 0, and a line is an
    // index entry, counted from 1. One line can span several blocks.
    const Elementfelt f = a.felt(1, Begivenhed, 1, Visning::Komplet);
    // Line 1 is the first event's heading; line 2 its dating, written as a head line and a sub-line.
    EXPECT_EQ(f.linje_for_blok(0), 1);
    EXPECT_EQ(f.linje_for_blok(1), 2);
    EXPECT_EQ(f.linje_for_blok(2), 2);
    EXPECT_EQ(f.blokke(2), std::make_pair(1, 3));
    // A block number past the last paragraph maps to 0, meaning no line.
    EXPECT_EQ(f.linje_for_blok(int(f.gengivelse().linjer.size())), 0);
    // The last line's range ends at the paragraph count, so the ranges reach the final block.
    EXPECT_EQ(f.blokke(f.gengivelse().indeks.antal()).second, int(f.gengivelse().linjer.size()));
}

namespace {

// Holds a selected line, the lock state and the move flags expected for them.
struct Valgtilfaelde
{
    const char *navn;
    int linje;
    bool laast;
    Flyttevalg forventet;
};

class Flyttemenu : public ::testing::TestWithParam<Valgtilfaelde>
{
};

} // namespace

// In "Standard": line 1 event 1, lines 2 … 13 its elements, 14 event 2, 15 its dating, 16 event
// 3, 17 its text.
TEST_P(Flyttemenu, PunkterneFoelgerSoeskendeOverOgUnder)
{
    Arkiv a;
    Elementfelt f = a.felt(1, Begivenhed, 1, Visning::Standard);
    // The 17 index lines confirm the layout described above before any position is used.
    ASSERT_EQ(f.gengivelse().indeks.antal(), 17);
    f.vaelg(GetParam().linje);
    EXPECT_EQ(f.flyttevalg(GetParam().laast), GetParam().forventet);
}

// The first element and first event expect only the last two flags, and the last element and last
// event only the first two. A line in the middle expects all four, while no selection, the lone
// element of event 2 and a locked field expect {}.
INSTANTIATE_TEST_SUITE_P(Linjer, Flyttemenu,
                         ::testing::Values(Valgtilfaelde {"IngenLinje", 0, false, {}},
                                           Valgtilfaelde {"FoersteElement", 2, false, {false, false, true, true}},
                                           Valgtilfaelde {"MidtIBegivenheden", 7, false, {true, true, true, true}},
                                           Valgtilfaelde {"SidsteElement", 13, false, {true, true, false, false}},
                                           Valgtilfaelde {"EnesteElement", 15, false, {}},
                                           Valgtilfaelde {"FoersteBegivenhed", 1, false, {false, false, true, true}},
                                           Valgtilfaelde {"SidsteBegivenhed", 16, false, {true, true, false, false}},
                                           Valgtilfaelde {"Laast", 7, true, {}}),
                         [](const auto &i) { return std::string(i.param.navn); });

TEST(Elementfelt, FlytBeholderDenFlyttedeLinjeValgtOgIndeksererPosten)
{
    Arkiv a;
    Elementfelt f = a.felt(1, Begivenhed, 1, Visning::Standard);
    f.vaelg(3); // the place, below the dating
    // An empty optional means the move was accepted.
    EXPECT_FALSE(f.flyt(a.db(), Flytning::Op));
    // The selection follows the moved line to its new position.
    EXPECT_EQ(f.valgt(), 2);
    EXPECT_EQ(f.gengivelse().indeks.linje(2).art, Stedsangivelse);
    // The move also rewrites the Begivenheder text of Materiale, where the place now comes before
    // the period name.
    const QString indeks
        = a.db().vaerdi(QStringLiteral("SELECT Begivenheder FROM Materiale WHERE autonr = 1")).toString();
    EXPECT_LT(indeks.indexOf(QStringLiteral("Ribe")), indeks.indexOf(QStringLiteral("Besættelsen")));

    // The first event to the bottom: its heading and elements follow it, and it stays selected.
    f.vaelg(1);
    EXPECT_FALSE(f.flyt(a.db(), Flytning::Nederst));
    const Linjeliste &l = f.gengivelse().indeks;
    ASSERT_GT(f.valgt(), 0);
    EXPECT_EQ(l.linje(f.valgt()).art, Begivenhed);
    // autonr 1 identifies event 1 wherever it now stands.
    EXPECT_EQ(l.linje(f.valgt()).autonr, 1);
    EXPECT_EQ(l.linje(1).autonr, 2);
    // The last line is event 1's file reference, so its elements moved along with it.
    EXPECT_EQ(l.linje(l.antal()).art, Filhenvisning);
}

TEST(Elementfelt, EnAfvistFlytningKommerTilbageOgAendrerIntet)
{
    Arkiv a;
    // Two of event 1's elements get the same visnummer 1 before the field loads.
    a.db().udfoer(QStringLiteral("UPDATE Elementer SET visnummer = 1 WHERE post = 1 AND tabel IN (-3, -4)"));
    Elementfelt f = a.felt(1, Begivenhed, 1, Visning::Standard);
    f.vaelg(3);
    const std::optional<Afvisning> rod = f.flyt(a.db(), Flytning::Op);
    ASSERT_TRUE(rod);
    EXPECT_EQ(rod->tekst, rod_i_nummereringen_tekst());
    // The two rows still share visnummer 1, so the refused move wrote nothing.
    EXPECT_EQ(test::antal(a.db(),
                          QStringLiteral("SELECT count(*) FROM Elementer WHERE post = 1 AND visnummer = 1 "
                                         "AND tabel BETWEEN -14 AND -3")),
              2);

    Elementfelt links = a.felt(1, Tilknytning, 1, Visning::Standard);
    links.vaelg(2);
    const std::optional<Afvisning> primaer = links.flyt(a.db(), Flytning::Op);
    ASSERT_TRUE(primaer);
    EXPECT_EQ(primaer->tekst, primaer_oeverst_tekst());
    EXPECT_EQ(primaer->titel, flytning_ikke_mulig_titel());
}

TEST(Elementfelt, EnGaestKanIkkeFlytte)
{
    Arkiv a;
    Elementfelt f = a.felt(1, Begivenhed, 1, Visning::Standard, 0);
    f.vaelg(3);
    // With rights 0, flyt throws KorvoFejl instead of returning a refusal.
    EXPECT_THROW(f.flyt(a.db(), Flytning::Op), KorvoFejl);
}

TEST(Elementfelt, ListevisningenGemmesForHverBruger)
{
    test::TestDatabase t;
    // A user without a saved view gets Standard. Saving again replaces the row, so each user keeps
    // one row holding the last choice.
    EXPECT_EQ(records::gemt_listevisning(t.db(), 5), Visning::Standard);
    records::gem_listevisning(t.db(), 5, Visning::Komplet);
    records::gem_listevisning(t.db(), 5, Visning::Kort);
    records::gem_listevisning(t.db(), 6, Visning::KompletMedHierarki);
    EXPECT_EQ(records::gemt_listevisning(t.db(), 5), Visning::Kort);
    EXPECT_EQ(records::gemt_listevisning(t.db(), 6), Visning::KompletMedHierarki);
    EXPECT_EQ(test::antal(t.db(), QStringLiteral("SELECT count(*) FROM brugeroplysninger WHERE Bruger = 5")), 1);
}
