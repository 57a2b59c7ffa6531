// From typed criterion to the text users see, to SQL, to the rows it selects.
#include "search/Kriterietolkning.h"

#include "Kriteriedata.h"
#include "db/Database.h"

#include <gtest/gtest.h>

namespace korvo::search::test {
namespace {

// One row of the translation table: a box, the text typed into it, the tooltip expected from
// vis(), the FROM clause for udvaelg, and the autonr values it must return.
struct Tilfaelde
{
    std::string navn;
    Kriterieboks boks;
    const char *tekst;
    const char *vist; // as the field header's tooltip shows it
    // Passed to udvaelg unchanged, and its first word names the table whose autonr is returned, so
    // a joined lookup must list the searched table first.
    const char *fra;
    // The values must be ascending and free of duplicates, because udvaelg returns DISTINCT values
    // ORDER BY 1.
    std::vector<qint64> raekker;
};

void PrintTo(const Tilfaelde &t, std::ostream *os)
{
    *os << t.navn;
}

const char *Materiale = "Materiale";
// The join lets the lookup column Materialetyper.Betegnelse resolve. SQLite compares table names
// without regard to case, so materialetyper matches.
const char *MaterialeMedType = "Materiale JOIN materialetyper ON Materiale.Materialetype = materialetyper.autonr";
// The alias must match the name the box with qualifier "Begivenheder0" produces, as the
// OpslagMedAlias tooltip shows.
const char *Begivenheder
    = "Begivenheder JOIN opslag AS OpslagBegivenheder0 ON Begivenheder.art = OpslagBegivenheder0.autonr";
// The join condition keeps only category elements (tabel -5), which are element rows 9 to 11.
const char *Kategorier
    = "Elementer JOIN kategorier ON Elementer.Hovedfelt = kategorier.autonr AND Elementer.tabel = -5";

const Kriterieboks Navn = tekstboks(1, 3);
const Kriterieboks Beskrivelse = tekstboks(1, 4);
const Kriterieboks Aar = talboks(0, 1);
const Kriterieboks Logdato = datoboks(7, 6);
const Kriterieboks Internet = janejboks(2, 6);
// Built directly as a number box on table -3 field 7, with source Perioder and column dato1, so it
// compares a number against dato1 alone.
const Kriterieboks Periodestart {Bokstype::Tal, -3, 7, QStringLiteral("Perioder"), {}, QStringLiteral("dato1")};

std::vector<Tilfaelde> tilfaelde()
{
    // Every Materiale autonr except 9, whose name is NULL. A comparison with NULL is never true in
    // SQL, so negative cases such as "<>Hansen" or "<>null" never return 9, while "=NULL" does.
    const std::vector<qint64> alle_navne {1, 2, 3, 4, 5, 6, 7, 8, 10, 11, 12, 13, 14, 15, 16};
    // Works on its own copy of v and removes each listed value; uden(alle_navne, {4}) leaves the
    // other fourteen.
    auto uden = [](std::vector<qint64> v, std::initializer_list<qint64> ud) {
        for (qint64 x : ud)
            std::erase(v, x);
        return v;
    };
    // OgFoerEller returns Skolebog (2) because it reads as skole or (kirke and not bog); if "or"
    // bound first, "not bog" would drop it. Dato finds log rows 2, 3 and 6 but not row 1 at
    // 23:59:59 the day before. Ja includes collection 4, whose Internet is -1. Indsproejtning
    // splits at OR into two LIKE terms, neither of which matches a name.
    return {
        // Text boxes: substrings, = and <>, case ignored including æ, ø, å.
        {"Delord", Navn, "kirke", "Materiale.Navn Like '*kirke*'", Materiale, {1, 13}},
        {"Eller",
         Navn,
         "kirke or skole",
         "Materiale.Navn Like '*kirke*' or Materiale.Navn Like '*skole*'",
         Materiale,
         {1, 2, 13}},
        {"Og",
         Navn,
         "kirke and skole",
         "Materiale.Navn Like '*kirke*' and Materiale.Navn Like '*skole*'",
         Materiale,
         {13}},
        {"OgFoerEller",
         Navn,
         "skole or kirke and not bog",
         "Materiale.Navn Like '*skole*' or Materiale.Navn Like '*kirke*' and Materiale.Navn not  Like '*bog*'",
         Materiale,
         {1, 2, 13}},
        {"StoreOrdTilForbindere",
         Navn,
         "hansen AND søn",
         "Materiale.Navn Like '*hansen*' and Materiale.Navn Like '*søn*'",
         Materiale,
         {5}},
        {"IkkeLig", Navn, "not =Hansen", "Materiale.Navn not ='Hansen'", Materiale, uden(alle_navne, {4})},
        {"LigUdenHensynTilStoreBogstaver", Navn, "=hansen", "Materiale.Navn='hansen'", Materiale, {4}},
        {"ForskelligFra", Navn, "<>Hansen", "Materiale.Navn<>'Hansen'", Materiale, uden(alle_navne, {4})},
        {"IkkeTom", Navn, "<>null", "Materiale.Navn<>''", Materiale, uden(alle_navne, {10})},
        {"Tom", Navn, "=NULL", "Materiale.Navn=''", Materiale, {9, 10}},
        {"NavnDerBegynderMedNull", Navn, "=Nullerup", "Materiale.Navn='Nullerup'", Materiale, {11}},
        {"NullUdenOperatorErEtOrd", Navn, "null", "Materiale.Navn Like '*null*'", Materiale, {1, 11}},
        {"EtTegnDelesIkke", Navn, "æ", "Materiale.Navn Like '*æ*'", Materiale, {6}},
        {"SpoergsmaalstegnForrest", Navn, "?bc", "Materiale.Navn Like '?bc*'", Materiale, {15}},
        {"Apostrof", Navn, "O'Brien", "Materiale.Navn Like '*O''Brien*'", Materiale, {3}},
        {"Anfoerselstegn", Navn, "\"den", "Materiale.Navn Like '*\"\"den*'", Materiale, {12}},
        {"ProcentErEtTegn", Navn, "%", "Materiale.Navn Like '*%*'", Materiale, {7}},
        {"UnderstregErEtTegn", Navn, "_", "Materiale.Navn Like '*_*'", Materiale, {8}},
        {"BagskraastregErEtTegn", Navn, "\\", "Materiale.Navn Like '*\\*'", Materiale, {16}},
        {"StjerneErJoker", Navn, "k*skole", "Materiale.Navn Like '*k*skole*'", Materiale, {13}},
        {"ForbinderForrestIgnoreres", Navn, " and kirke", "Materiale.Navn Like '*kirke*'", Materiale, {1, 13}},
        {"TekstFoerNotTabes", Navn, "abc not kirke", "Materiale.Navn not  Like '*kirke*'", Materiale,
         uden(alle_navne, {1, 13})},
        {"Indsproejtning",
         Navn,
         "x' OR 1=1 --",
         "Materiale.Navn Like '*x''*' or Materiale.Navn Like '*1=1 --*'",
         Materiale,
         {}},
        // A line break typed as <TNL> finds LF, CR LF and CR alike.
        {"Linjeskift",
         Beskrivelse,
         "et<TNL>Linje",
         "Materiale.Beskrivelse Like '*et<TNL>Linje*'",
         Materiale,
         {1, 3, 5}},
        {"LinjeskiftLig",
         Beskrivelse,
         "=linje et<TNL>linje to",
         "Materiale.Beskrivelse='linje et<TNL>linje to'",
         Materiale,
         {1, 3, 5}},
        {"LinjeskiftForskellig",
         Beskrivelse,
         "<>Linje et<TNL>Linje to",
         "Materiale.Beskrivelse<>'Linje et<TNL>Linje to'",
         Materiale,
         {2, 4}},
        {"Tabulator", Beskrivelse, "=kolonne<TAB>to", "Materiale.Beskrivelse='kolonne<TAB>to'", Materiale, {4}},
        {"Opslagstabel",
         listeboks(1, 6, "Materialetyper", "Betegnelse"),
         "genstande",
         "Materialetyper.Betegnelse Like '*genstande*'",
         MaterialeMedType,
         {3, 4, 7}},
        {"OpslagMedAlias",
         listeboks(-2, 3, "Opslag", "navn", "Begivenheder0"),
         "not =erhvervelse",
         "OpslagBegivenheder0.navn not ='erhvervelse'",
         Begivenheder,
         {2, 3}},
        // Number boxes: spaces removed, comma as decimal point, one space after the operator.
        {"TalMellem",
         Aar,
         "> 1990 and <2000",
         "Journaler.Journalaar> 1990 and Journaler.Journalaar< 2000",
         "Journaler",
         {3}},
        {"TalLig", Aar, "1990", "Journaler.Journalaar=1990", "Journaler", {2}},
        {"TalMedMellemrum", Aar, "1 989", "Journaler.Journalaar=1989", "Journaler", {1}},
        {"TalOmvendtOperator", Aar, "=<1990", "Journaler.Journalaar=< 1990", "Journaler", {1, 2}},
        {"TalStoerreEllerLig", Aar, ">=2000", "Journaler.Journalaar>= 2000", "Journaler", {4, 5}},
        {"TalForskellig", Aar, "<>1990", "Journaler.Journalaar<> 1990", "Journaler", {1, 3, 4, 5}},
        {"TalEllerTal",
         Aar,
         "1989 or 2001",
         "Journaler.Journalaar=1989 or Journaler.Journalaar=2001",
         "Journaler",
         {1, 5}},
        {"TalNull", Aar, "null", "Journaler.Journalaar=null", "Journaler", {6}},
        {"TalIkkeNull", Aar, "<>NULL", "Journaler.Journalaar<> NULL", "Journaler", {1, 2, 3, 4, 5}},
        {"Periodegraense", Periodestart, "12,5", "Perioder.dato1=12.5", "perioder", {3}},
        {"PeriodegraenseNegativ", Periodestart, "> -1", "Perioder.dato1> -1", "perioder", {1, 2, 3}},
        // Date boxes: day first, and a date means its whole day.
        {"Dato", Logdato, "1/1/2000", "Log.Datering= #1/1/2000#", "log", {2, 3, 6}},
        {"DatoMedBindestreg", Logdato, "01-01-2000", "Log.Datering= #01-01-2000#", "log", {2, 3, 6}},
        {"DatoEfter", Logdato, ">1/1/2000", "Log.Datering> #1/1/2000#", "log", {4, 5}},
        {"DatoFoer", Logdato, "<1/1/2000", "Log.Datering< #1/1/2000#", "log", {1}},
        {"DatoTilOgMed", Logdato, "<= 1/1/2000", "Log.Datering<= # 1/1/2000#", "log", {1, 2, 3, 6}},
        {"DatoFraOgMed", Logdato, ">=2/1/2000", "Log.Datering>= #2/1/2000#", "log", {4, 5}},
        {"DatoForskellig", Logdato, "<>1/1/2000", "Log.Datering<> #1/1/2000#", "log", {1, 4, 5}},
        {"DatoEllerDato",
         Logdato,
         "1/1/2000 or 31/12/2000",
         "Log.Datering= #1/1/2000# or Log.Datering= #31/12/2000#",
         "log",
         {2, 3, 5, 6}},
        {"DatoSidsteDag", Logdato, "<=31/12/9999", "Log.Datering<= #31/12/9999#", "log", {1, 2, 3, 4, 5, 6}},
        // Yes/no: each term by its own first letter.
        {"Ja", Internet, "ja", "Samlinger.Internet=true", "Samlinger", {1, 3, 4}},
        {"Nej", Internet, "Nej", "Samlinger.Internet=false", "Samlinger", {2}},
        {"JaEllerNej",
         Internet,
         "ja or nej",
         "Samlinger.Internet=true or Samlinger.Internet=false",
         "Samlinger",
         {1, 2, 3, 4}},
        {"IkkeJa", Internet, "not ja", "not Samlinger.Internet=true", "Samlinger", {2}},
        // Fixed lists: an entry named in full first, else the last entry that contains the text.
        {"Filadgang", listeboks(6, 5, "5"), "Fortrolig", "Filer.Adgang=4", "Filer", {5}},
        {"FiladgangHeleNavnet", listeboks(6, 5, "5"), "fri", "Filer.Adgang=0", "Filer", {1}},
        {"FiladgangDelAfNavnet", listeboks(6, 5, "5"), "thumb", "Filer.Adgang=1", "Filer", {2}},
        {"FiladgangEller",
         listeboks(6, 5, "5"),
         "intern or begrænset",
         "Filer.Adgang=2 or Filer.Adgang=3",
         "Filer",
         {3, 4}},
        {"FiladgangKode", listeboks(6, 5, "5"), "=3", "Filer.Adgang=3", "Filer", {4}},
        {"FiladgangKodeEllerNavn",
         listeboks(6, 5, "5"),
         "= 0 or fortrolig",
         "Filer.Adgang=0 or Filer.Adgang=4",
         "Filer",
         {1, 5}},
        {"Begivenhedsadgang", listeboks(-2, 5, "1"), "Intern", "Begivenheder.Adgang=1", "Begivenheder", {2}},
        {"Relation", listeboks(-12, 4, "3"), "Overordnet post", "Elementer.Relation=1", "Elementer", {2}},
        {"Nummerserie", listeboks(-13, 3, "4"), "Sagsnummer", "Elementer.hovedfelt=2", "Elementer", {5}},
        {"NummerserieSidsteDerIndeholder", listeboks(-13, 3, "4"), "museum", "Elementer.hovedfelt=3", "Elementer", {6}},
        {"Maaleart", listeboks(-8, 3, "6"), "vægt", "Elementer.hovedfelt=5", "Elementer", {8}},
        {"IkkeMaaleart",
         listeboks(-8, 3, "6"),
         "not vægt",
         "not Elementer.hovedfelt=5",
         "Elementer",
         {1, 2, 3, 4, 5, 6, 7, 9, 10, 11}},
        // Category systems: the first system whose name contains the text.
        {"Kategorisystem", listeboks(-5, 1, "Kategorier", "System"), "kirke", "Kategorier.System=3", Kategorier, {10}},
        {"KategorisystemHeleNavnet",
         listeboks(-5, 1, "Kategorier", "System"),
         "Kirker",
         "Kategorier.System=4",
         Kategorier,
         {11}},
        {"KategorisystemKode", listeboks(-5, 1, "Kategorier", "System"), "=4", "Kategorier.System=4", Kategorier, {11}},
        {"KategoriNavnSomTekst",
         listeboks(-5, 3, "Kategorier", "Navn"),
         "kirke",
         "Kategorier.Navn Like '*kirke*'",
         Kategorier,
         {9, 11}},
    };
}

// Every instance shares the one archive built in SetUpTestSuite, so a case may only read from it.
class Oversaettelse : public MedKriteriedata<Tilfaelde>
{
};

// Each case must pass the check, translate validly, show exactly the expected tooltip, and select
// exactly the expected rows. A failure at any step stops the case or is reported on its own.
TEST_P(Oversaettelse, VisesOgUdvaelgerSomSkrevet)
{
    const Tilfaelde &t = GetParam();
    const QString tekst = QString::fromUtf8(t.tekst);
    // The check alone is not enough, since FeltUdenKolonneErEnFejlIBoksen shows text the check
    // accepts but translation rejects.
    ASSERT_EQ(tjek_kriterium(t.boks, tekst, data->lister()), std::nullopt);
    const Tolkning tolkning = tolk_kriterium(t.boks, tekst, data->lister());
    ASSERT_TRUE(tolkning.gyldig());
    EXPECT_EQ(tolkning.betingelse.vis(), QString::fromUtf8(t.vist));
    EXPECT_EQ(data->udvaelg(QString::fromUtf8(t.fra), tolkning.betingelse), t.raekker);
}

// Raekkenavn names each instance after navn, and gtest requires those names to be unique and made
// only of letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Bokstyper, Oversaettelse, ::testing::ValuesIn(tilfaelde()), Raekkenavn {});

// Typed values reach SQL only as bound parameters; wildcards become LIKE's, the rest is escaped.
TEST(OversaettelseSql, VaerdierBindesOgJokertegnOversaettes)
{
    // Default lists are enough here: the text and number boxes look nothing up.
    const Kriterielister lister;
    // The text splits at " or " into two terms. The first is bound whole between % signs, quote
    // and semicolons included. In "100%_?", % and _ are escaped with a backslash and ? becomes _,
    // and, as in SpoergsmaalstegnForrest, a ? at the end takes the place of the trailing %.
    const Sql sql = tolk_kriterium(tekstboks(1, 3), QStringLiteral("x'); DROP TABLE Materiale; -- or 100%_?"), lister)
                        .betingelse.sql();
    EXPECT_EQ(
        sql.tekst,
        QStringLiteral("\"Materiale\".\"Navn\" LIKE ?1 ESCAPE '\\' OR \"Materiale\".\"Navn\" LIKE ?2 ESCAPE '\\'"));
    EXPECT_EQ(sql.vaerdier,
              (QVariantList {QStringLiteral("%x'); DROP TABLE Materiale; --%"), QStringLiteral("%100\\%\\__")}));

    // sql(3) starts numbering at ?3, so a condition can follow others that already use ?1 and ?2.
    // "1990" binds as qlonglong and "2000,5" as the double 2000.5.
    const Sql tal = tolk_kriterium(talboks(0, 1), QStringLiteral(">= 1990 and < 2000,5"), lister).betingelse.sql(3);
    EXPECT_EQ(tal.tekst, QStringLiteral("\"Journaler\".\"Journalaar\" >= ?3 AND \"Journaler\".\"Journalaar\" < ?4"));
    EXPECT_EQ(tal.vaerdier, (QVariantList {qlonglong(1990), 2000.5}));

    // One typed date binds two values, the day's start and the same day written as 24:00:00, so
    // the match covers the whole day.
    const Sql dato = tolk_kriterium(datoboks(7, 6), QStringLiteral("31/12/2000"), lister).betingelse.sql();
    EXPECT_EQ(dato.vaerdier, (QVariantList {QStringLiteral("2000-12-31"), QStringLiteral("2000-12-31 24:00:00")}));
}

// An empty box is valid and gives an empty condition, which forbered turns into WHERE 1 and a
// store leaves as an empty field.
TEST(OversaettelseSql, TomBoksGiverIngenBetingelse)
{
    const Tolkning t = tolk_kriterium(tekstboks(1, 3), QString(), Kriterielister {});
    EXPECT_TRUE(t.gyldig());
    EXPECT_TRUE(t.betingelse.tom());
}

TEST(OversaettelseSql, FeltUdenKolonneErEnFejlIBoksen)
{
    // Material field 7 (the collections list) has no column of its own.
    EXPECT_THROW(tolk_kriterium(tekstboks(1, 7), QStringLiteral("x"), Kriterielister {}), KorvoFejl);
    // A list box whose source is a fixed list number ("2") on field 6 with column navn also throws
    // on translation.
    EXPECT_THROW(tolk_kriterium(listeboks(1, 6, "2", "navn"), QStringLiteral("x"), Kriterielister {}), KorvoFejl);
    // The check looks only at what was typed.
    EXPECT_EQ(tjek_kriterium(tekstboks(1, 7), QStringLiteral("x"), Kriterielister {}), std::nullopt);
}

} // namespace
} // namespace korvo::search::test

namespace korvo::search::test {
namespace {

// A dating typed into the period box finds the datings that overlap it; other text the names.
struct Overlap
{
    // Cases read their names from navn through Raekkenavn.
    std::string navn;
    const char *tekst;
    // The expected autonr values, ascending, to match the ORDER BY autonr in the test.
    std::vector<qint64> raekker;
};

void PrintTo(const Overlap &o, std::ostream *os)
{
    *os << o.navn;
}

// Each case gets its own fresh TestDatabase with these thirteen perioder rows, separate from
// Kriteriedata's three.
class PeriodeOverlap : public ::testing::TestWithParam<Overlap>
{
protected:
    PeriodeOverlap()
    {
        struct Raekke
        {
            qint64 autonr;
            const char *navn;
            // Dates are written as year plus fraction, as the comments show: 1929.05 for May 1929,
            // 1944.0615 for 15 June 1944. A 0 stands for an unknown start or end, and 1000000 for
            // an open end.
            double dato1, dato2;
        };
        const Raekke raekker[] = {
            {1, nullptr, 1925, 1925},
            {2, nullptr, 1910, 1921},
            {3, nullptr, 1929.05, 1929.05}, // May 1929
            {4, nullptr, 0, 1921}, // "før 1921"
            {5, nullptr, 1900, 1000000}, // "1900 - uafsluttet"
            {6, nullptr, 1930, 1930},
            {7, nullptr, 1919.12, 1919.12}, // December 1919
            {8, nullptr, 0, 0}, // undated
            {9, nullptr, 1944, 1944}, // the year alone lasts all of 1944
            {10, nullptr, 1944.06, 1944.0615},
            {11, "Befrielsen", 1945.0505, 1945.0505},
            {12, nullptr, -44, -44},
            {13, nullptr, 1920, 0}, // an end not known
        };
        // navngiven is 1 only for the row that has a name; the others get a NULL navn.
        for (const Raekke &r : raekker)
            db.db().udfoer(QStringLiteral("INSERT INTO perioder (autonr, navn, navngiven, dato1, dato2) "
                                          "VALUES (?1, ?2, ?3, ?4, ?5)"),
                           {r.autonr, r.navn ? QVariant(QString::fromUtf8(r.navn)) : QVariant(), r.navn ? 1 : 0,
                            r.dato1, r.dato2});
    }
    korvo::test::TestDatabase db;
};

TEST_P(PeriodeOverlap, FinderDeDateringerDerOverlapper)
{
    // A period box: text that reads as a dating selects the rows whose span overlaps it, and any
    // other text is matched against the names.
    const Kriterieboks periode = listeboks(-3, 3, "Perioder", "Navn");
    const Tolkning t = tolk_kriterium(periode, QString::fromUtf8(GetParam().tekst), Kriterielister {});
    ASSERT_TRUE(t.gyldig());
    const Sql sql = t.betingelse.sql();
    // The query is built by hand because this fixture has no Kriteriedata; the values are bound as
    // udvaelg binds them.
    db::Saetning s(
        db.db(), QStringLiteral("SELECT autonr FROM perioder WHERE ") + sql.tekst + QStringLiteral(" ORDER BY autonr"));
    s.bind_alle(sql.vaerdier);
    std::vector<qint64> fundne;
    while (s.trin())
        fundne.push_back(s.heltal(0));
    EXPECT_EQ(fundne, GetParam().raekker) << sql.tekst.toStdString();
}

// For "1920'erne", rows 1 and 3 lie inside, 2 (1910 to 1921) and 4 (before 1921) overlap, 5 and 13
// have no usable end, while 6 (1930), 7 (December 1919) and the undated 8 fall outside. Row 13
// also appears for "efter 1944" but not for "før 1900".
INSTANTIATE_TEST_SUITE_P(Perioder, PeriodeOverlap,
                         ::testing::Values(Overlap {"Tiaar", "1920'erne", {1, 2, 3, 4, 5, 13}},
                                           Overlap {"Aarstid", "sommeren 1944", {5, 9, 10, 13}},
                                           Overlap {"Foer", "før 1900", {4, 5, 12}},
                                           Overlap {"Efter", "efter 1944", {5, 9, 10, 11, 13}},
                                           Overlap {"FoerVorTidsregning", "44 f.Kr.", {4, 12}},
                                           Overlap {"Dag", "15. juni 1944", {5, 9, 10, 13}},
                                           Overlap {"Aarhundrede", "midten af 1800-tallet", {4}},
                                           Overlap {"Navn", "befri", {11}},
                                           Overlap {"DateringEllerNavn", "1944 or befri", {5, 9, 10, 11, 13}}),
                         Raekkenavn {});

} // namespace
} // namespace korvo::search::test
