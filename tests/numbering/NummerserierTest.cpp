/*
 * Tests the number-series rules. rens_kode cleans a typed code and moves the cursor, and
 * gyldigt_nummer accepts only a code followed by digits. gem_nummerserie asks through a message
 * recorder before making a series unique, rewrites element texts when the code changes, and
 * revives a deleted series of the same name. slet_nummerserie refuses series in use and the fixed
 * series, and find_dubletter with its HTML report lists duplicate numbers in unique series.
 */
#include "numbering/Nummerserier.h"
#include "numbering/Dubletrapport.h"
#include "support/Meddelelsesoptager.h"
#include "support/TestDatabase.h"

#include <gtest/gtest.h>

using namespace korvo;
using namespace korvo::numbering;
using test::antal;

namespace {

// Inserts a series row and returns its autonr; unik and slettet are stored as 0 or 1.
qint64 ny_serie(db::Database &db, const QString &kode, const QString &navn, bool unik, bool slettet = false)
{
    db.udfoer(QStringLiteral("INSERT INTO nummerserier (kode, beskrivelse, unik, slettet) VALUES (?1, ?2, ?3, ?4)"),
              {kode, navn, unik ? 1 : 0, slettet ? 1 : 0});
    return db.seneste_autonr();
}

// Adds a number element (kind -13) of the series under event begivenhed; relation holds the stored
// number, 0 for none.
qint64 nyt_nummer(db::Database &db, qint64 serie, const QString &tekst, qint64 relation = 0, qint64 begivenhed = 1)
{
    db.udfoer(QStringLiteral("INSERT INTO Elementer (tabel, post, Hovedfelt, Relation, Samlet_tekst) "
                             "VALUES (-13, ?1, ?2, ?3, ?4)"),
              {begivenhed, serie, relation, tekst});
    return db.seneste_autonr();
}

QString tekst(db::Database &db, qint64 element)
{
    return db.vaerdi(QStringLiteral("SELECT Samlet_tekst FROM Elementer WHERE autonr = ?1"), {element}).toString();
}

qint64 relation(db::Database &db, qint64 element)
{
    return antal(db, QStringLiteral("SELECT Relation FROM Elementer WHERE autonr = ?1"), {element});
}

} // namespace

struct Kodetilfaelde
{
    const char *navn;
    QString skrevet;
    int pos;
    QString kode;
    int ny_pos;
    int fjernede;
};

class Koderensning_ : public testing::TestWithParam<Kodetilfaelde>
{
};

TEST_P(Koderensning_, BogstaverBliverStoreAndetFjernesOgMarkoerenFoelger)
{
    const Kodetilfaelde &t = GetParam();
    const Koderensning r = rens_kode(t.skrevet, t.pos);
    EXPECT_EQ(r.kode, t.kode);
    EXPECT_EQ(r.pos, t.ny_pos);
    EXPECT_EQ(r.fjernede, t.fjernede);
}

// pos is the cursor in the typed text, and each character removed before it moves it one left:
// 'A1B' at 2 ends at 1, while 'A B' at 1 stays at 1. Danish letters count as letters and are
// upper-cased.
INSTANTIATE_TEST_SUITE_P(
    Tilfaelde, Koderensning_,
    testing::Values(Kodetilfaelde {"ciffer", QStringLiteral("ab1"), 3, QStringLiteral("AB"), 2, 1},
                    Kodetilfaelde {"danske", QStringLiteral("æøå"), 3, QStringLiteral("ÆØÅ"), 3, 0},
                    Kodetilfaelde {"foran_markoeren", QStringLiteral("A1B"), 2, QStringLiteral("AB"), 1, 1},
                    Kodetilfaelde {"efter_markoeren", QStringLiteral("A B"), 1, QStringLiteral("AB"), 1, 1},
                    Kodetilfaelde {"kun_tegn", QStringLiteral("-. 7"), 4, QString(), 0, 4}),
    [](const auto &i) { return std::string(i.param.navn); });

struct Nummertilfaelde
{
    const char *navn;
    QString kode;
    QString tekst;
    bool gyldig;
};

class GyldigtNummer : public testing::TestWithParam<Nummertilfaelde>
{
};

TEST_P(GyldigtNummer, KodenEfterfulgtAfCifre)
{
    EXPECT_EQ(gyldigt_nummer(GetParam().kode, GetParam().tekst), GetParam().gyldig);
}

// Only the code followed by plain digits passes: a sign, exponent, decimal point, space, trailing
// letter or missing digits fail, as does a run of twenty nines.
INSTANTIATE_TEST_SUITE_P(
    Tilfaelde, GyldigtNummer,
    testing::Values(Nummertilfaelde {"kode_og_tal", QStringLiteral("F"), QStringLiteral("F12"), true},
                    Nummertilfaelde {"uden_kode", QString(), QStringLiteral("12"), true},
                    Nummertilfaelde {"bogstav_efter", QStringLiteral("F"), QStringLiteral("F12a"), false},
                    Nummertilfaelde {"kun_koden", QStringLiteral("F"), QStringLiteral("F"), false},
                    Nummertilfaelde {"anden_kode", QStringLiteral("F"), QStringLiteral("X12"), false},
                    Nummertilfaelde {"mellemrum", QStringLiteral("F"), QStringLiteral("F 12"), false},
                    Nummertilfaelde {"fortegn", QString(), QStringLiteral("-5"), false},
                    Nummertilfaelde {"eksponent", QString(), QStringLiteral("1e3"), false},
                    Nummertilfaelde {"decimal", QString(), QStringLiteral("1.5"), false},
                    Nummertilfaelde {"for_stort", QStringLiteral("F"), QStringLiteral("F99999999999999999999"), false}),
    [](const auto &i) { return std::string(i.param.navn); });

TEST(Nummerserier, UnikGoeresIkkeNaarEnTekstBlanderTekstOgTal)
{
    test::TestDatabase t;
    auto &db = t.db();
    const qint64 s = ny_serie(db, QStringLiteral("F"), QStringLiteral("Foto"), false);
    nyt_nummer(db, s, QStringLiteral("F12a"));
    nyt_nummer(db, s, QStringLiteral("X12")); // the part after the code is a number, the text is not valid
    test::Meddelelsesoptager m;
    // Making the series unique is refused with one message counting the 2 mixed texts, and the
    // unik column stays 0.
    const Seriesvar svar = gem_nummerserie(db, {s, QStringLiteral("F"), QStringLiteral("Foto"), true}, m);
    EXPECT_EQ(svar.udfald, Seriesvar::Udfald::Bliver);
    ASSERT_EQ(m.beskeder.size(), 1);
    EXPECT_TRUE(m.beskeder[0].tekst.startsWith(QStringLiteral("Denne serie kan ikke gøres unik, fordi der findes 2 "
                                                              "poster med både tekst og tal.")));
    EXPECT_EQ(antal(db, QStringLiteral("SELECT unik FROM nummerserier WHERE autonr = ?1"), {s}), 0);
}

TEST(Nummerserier, DubletterSpoergesOmOgJaGoerSerienUnikMedTalleneIRelation)
{
    test::TestDatabase t;
    auto &db = t.db();
    const qint64 s = ny_serie(db, QStringLiteral("F"), QStringLiteral("Foto"), false);
    const qint64 a = nyt_nummer(db, s, QStringLiteral("F12"));
    nyt_nummer(db, s, QStringLiteral("F012")); // the same number written otherwise
    const qint64 c = nyt_nummer(db, s, QStringLiteral("F13"));
    const qint64 skabelon = nyt_nummer(db, s, QStringLiteral("F")); // a template's placeholder

    // With no answer queued the question counts as no: the series stays as it was and Relation is
    // untouched.
    test::Meddelelsesoptager nej;
    EXPECT_EQ(gem_nummerserie(db, {s, QStringLiteral("F"), QStringLiteral("Foto"), true}, nej).udfald,
              Seriesvar::Udfald::Bliver);
    ASSERT_EQ(nej.beskeder.size(), 1);
    // F12 and F012 both read as 12, which gives two duplicates of one number.
    EXPECT_TRUE(nej.beskeder[0].tekst.startsWith(QStringLiteral("Der findes ialt 2 dubletter fordelt på 1 numre")));
    EXPECT_EQ(nej.beskeder[0].titel, QStringLiteral("Der er dubletter i denne nummerserie"));
    EXPECT_EQ(relation(db, a), 0);

    test::Meddelelsesoptager ja;
    // Answering yes stores each number in Relation, while the placeholder F keeps relation 0 and
    // its text.
    ja.svar = {true};
    EXPECT_EQ(gem_nummerserie(db, {s, QStringLiteral("F"), QStringLiteral("Foto"), true}, ja).udfald,
              Seriesvar::Udfald::Gemt);
    EXPECT_EQ(relation(db, a), 12);
    EXPECT_EQ(relation(db, c), 13);
    EXPECT_EQ(relation(db, skabelon), 0);
    EXPECT_EQ(tekst(db, skabelon), QStringLiteral("F"));
}

TEST(Nummerserier, NyKodeIEnUnikSerieSkriverTalletFraRelationMedDenNyeKode)
{
    test::TestDatabase t;
    auto &db = t.db();
    const qint64 s = ny_serie(db, QStringLiteral("F"), QStringLiteral("Foto"), true);
    const qint64 a = nyt_nummer(db, s, QStringLiteral("F99"), 12); // the stored number wins over the text
    const qint64 pladsholder = nyt_nummer(db, s, QStringLiteral("F"), 0);
    test::Meddelelsesoptager m;
    // Changing the code to FO rewrites each text as the new code plus the number from Relation, so
    // F99 with relation 12 becomes FO12; the placeholder keeps F.
    ASSERT_EQ(gem_nummerserie(db, {s, QStringLiteral("FO"), QStringLiteral("Foto"), true}, m).udfald,
              Seriesvar::Udfald::Gemt);
    EXPECT_EQ(tekst(db, a), QStringLiteral("FO12"));
    EXPECT_EQ(relation(db, a), 12);
    EXPECT_EQ(tekst(db, pladsholder), QStringLiteral("F"));
    EXPECT_EQ(relation(db, pladsholder), 0);

    // Back to not unique: the number stays in the text, relation goes.
    ASSERT_EQ(gem_nummerserie(db, {s, QStringLiteral("FO"), QStringLiteral("Foto"), false}, m).udfald,
              Seriesvar::Udfald::Gemt);
    EXPECT_EQ(tekst(db, a), QStringLiteral("FO12"));
    EXPECT_EQ(relation(db, a), 0);
}

TEST(Nummerserier, IkkeUnikSerieBeholderRestenAfHverTekstOgUaendretKodeRoererIntet)
{
    test::TestDatabase t;
    auto &db = t.db();
    const qint64 s = ny_serie(db, QStringLiteral("F"), QStringLiteral("Foto"), false);
    const qint64 a = nyt_nummer(db, s, QStringLiteral("F12a"));
    const qint64 b = nyt_nummer(db, s, QStringLiteral("F 0007"));
    test::Meddelelsesoptager m;
    // Only the name changes: the texts stay exactly as typed.
    ASSERT_EQ(gem_nummerserie(db, {s, QStringLiteral("F"), QStringLiteral("Fotos"), false}, m).udfald,
              Seriesvar::Udfald::Gemt);
    EXPECT_EQ(tekst(db, a), QStringLiteral("F12a"));
    // In a series that is not unique, only the code at the start is replaced and the rest is kept:
    // F12a becomes FA12a and F 0007 becomes FA 0007.
    ASSERT_EQ(gem_nummerserie(db, {s, QStringLiteral("FA"), QStringLiteral("Fotos"), false}, m).udfald,
              Seriesvar::Udfald::Gemt);
    EXPECT_EQ(tekst(db, a), QStringLiteral("FA12a"));
    EXPECT_EQ(tekst(db, b), QStringLiteral("FA 0007"));
    EXPECT_TRUE(m.beskeder.isEmpty());
}

TEST(Nummerserier, SammeNavnSomEnSlettetSerieGenopliverDenOgEnLevendeAfvises)
{
    test::TestDatabase t;
    auto &db = t.db();
    const qint64 slettet = ny_serie(db, QStringLiteral("A"), QStringLiteral("Arkiv"), false, true);
    const qint64 e = nyt_nummer(db, slettet, QStringLiteral("A5"));
    ny_serie(db, QStringLiteral("B"), QStringLiteral("Bøger"), false);
    test::Meddelelsesoptager m;

    // Autonr 0 asks for a new series. ' arkiv ' matches 'Arkiv' despite spaces and case, so the
    // deleted series is revived under its own number with code AR, and its element becomes AR5
    // with relation 5.
    const Seriesvar svar = gem_nummerserie(db, {0, QStringLiteral("AR"), QStringLiteral(" arkiv "), true}, m);
    EXPECT_EQ(svar.udfald, Seriesvar::Udfald::Gemt);
    EXPECT_EQ(svar.nr, slettet);
    EXPECT_EQ(antal(db, QStringLiteral("SELECT slettet FROM nummerserier WHERE autonr = ?1"), {slettet}), 0);
    EXPECT_EQ(tekst(db, e), QStringLiteral("AR5"));
    EXPECT_EQ(relation(db, e), 5);

    // A live series with the same name in different case is refused, and so is a description of
    // spaces only.
    EXPECT_EQ(gem_nummerserie(db, {0, QString(), QStringLiteral("BØGER"), false}, m).udfald, Seriesvar::Udfald::Bliver);
    EXPECT_EQ(m.beskeder.last().tekst, QStringLiteral("Der findes allerede en nummerserie med navnet BØGER"));
    EXPECT_EQ(gem_nummerserie(db, {0, QString(), QStringLiteral("  "), false}, m).udfald, Seriesvar::Udfald::Bliver);
    EXPECT_EQ(m.beskeder.last().tekst, QStringLiteral("Du skal angive en beskrivelse af nummerserien."));
}

TEST(Nummerserier, SletningAfvisesForBrugteSerierOgDenFasteSerie)
{
    test::TestDatabase t;
    auto &db = t.db();
    const qint64 brugt = ny_serie(db, QString(), QStringLiteral("Brugt"), false);
    nyt_nummer(db, brugt, QStringLiteral("1"));
    nyt_nummer(db, brugt, QStringLiteral("2"));
    const qint64 fri = ny_serie(db, QString(), QStringLiteral("Fri"), false);
    test::Meddelelsesoptager m;
    EXPECT_FALSE(slet_nummerserie(db, brugt, 0, m));
    EXPECT_EQ(m.beskeder.last().tekst,
              QStringLiteral("Nummerserien 'Brugt' kan ikke slettes, da den benyttes 2 steder i materialet."));
    // The fixed series can be neither deleted nor saved, and row 7 stays undeleted afterwards.
    EXPECT_FALSE(slet_nummerserie(db, FastSerie, 2, m));
    EXPECT_FALSE(gem_nummerserie(db, {FastSerie, QString(), QStringLiteral("Ny"), false}, m).nr);
    EXPECT_EQ(antal(db, QStringLiteral("SELECT count(*) FROM nummerserier WHERE autonr = 7 AND slettet = 0")), 1);

    // Answering no cancels the deletion at level 0; at level 2 no question is asked, and the
    // series is marked deleted rather than removed.
    m.svar = {false};
    EXPECT_FALSE(slet_nummerserie(db, fri, 0, m));
    EXPECT_TRUE(slet_nummerserie(db, fri, 2, m)); // no confirmations: no question
    EXPECT_EQ(antal(db, QStringLiteral("SELECT slettet FROM nummerserier WHERE autonr = ?1"), {fri}), 1);
    // A freshly read cache skips deleted series; for a series without code, a number is shown as
    // its digits alone.
    Seriecache c;
    c.laes(db);
    EXPECT_EQ(c.serie(fri), nullptr);
    ASSERT_NE(c.serie(brugt), nullptr);
    EXPECT_EQ(c.nummertekst(brugt, 4), QStringLiteral("4"));
}

TEST(Dubletrapport, KunUnikkeLevendeSerierUdenPladsholdereOgUbenyttedeSerierNaevnes)
{
    test::TestDatabase t;
    auto &db = t.db();
    // With every series deleted, nothing is reported.
    db.udfoer(QStringLiteral("UPDATE nummerserier SET slettet = 1"));
    EXPECT_TRUE(find_dubletter(db).dubletter.isEmpty());

    const qint64 unik = ny_serie(db, QStringLiteral("F"), QStringLiteral("Foto"), true);
    nyt_nummer(db, unik, QStringLiteral("F5"), 5);
    nyt_nummer(db, unik, QStringLiteral("F5"), 5);
    nyt_nummer(db, unik, QStringLiteral("F6"), 6);
    nyt_nummer(db, unik, QStringLiteral("F"), 0); // two placeholders of templates
    nyt_nummer(db, unik, QStringLiteral("F"), 0);
    const qint64 fri = ny_serie(db, QString(), QStringLiteral("Fri"), false);
    nyt_nummer(db, fri, QStringLiteral("1"));
    nyt_nummer(db, fri, QStringLiteral("1"));
    ny_serie(db, QString(), QStringLiteral("<Tom>"), true);

    // Only Foto's 5 counts as a duplicate: its placeholders are ignored, Fri is not unique, and
    // the empty unique series is listed as unused.
    const Dubletter d = find_dubletter(db);
    ASSERT_EQ(d.dubletter.size(), 1);
    EXPECT_EQ(d.dubletter[0].serie, QStringLiteral("Foto"));
    EXPECT_EQ(d.dubletter[0].nummer, 5);
    EXPECT_EQ(d.dubletter[0].antal, 2);
    ASSERT_EQ(d.ubenyttede.size(), 1);
    // The name shown as unused has lost the angle brackets of <Tom>.
    EXPECT_TRUE(d.ubenyttede[0].startsWith(QStringLiteral("Tom (")));

    const QString html = dubletrapport_html(d);
    EXPECT_TRUE(html.contains(QStringLiteral("<B>Foto</B></FONT><BR>\nNummeret 5 er benyttet 2 gange.<br>")));
    EXPECT_TRUE(html.contains(d.ubenyttede[0] + QStringLiteral(" benyttes ikke<BR>")));
    // The file name puts the date as day-month-year and the time with dots; a name containing a
    // slash never yields a file name with a slash.
    EXPECT_EQ(dubletrapport_filnavn(QStringLiteral("Åse"), QDateTime(QDate(2026, 3, 4), QTime(5, 6, 7))),
              QStringLiteral("Åse - Dubletter i unikke serienumre 04-03-2026 05.06.07.html"));
    EXPECT_FALSE(dubletrapport_filnavn(QStringLiteral("../x"), QDateTime::currentDateTime()).contains(u'/'));
}
