/*
 * Tests how the index column text is built. elementtekst turns one element into a fragment that
 * starts with a space. indekstekst joins events and their elements with the separator, filtered by
 * an access rule. indekser_post and indekser_tabeller store the joined text in a record's
 * Begivenheder column. The factories fill only the fields each element kind reads, and the
 * expected strings fix which fields appear and in what order; the database tests insert rows,
 * index them, then read the column back.
 */
#include "elements/Indekstekst.h"
#include "elements/Elementarter.h"
#include "support/TestDatabase.h"

#include <QStringList>

#include <gtest/gtest.h>

using namespace korvo;
using namespace korvo::elements;

namespace {

// The separator shown as "|" so expected texts read as literals.
QString vist(QString tekst)
{
    // QString::replace changes the by-value copy and returns a reference to it, so the caller's
    // string keeps the real separator.
    return tekst.replace(Indeksskille, QLatin1Char('|'));
}

// Builds an element with only its kind set, so each factory below starts from default fields and
// sets just what its kind renders.
Indekselement el(int art)
{
    Indekselement e;
    e.art = art;
    return e;
}

// navn becomes the gtest test name through the lambda in INSTANTIATE_TEST_SUITE_P, so it must hold
// only letters, digits and underscores.
struct Tilfaelde
{
    const char *navn;
    Indekselement element;
    const char *forventet;
};

class Elementtekst : public ::testing::TestWithParam<Tilfaelde>
{
};

// The cases show the rules. A name equal to the period text appears once (" 1920"); a different
// name is followed by the text in parentheses. Relation 1 and metode 1 add nothing, while relation
// 18 adds "Fremstillet" and metode 20 adds "Skønnet", comma-joined when both are present.
Indekselement datering(const char *navn, const char *tekst, qint64 relation, qint64 metode)
{
    Indekselement e = el(Datering);
    e.navn = QString::fromUtf8(navn);
    e.periodetekst = QString::fromUtf8(tekst);
    e.relation = relation;
    e.relationsnavn = QStringLiteral("Fremstillet");
    e.metode = metode;
    e.metodenavn = QStringLiteral("Skønnet");
    return e;
}

// With code "3.1." the code is followed by two spaces and the name; with code "0" the code is left
// out. The "(blank)" relation name never appears in the text.
Indekselement kategori(const char *kode)
{
    Indekselement e = el(Kategori);
    e.navn = QStringLiteral("Landbrug");
    e.kode = QString::fromUtf8(kode);
    e.relation = 1; // the blank choice
    e.relationsnavn = QStringLiteral("(blank)");
    e.bemaerkninger = QStringLiteral("se også skovbrug");
    return e;
}

// hovedfelt picks the measure label. With 0 the text reads "Mængde" and the unit "cm" is dropped;
// with 2 it reads "Længdemål" and keeps "cm". Both end with the total in the base unit and then
// arbejdskopi.
Indekselement maal(int type)
{
    Indekselement e = el(Maal);
    e.hovedfelt = type;
    e.relation = 37;
    e.relationsnavn = QStringLiteral("Højde");
    e.sti = QStringLiteral("12");
    e.enhed = QStringLiteral("cm");
    e.samlet_tekst = QStringLiteral("0.12");
    e.grundenhed = QStringLiteral("m");
    e.arbejdskopi = QStringLiteral("ca.");
    return e;
}

// No field here holds "Overordnet journal", so the expected text shows elementtekst supplies that
// wording itself.
Indekselement henvisning()
{
    Indekselement e = el(Posthenvisning);
    e.relation = 1;
    e.metode = 0;
    e.samlet_tekst = QStringLiteral("Journal 1923/4");
    return e;
}

// The expected text joins fil_mappe and fil_original with no space ("billeder/kirke.tif"), and
// ends with the wording for fil_adgang 1, "Fri - kun thumbnails".
Indekselement fil()
{
    Indekselement e = el(Filhenvisning);
    e.relation = 295;
    e.relationsnavn = QStringLiteral("Vedhæftet fil");
    e.sti = QStringLiteral("Kirken set fra syd");
    e.fil_arbejdskopi = QStringLiteral("k1.jpg");
    e.fil_beskrivelse = QStringLiteral("Kirken");
    e.fil_mappe = QStringLiteral("billeder/");
    e.fil_original = QStringLiteral("kirke.tif");
    e.fil_disk = QStringLiteral("ARKIV1");
    e.fil_adgang = 1;
    return e;
}

// An empty author leaves no extra space: the text starts " Sognets historie", as the
// BogUdenForfatter case checks.
Indekselement bog(const char *forfatter)
{
    Indekselement e = el(Boghenvisning);
    e.forfatter = QString::fromUtf8(forfatter);
    e.titel = QStringLiteral("Sognets historie");
    e.bemaerkninger = QStringLiteral("s. 12");
    return e;
}

// The quotes and ampersand must come out unchanged, so the index text does no escaping. Relation
// 19 adds its name, while metode 20 adds nothing for this kind.
Indekselement tekst()
{
    Indekselement e = el(Tekst);
    e.samlet_tekst = QStringLiteral("Mærket \"K\" & 'L'");
    e.relation = 19;
    e.relationsnavn = QStringLiteral("Påskrift");
    e.metode = 20;
    return e;
}

} // namespace

TEST_P(Elementtekst, Tilfaelde)
{
    // Every case renders under Adgangsregel(3), so access filtering plays no part here; it is
    // tested separately below.
    EXPECT_EQ(elementtekst(GetParam().element, Adgangsregel(3)), QString::fromUtf8(GetParam().forventet));
}

INSTANTIATE_TEST_SUITE_P(
    Arter, Elementtekst,
    ::testing::Values(Tilfaelde {"NavnLigTekst", datering("1920", "1920", 18, 1), " 1920 Fremstillet"},
                      Tilfaelde {"NavngivenPeriode", datering("Besættelsen", "1940-1945", 18, 20),
                                 " Besættelsen (1940-1945) Fremstillet, Skønnet"},
                      Tilfaelde {"MetodeUdenRelation", datering("", "1800-tallet", 1, 20), " 1800-tallet Skønnet"},
                      Tilfaelde {"KategoriMedKode", kategori("3.1."), " 3.1.  Landbrug se også skovbrug"},
                      Tilfaelde {"GruppeinddelingUdenKode", kategori("0"), " Landbrug se også skovbrug"},
                      Tilfaelde {"Maengde", maal(0), " Mængde Højde 12 0.12 m ca."},
                      Tilfaelde {"Laengdemaal", maal(2), " Længdemål Højde 12 cm 0.12 m ca."},
                      Tilfaelde {"Posthenvisning", henvisning(), " Journal 1923/4 Overordnet journal"},
                      Tilfaelde {"Fil", fil(),
                                 " k1.jpg Vedhæftet fil Kirken set fra syd Kirken billeder/kirke.tif ARKIV1 "
                                 "Fri - kun thumbnails"},
                      Tilfaelde {"BogUdenForfatter", bog(""), " Sognets historie s. 12"},
                      Tilfaelde {"TeksttypeFraRelation", tekst(), " Mærket \"K\" & 'L' Påskrift"}),
    [](const auto &i) { return std::string(i.param.navn); });

// One pair of events is rendered under three rules. "fri" holds a free file, a book and an
// internal file (fil_adgang 2). "fortrolig" has admin set and adgang 3.
TEST(Indekstekst, HverLaeserFaarKunDetDenMaaSe)
{
    Indeksbegivenhed fri;
    fri.artsnavn = QStringLiteral("Modtagelse");
    fri.bemaerkninger = QStringLiteral("gave fra Hansen");
    fri.elementer << fil() << bog("Jensen");
    Indekselement intern_fil = fil();
    intern_fil.fil_adgang = 2;
    intern_fil.fil_arbejdskopi = QStringLiteral("k2.jpg");
    fri.elementer << intern_fil;
    Indeksbegivenhed fortrolig;
    fortrolig.artsnavn = QStringLiteral("Brug");
    fortrolig.admin = true;
    fortrolig.adgang = 3;
    fortrolig.bemaerkninger = QStringLiteral("hemmeligt");
    const QList<Indeksbegivenhed> bl {fri, fortrolig};

    // Rule 2 keeps the confidential event, rendered "Brug (Adm) Fortrolig hemmeligt", and the
    // internal file. Event headings follow the separator with no leading space, unlike element
    // fragments.
    const QString alt = vist(indekstekst(bl, Adgangsregel(2)));
    EXPECT_TRUE(alt.endsWith(QStringLiteral("|Brug (Adm) Fortrolig hemmeligt"))) << alt.toStdString();
    EXPECT_TRUE(alt.contains(QStringLiteral("k2.jpg")));

    const QString gaest = vist(indekstekst(bl, Adgangsregel(0)));
    EXPECT_FALSE(gaest.contains(QStringLiteral("hemmeligt")));
    EXPECT_FALSE(gaest.contains(QStringLiteral("k2.jpg"))); // an internal file
    EXPECT_TRUE(gaest.startsWith(QStringLiteral("Modtagelse gave fra Hansen| k1.jpg")));

    // The web export: no remarks, and the files the web page publishes (levels 0 and 1) by name.
    EXPECT_EQ(vist(indekstekst(bl, Adgangsregel(3, true))),
              QStringLiteral("Modtagelse| k1.jpg Vedhæftet fil Kirken set fra syd Kirken| Jensen Sognets historie"));
    // An empty event list yields an empty QString, not a lone separator.
    EXPECT_EQ(indekstekst({}, Adgangsregel(3)), QString());
}

// Events 1 to 3 of Materiale record 1 get arts 3, 4 and 5. In the expected text they are headed
// "Fremstilling", "Brug" and "Ejerskab".
TEST(Indekstekst, PostensKolonneBygges)
{
    test::TestDatabase t;
    auto &db = t.db();
    db.udfoer(QStringLiteral("INSERT INTO Materiale (Journal, Loebenummer, Navn, Begivenheder) VALUES (1, 1, 'Kort', "
                             "'gammel tekst'), (1, 2, 'Uden', 'gammel')"));
    db.udfoer(QStringLiteral("INSERT INTO perioder (navn, tekst) VALUES ('Besættelsen', '1940-1945')"));
    db.udfoer(QStringLiteral("INSERT INTO stednavne (navn) VALUES ('Ribe')"));
    db.udfoer(QStringLiteral("INSERT INTO kategorier (System, kode, Navn) VALUES (1, '3.1', 'Landbrug')"));
    db.udfoer(QStringLiteral("INSERT INTO aktorer (Navn) VALUES ('Hansen')"));
    db.udfoer(QStringLiteral("INSERT INTO Bogsamling (forfatter, Titel) VALUES (NULL, 'Sognets historie')"));
    db.udfoer(
        QStringLiteral("INSERT INTO nummerserier (autonr, beskrivelse) VALUES (1, 'Negativnr.'), (2, 'Fotonr.')"));
    db.udfoer(QStringLiteral("INSERT INTO Begivenheder (tabel, post, art, visnummer, bemaerkninger) "
                             "VALUES (1, 1, 3, 1, 'fundet i loftet'), (1, 1, 4, 2, NULL), (1, 1, 5, 3, NULL)"));
    // The INSERT above lists no admin or Adgang columns, so event 3 is marked confidential by this
    // separate update.
    db.udfoer(QStringLiteral("UPDATE Begivenheder SET admin = 1, Adgang = 3 WHERE autonr = 3"));
    // Elements are stored with their kind in tabel and the event's autonr in post. visnummer is
    // set to the row count plus one, so display order follows insertion order.
    const auto element = [&](int art, qint64 post, qint64 hovedfelt, qint64 relation, qint64 metode,
                             const QString &samlet = {}, const QString &sti = {}) {
        db.udfoer(QStringLiteral("INSERT INTO Elementer (tabel, post, Hovedfelt, Relation, Metode, Samlet_tekst, "
                                 "Sti, visnummer) VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8)"),
                  {art, post, hovedfelt, relation, metode, samlet, sti,
                   db.vaerdi(QStringLiteral("SELECT count(*) + 1 FROM Elementer")).toInt()});
    };
    element(Datering, 1, 1, 9, 18);
    element(Stedsangivelse, 1, 1, 11, 0);
    element(Kategori, 1, 1, 1, 0);
    element(Deltager, 1, 1, 27, 0);
    element(Maal, 1, 2, 37, 4, QStringLiteral("0.12"), QStringLiteral("12"));
    element(Boghenvisning, 2, 1, 33, 0);
    element(Webhenvisning, 2, 0, 1, 0, QStringLiteral("Kirkebogen"), QStringLiteral("https://eksempel.dk"));
    const qint64 fotonr
        = db.vaerdi(QStringLiteral("SELECT autonr FROM nummerserier WHERE beskrivelse = 'Fotonr.'")).toLongLong();
    element(Nummerhenvisning, 2, fotonr, 17, 0, QStringLiteral("17"));
    // In the expected text this element leaves an empty slot: "17 Fotonr." is followed by two
    // separators before "Ejerskab".
    element(Stedsangivelse, 2, 99, 1, 0); // a place that is gone
    element(Datering, 3, 1, 1, 0);

    indekser_post(db, 1, 1);
    EXPECT_EQ(vist(db.vaerdi(QStringLiteral("SELECT Begivenheder FROM Materiale WHERE autonr = 1")).toString()),
              QStringLiteral("Fremstilling fundet i loftet| Besættelsen (1940-1945) Fremstillet, Skønnet| Ribe Fundsted"
                             "| 3.1  Landbrug| Hansen Fotograf| Længdemål Højde 12 cm 0.12 m"
                             "|Brug| Sognets historie| Kirkebogen https://eksempel.dk| 17 Fotonr."
                             "|"
                             "|Ejerskab (Adm) Fortrolig| Besættelsen (1940-1945)"));
    indekser_post(db, 1, 2); // no events: an empty text, not the old one
    EXPECT_EQ(db.vaerdi(QStringLiteral("SELECT Begivenheder FROM Materiale WHERE autonr = 2")).toString(), QString());
    // indekser_post rejects table number 3 with KorvoFejl instead of writing anything.
    EXPECT_THROW(indekser_post(db, 3, 1), KorvoFejl);
}

// Every record starts with the old text 'x'. Afterwards records without events hold an empty
// string, so the column is rewritten even where nothing is indexed.
TEST(Indekstekst, TabellerIndekseresPostForPost)
{
    test::TestDatabase t;
    auto &db = t.db();
    for (int i = 1; i <= 3; ++i)
        db.udfoer(QStringLiteral("INSERT INTO Materiale (Journal, Loebenummer, Begivenheder) VALUES (1, ?1, 'x')"),
                  {i});
    db.udfoer(QStringLiteral("INSERT INTO aktorer (Navn, Begivenheder) VALUES ('Hansen', 'x')"));
    db.udfoer(QStringLiteral("INSERT INTO Begivenheder (tabel, post, art) VALUES (1, 2, 3), (4, 1, 5)"));
    QStringList status;
    // Status lines come from the callback. The last one names the last table listed (4, "Aktører")
    // at 100 %.
    indekser_tabeller(db, {1, 4}, [&](const QString &s) { status << s; });
    // group_concat gives ",Fremstilling,": records 1 and 3 are emptied, and record 2 holds its
    // single art 3 event.
    EXPECT_EQ(db.vaerdi(QStringLiteral("SELECT group_concat(Begivenheder, ',') FROM Materiale")).toString(),
              QStringLiteral(",Fremstilling,"));
    EXPECT_EQ(db.vaerdi(QStringLiteral("SELECT Begivenheder FROM aktorer")).toString(), QStringLiteral("Ejerskab"));
    EXPECT_EQ(status.last(), QStringLiteral("Indekserer begivenheder i Aktører - 100 %"));
    EXPECT_TRUE(status.contains(QStringLiteral("Indekserer begivenheder i Materiale - 100 %")));
}
