/*
 * Tests the editor that creates and changes the elements of an event. The `Redigering` fixture
 * seeds one material row and one event on it. Each test opens an editor with `aabn` on an element
 * kind and row, and sets fields by number through `skriv`, `vaelg`, `vaelg_post` or
 * `saet_henvisning`. It then calls `gem` and checks the rows written, the log rows, the material's
 * index text and the messages and status lines captured through `Redigeringsomgivelser`. Later
 * tests cover the free helpers for durations, unit conversion, hierarchy texts, deletion, file
 * reference counts and quick lookup.
 */
#include "records/Begivenhedsredigering.h"

#include "dating/Datodialog.h"
#include "dating/Perioder.h"
#include "db/NyDatabase.h"
#include "elements/Elementarter.h"
#include "elements/Indekstekst.h"
#include "elements/Raekkefoelge.h"
#include "support/Meddelelsesoptager.h"
#include "support/TestDatabase.h"

#include <gtest/gtest.h>

#include <functional>

using namespace korvo;
using namespace korvo::records;
using korvo::test::antal;

namespace {

// Each test gets a fresh `TestDatabase` in `t`, which exists before the constructor body runs, so
// the seeding below can use `db()`.
class Redigering : public ::testing::Test
{
protected:
    Redigering()
    {
        // The material gets material type 3, which the collection-series test later sees as the
        // digit 3 inside the generated number.
        db().udfoer(QStringLiteral("INSERT INTO Materiale (Navn, Materialetype) VALUES ('Kiste', 3)"));
        // `seneste_autonr` returns the autonr of the row just inserted, so `materiale` names the
        // seeded material.
        materiale = db().seneste_autonr();
        // The seeded event sits on table 1 with `visnummer` 1, so an event added later on the same
        // material is expected to get `visnummer` 2.
        db().udfoer(QStringLiteral("INSERT INTO Begivenheder (tabel, post, art, visnummer) VALUES (1, ?1, 3, 1)"),
                    {materiale});
        begivenhed = db().seneste_autonr();
    }
    db::Database &db() { return t.db(); }
    // `tabel` and `rettigheder` can be varied per test, but `post` is always the seeded material
    // until a test overrides it. Messages land in `med` and status texts in `statuslinje`, where
    // the tests read them back.
    Redigeringsomgivelser omg(int tabel = 1, int rettigheder = 3)
    {
        Redigeringsomgivelser o;
        o.bruger = 1;
        o.rettigheder = rettigheder;
        o.tabel = tabel;
        o.post = materiale;
        o.meddelelser = &med;
        // The lambda captures `this`, so an environment must not outlive the fixture that built
        // it.
        o.status = [this](const QString &s) { statuslinje << s; };
        return o;
    }
    // The material's index text is kept in its `Begivenheder` column; tests search it for pieces
    // that a save or deletion must add or remove.
    QString indeks()
    {
        return db()
            .vaerdi(QStringLiteral("SELECT Begivenheder FROM Materiale WHERE autonr = ?1"), {materiale})
            .toString();
    }
    // The column name is spliced into the query text with `arg`, while the autonr is bound as a
    // parameter. Callers compare the result as a string, so numbers and texts can share one
    // expectation list.
    QVariant kolonne(const QString &k, qint64 autonr)
    {
        return db().vaerdi(QStringLiteral("SELECT %1 FROM Elementer WHERE autonr = ?1").arg(k), {autonr});
    }
    // Counts log rows by table, post and event code, where the code is stored in the `tekst`
    // column. A new element is expected to log code 5.
    qint64 lograekker(int tabel, qint64 post, int kode)
    {
        return antal(db(), QStringLiteral("SELECT count(*) FROM log WHERE tabel = ?1 AND post = ?2 AND tekst = ?3"),
                     {tabel, post, kode});
    }

    test::TestDatabase t;
    test::Meddelelsesoptager med;
    QStringList statuslinje;
    qint64 materiale = 0;
    qint64 begivenhed = 0;
};

// One new element per kind: what the user does, then what the row and the index must hold.
struct Artstilfaelde
{
    // `navn` also becomes the generated test name, so it is kept to plain ASCII letters.
    const char *navn;
    // The element kind to open; the saved row's `tabel` column must equal it.
    int art;
    // Gets the database as well as the editor, so a case can insert register rows before it picks
    // them.
    std::function<void(db::Database &, Begivenhedsredigering &)> udfyld;
    QList<QPair<QString, QVariant>> kolonner; // expected Elementer columns
    QString i_indeks; // a piece of the material's index text
};

// Combines the seeded fixture with one `Artstilfaelde` per instance.
class HverArt : public Redigering, public ::testing::WithParamInterface<Artstilfaelde>
{
};

} // namespace

// Runs every kind through the same path: open a new element under the seeded event, fill it, save,
// then check the row, one log row and the index.
TEST_P(HverArt, NytElementSkrivesLoggesOgIndekseres)
{
    const Artstilfaelde &c = GetParam();
    Begivenhedsredigering r(db(), omg());
    // Autonr 0 opens a new element; the third argument places it under the seeded event.
    r.aabn(c.art, 0, begivenhed);
    EXPECT_EQ(r.etiket(), QStringLiteral("Ny ") + elements::ental(c.art).toLower());
    c.udfyld(db(), r);
    // On a failed save the last captured message is printed, which usually names the refused
    // field.
    ASSERT_EQ(r.gem(), Begivenhedsredigering::Udfald::Gemt)
        << (med.beskeder.isEmpty() ? "" : med.beskeder.back().tekst.toStdString());
    ASSERT_GT(r.autonr(), 0);
    EXPECT_EQ(kolonne(QStringLiteral("post"), r.autonr()).toLongLong(), begivenhed);
    EXPECT_EQ(kolonne(QStringLiteral("tabel"), r.autonr()).toInt(), c.art);
    for (const auto &[k, v] : c.kolonner)
        EXPECT_EQ(kolonne(k, r.autonr()).toString(), v.toString()) << k.toStdString();
    // Exactly one log row with code 5 must exist for the new element, not one per filled field.
    EXPECT_EQ(lograekker(c.art, r.autonr(), 5), 1);
    EXPECT_TRUE(indeks().contains(c.i_indeks)) << indeks().toStdString();
    // Saving a new element reports the reindexing on the status line.
    EXPECT_TRUE(statuslinje.contains(QStringLiteral("Gemmer og reindekserer begivenheden")));
}

INSTANTIATE_TEST_SUITE_P(Arter, HverArt,
                         ::testing::Values(
                             Artstilfaelde {"Datering",
                                            elements::Datering,
                                            [](db::Database &, Begivenhedsredigering &r) {
                                                // The index piece expects "Ca." with a capital, so
                                                // the stored date text is not the raw input.
                                                r.skriv(3, QStringLiteral("ca. 15. april 1923"));
                                                // The choice in field 4 is stored in `Relation`.
                                                r.vaelg(4, 9);
                                            },
                                            {{QStringLiteral("Relation"), 9}},
                                            QStringLiteral("Ca. 15. april 1923")},
                             Artstilfaelde {"Sted",
                                            elements::Stedsangivelse,
                                            [](db::Database &db, Begivenhedsredigering &r) {
                                                db.udfoer(QStringLiteral(
                                                    "INSERT INTO stednavne (autonr, navn, niveau) VALUES (40, "
                                                    "'Ærøskøbing', 6)"));
                                                // The trailing `*` works as a wildcard, and the
                                                // lowercase pattern still finds the capitalised
                                                // place name.
                                                const auto hits = r.find_i_register(3, QStringLiteral("ærø*"));
                                                ASSERT_EQ(hits.size(), 1);
                                                // `vaelg_post` takes the hit's key and text; the key
                                                // ends up in `Hovedfelt`.
                                                r.vaelg_post(3, hits[0].data, hits[0].tekst);
                                                r.vaelg(4, 11);
                                            },
                                            {{QStringLiteral("Hovedfelt"), 40}, {QStringLiteral("Relation"), 11}},
                                            QStringLiteral("Ærøskøbing")},
                             Artstilfaelde {"Kategori",
                                            elements::Kategori,
                                            [](db::Database &db, Begivenhedsredigering &r) {
                                                db.udfoer(QStringLiteral(
                                                    "INSERT INTO kategorier (autonr, System, kode, Navn) VALUES (5, 0, "
                                                    "'B1', 'Bondestuer')"));
                                                // Picking the category also fills field 2 with its
                                                // code.
                                                r.vaelg_post(3, 5, QStringLiteral("Bondestuer"));
                                                EXPECT_EQ(r.felt(2)->tekst, QStringLiteral("B1"));
                                            },
                                            {{QStringLiteral("Hovedfelt"), 5}},
                                            QStringLiteral("Bondestuer")},
                             Artstilfaelde {"Deltager",
                                            elements::Deltager,
                                            [](db::Database &db, Begivenhedsredigering &r) {
                                                db.udfoer(QStringLiteral(
                                                    "INSERT INTO aktorer (autonr, Navn) VALUES (8, 'Jens Hansen')"));
                                                r.vaelg_post(3, 8, QStringLiteral("Jens Hansen"));
                                                r.vaelg(4, 25); // Ophav: its specific roles follow
                                                // After relation 25 is chosen, field 6 offers
                                                // exactly the two roles that belong to it.
                                                ASSERT_EQ(r.felt(6)->valg.size(), 2);
                                                r.vaelg(6, 27);
                                            },
                                            {{QStringLiteral("Hovedfelt"), 8},
                                             {QStringLiteral("Relation"), 25},
                                             {QStringLiteral("Metode"), 27}},
                                            QStringLiteral("Jens Hansen")},
                             Artstilfaelde {"Medarbejder",
                                            elements::Medarbejder,
                                            [](db::Database &db, Begivenhedsredigering &r) {
                                                db.udfoer(QStringLiteral(
                                                    "INSERT INTO Brugere (autonr, Navn) VALUES (9, 'Åse Berg')"));
                                                // Reopening with autonr 0 under the same event
                                                // starts the new element over, so the user just
                                                // inserted appears in field 3's list.
                                                r.aabn(elements::Medarbejder, 0,
                                                       r.begivenhed()); // the user list is read on opening
                                                r.vaelg(3, 9);
                                                r.vaelg(4, 23);
                                            },
                                            {{QStringLiteral("Hovedfelt"), 9}, {QStringLiteral("Relation"), 23}},
                                            QStringLiteral("Åse Berg")},
                             Artstilfaelde {"Maal",
                                            elements::Maal,
                                            [](db::Database &, Begivenhedsredigering &r) {
                                                // Group 2 is the group whose factor 0.01 for cm
                                                // gives a value in metres.
                                                r.vaelg(3, 2);
                                                r.vaelg(6, 4); // cm
                                                // Field 8 holds the typed value and is stored in
                                                // `Sti`. Field 7 shows the converted value and is
                                                // stored in `Samlet_tekst`: 12,5 × 0.01 = 0,125.
                                                r.skriv(8, QStringLiteral("12,5"));
                                                EXPECT_EQ(r.felt(7)->tekst, QStringLiteral("0,125"));
                                                EXPECT_EQ(r.felt(7)->overskrift, QStringLiteral("Omregnet mål i m"));
                                            },
                                            {{QStringLiteral("Hovedfelt"), 2},
                                             {QStringLiteral("Metode"), 4},
                                             {QStringLiteral("Sti"), QStringLiteral("12,5")},
                                             {QStringLiteral("Samlet_tekst"), QStringLiteral("0,125")}},
                                            QStringLiteral("12,5 cm")},
                             Artstilfaelde {"Tekst",
                                            elements::Tekst,
                                            [](db::Database &, Begivenhedsredigering &r) {
                                                // The expected index piece puts the text of field 7
                                                // before the word "Transskription".
                                                r.vaelg(6, 34);
                                                r.skriv(7, QStringLiteral("Skrevet på låget"));
                                            },
                                            {{QStringLiteral("Relation"), 34},
                                             {QStringLiteral("Samlet_tekst"), QStringLiteral("Skrevet på låget")}},
                                            QStringLiteral("Skrevet på låget Transskription")},
                             Artstilfaelde {"Bog",
                                            elements::Boghenvisning,
                                            [](db::Database &db, Begivenhedsredigering &r) {
                                                db.udfoer(QStringLiteral(
                                                    "INSERT INTO bogsamling (autonr, forfatter, Titel) VALUES (3, "
                                                    "'Olsen', 'Kister')"));
                                                // Without a wildcard the word still finds the book
                                                // by its title. The hit text joins author and title
                                                // with a colon, while the index piece joins them
                                                // with a blank.
                                                const auto hits = r.find_i_register(3, QStringLiteral("kister"));
                                                ASSERT_EQ(hits.size(), 1);
                                                EXPECT_EQ(hits[0].tekst, QStringLiteral("Olsen: Kister"));
                                                r.vaelg_post(3, 3, hits[0].tekst);
                                            },
                                            {{QStringLiteral("Hovedfelt"), 3}},
                                            QStringLiteral("Olsen Kister")},
                             Artstilfaelde {"Web",
                                            elements::Webhenvisning,
                                            [](db::Database &, Begivenhedsredigering &r) {
                                                // Field 7 goes to `Samlet_tekst` and field 8 to
                                                // `Sti`.
                                                r.skriv(7, QStringLiteral("Museets side"));
                                                r.skriv(8, QStringLiteral("https://example.org/kiste"));
                                            },
                                            {{QStringLiteral("Samlet_tekst"), QStringLiteral("Museets side")},
                                             {QStringLiteral("Sti"), QStringLiteral("https://example.org/kiste")}},
                                            QStringLiteral("Museets side https://example.org/kiste")},
                             Artstilfaelde {"Post",
                                            elements::Posthenvisning,
                                            [](db::Database &db, Begivenhedsredigering &r) {
                                                db.udfoer(QStringLiteral(
                                                    "INSERT INTO aktorer (autonr, Navn) VALUES (12, 'Smed Larsen')"));
                                                // The choice in field 4 goes to `Relation`.
                                                r.vaelg(4, 1);
                                                // After `saet_henvisning`, `Metode` holds its first
                                                // argument (4) and `Hovedfelt` its second (12). The
                                                // expected index piece has two blanks between the
                                                // number and the name.
                                                r.saet_henvisning(4, 12);
                                            },
                                            {{QStringLiteral("Metode"), 4},
                                             {QStringLiteral("Hovedfelt"), 12},
                                             {QStringLiteral("Relation"), 1}},
                                            QStringLiteral("Aktør 12  Smed Larsen")},
                             Artstilfaelde {"Nummer",
                                            elements::Nummerhenvisning,
                                            [](db::Database &db, Begivenhedsredigering &r) {
                                                db.udfoer(QStringLiteral(
                                                    "INSERT INTO nummerserier (autonr, beskrivelse, kode, unik) VALUES "
                                                    "(20, 'Fotonumre', 'F-', 1)"));
                                                // Reopened so the series inserted above is offered
                                                // in field 3.
                                                r.aabn(elements::Nummerhenvisning, 0, r.begivenhed());
                                                // Choosing series 20 proposes number 1 in field 4
                                                // and locks field 7. Field 7 then shows the series
                                                // code followed by the number ("F-1"), the number is
                                                // stored in `Relation` and the joined text in
                                                // `Samlet_tekst`.
                                                r.vaelg(3, 20);
                                                EXPECT_EQ(r.felt(4)->tekst, QStringLiteral("1"));
                                                EXPECT_TRUE(r.felt(7)->laast);
                                            },
                                            {{QStringLiteral("Hovedfelt"), 20},
                                             {QStringLiteral("Relation"), 1},
                                             {QStringLiteral("Samlet_tekst"), QStringLiteral("F-1")}},
                                            QStringLiteral("F-1 Fotonumre")},
                             Artstilfaelde {"Fil",
                                            elements::Filhenvisning,
                                            [](db::Database &db, Begivenhedsredigering &r) {
                                                db.udfoer(QStringLiteral(
                                                    "INSERT INTO Filer (autonr, Original, beskrivelse, Arbejdskopi) "
                                                    "VALUES (6, 'kiste.tif', 'Kisten set forfra', 'k6.jpg')"));
                                                r.vaelg_post(3, 6, QStringLiteral("Kisten set forfra"));
                                                // Choosing the file fills field 1 with its original
                                                // file name.
                                                EXPECT_EQ(r.felt(1)->tekst, QStringLiteral("kiste.tif"));
                                                r.skriv(8, QStringLiteral("Forfra"));
                                            },
                                            {{QStringLiteral("Hovedfelt"), 6},
                                             {QStringLiteral("Sti"), QStringLiteral("Forfra")}},
                                            QStringLiteral("Kisten set forfra")}),
                         [](const ::testing::TestParamInfo<Artstilfaelde> &i) { return std::string(i.param.navn); });

// Covers kinds that write to the owning post itself rather than under an event: a new event, a
// collection link, an address and an employment period.
TEST_F(Redigering, BegivenhedOgEjerposterSkrivesPaaHovedposten)
{
    Begivenhedsredigering r(db(), omg());
    // Without an event argument the element is opened on the post from the environment, here the
    // seeded material.
    r.aabn(elements::Begivenhed, 0);
    EXPECT_EQ(r.etiket(), QStringLiteral("Ny begivenhed"));
    r.vaelg(3, 4);
    ASSERT_EQ(r.gem(), Begivenhedsredigering::Udfald::Gemt);
    // `antal` returns the first column of the first row, so it also reads `visnummer` directly. It
    // is 2 because the seeded event holds 1.
    EXPECT_EQ(antal(db(), QStringLiteral("SELECT visnummer FROM Begivenheder WHERE autonr = ?1"), {r.autonr()}), 2);
    EXPECT_TRUE(indeks().contains(QStringLiteral("Brug")));

    db().udfoer(QStringLiteral("INSERT INTO Samlinger (autonr, Navn) VALUES (3, 'Smedjen')"));
    // The same editor is reused for a second kind after the first save.
    r.aabn(elements::Tilknytning, 0);
    const auto samlinger = r.find_i_register(3, QStringLiteral("smed*"));
    ASSERT_EQ(samlinger.size(), 1);
    r.vaelg_post(3, samlinger[0].data, samlinger[0].tekst);
    // Choice 1 in field 6 sets `Primaer` on the link row.
    r.vaelg(6, 1);
    ASSERT_EQ(r.gem(), Begivenhedsredigering::Udfald::Gemt);
    EXPECT_EQ(antal(db(),
                    QStringLiteral("SELECT count(*) FROM Tilknytninger WHERE tabel = 1 AND post = ?1 AND "
                                   "Samling = 3 AND Primaer = 1"),
                    {materiale}),
              1);

    db().udfoer(QStringLiteral("INSERT INTO aktorer (autonr, Navn) VALUES (4, 'A')"));
    // Table 4 with post 4 makes the inserted actor the owner of the address and the employment.
    Redigeringsomgivelser o = omg(4);
    o.post = 4;
    Begivenhedsredigering a(db(), o);
    a.aabn(elements::Adresse, 0);
    a.vaelg(3, 1);
    // The address text from field 5 lands in `hovedfelt`, and the choice from field 3 lands in
    // `Atype`.
    a.skriv(5, QStringLiteral("Torvet 1"));
    ASSERT_EQ(a.gem(), Begivenhedsredigering::Udfald::Gemt);
    EXPECT_EQ(antal(db(),
                    QStringLiteral("SELECT count(*) FROM Adresser WHERE tabel = 4 AND post = 4 AND "
                                   "hovedfelt = 'Torvet 1' AND Atype = 1")),
              1);

    a.aabn(elements::Ansaettelse, 0);
    // The period text is turned into a `perioder` row with its years in `dato1` and `dato2`. The
    // element's `Hovedfelt` points at that row.
    a.skriv(3, QStringLiteral("1920 - 1930"));
    ASSERT_EQ(a.gem(), Begivenhedsredigering::Udfald::Gemt);
    EXPECT_EQ(antal(db(),
                    QStringLiteral("SELECT count(*) FROM Elementer e JOIN perioder p ON p.autonr = e.Hovedfelt "
                                   "WHERE e.tabel = 4 AND e.post = 4 AND p.dato1 = 1920 AND p.dato2 = 1930")),
              1);
    // The period as often typed, without blanks around the dash.
    a.aabn(elements::Ansaettelse, 0);
    a.skriv(3, QStringLiteral("1920-1935"));
    ASSERT_EQ(a.gem(), Begivenhedsredigering::Udfald::Gemt);
    EXPECT_EQ(antal(db(),
                    QStringLiteral("SELECT count(*) FROM Elementer e JOIN perioder p ON p.autonr = e.Hovedfelt "
                                   "WHERE e.tabel = 4 AND e.post = 4 AND p.dato1 = 1920 AND p.dato2 = 1935")),
              1);
}

// Each changed field of an existing element gets its own log row. The code in `tekst` tells
// whether the field was changed, filled or emptied, and the old value goes to `foertekst` or
// `foerkode`.
TEST_F(Redigering, AendringerLoggesEnRaekkePrFelt)
{
    Begivenhedsredigering r(db(), omg());
    r.aabn(elements::Webhenvisning, 0, begivenhed);
    r.skriv(7, QStringLiteral("Navn"));
    r.skriv(8, QStringLiteral("https://a.dk"));
    ASSERT_EQ(r.gem(), Begivenhedsredigering::Udfald::Gemt);
    const qint64 nr = r.autonr();

    // Reopening by autonr alone works for an existing element; it needs no event argument.
    r.aabn(elements::Webhenvisning, nr);
    r.skriv(7, QStringLiteral("Andet navn")); // changed: 8 with the old text
    r.skriv(5, QStringLiteral("Ny bemærkning")); // filled: 10
    r.vaelg(4, 32); // list filled: 10 with the new number
    ASSERT_EQ(r.gem(), Begivenhedsredigering::Udfald::Gemt);
    // Rows with table -11 are the log rows for the saved web reference.
    EXPECT_EQ(antal(db(),
                    QStringLiteral("SELECT count(*) FROM log WHERE tabel = -11 AND post = ?1 AND felt = 7 AND "
                                   "tekst = 8 AND foertekst = 'Navn'"),
                    {nr}),
              1);
    EXPECT_EQ(antal(db(),
                    QStringLiteral("SELECT count(*) FROM log WHERE tabel = -11 AND post = ?1 AND felt = 5 AND "
                                   "tekst = 10"),
                    {nr}),
              1);
    // For a list field the log keeps the chosen number (32) in `foerkode`, which `antal` reads
    // back.
    EXPECT_EQ(
        antal(db(), QStringLiteral("SELECT foerkode FROM log WHERE tabel = -11 AND post = ?1 AND felt = 4"), {nr}), 32);

    // An empty `QString` counts as removing the note.
    r.skriv(5, QString()); // removed: 9 with the old text
    ASSERT_EQ(r.gem(), Begivenhedsredigering::Udfald::Gemt);
    EXPECT_EQ(antal(db(),
                    QStringLiteral("SELECT count(*) FROM log WHERE tabel = -11 AND post = ?1 AND felt = 5 AND "
                                   "tekst = 9 AND foertekst = 'Ny bemærkning'"),
                    {nr}),
              1);
    // Trace: the first save logs 1 row, the second logs 3 (fields 7, 5 and 4), the third logs 1,
    // which gives 5 in all.
    EXPECT_EQ(antal(db(), QStringLiteral("SELECT count(*) FROM log WHERE tabel = -11 AND post = ?1"), {nr}), 5);
}

// An unchanged save returns `IngenAendringer` with a message. A new row whose required field is
// empty returns `Afvist`, marks that field `Ugyldig` and writes nothing.
TEST_F(Redigering, UdenAendringerGemmesIntet)
{
    Begivenhedsredigering r(db(), omg());
    r.aabn(elements::Begivenhed, begivenhed);
    EXPECT_EQ(r.gem(), Begivenhedsredigering::Udfald::IngenAendringer);
    ASSERT_FALSE(med.beskeder.isEmpty());
    EXPECT_EQ(med.beskeder.back().tekst, QStringLiteral("Der er ikke nogen ændringer at gemme."));

    // A required field left empty on a new row blocks the save, and nothing is written.
    r.aabn(elements::Tekst, 0, begivenhed);
    r.vaelg(6, 34);
    EXPECT_EQ(r.gem(), Begivenhedsredigering::Udfald::Afvist);
    EXPECT_EQ(r.felt(7)->validitet, Validitet::Ugyldig);
    // Events live in `Begivenheder`, so `Elementer` is empty here unless the refused save wrote a
    // row.
    EXPECT_EQ(antal(db(), QStringLiteral("SELECT count(*) FROM Elementer")), 0);
}

// An existing row may point at a lookup entry that has since been switched off. It must still open
// as the selected value, carry the `IkkeLaengereIBrug` suffix, and survive a save of other edits.
TEST_F(Redigering, SlukketOpslagBliverValgtOgVisesSomUdgaaet)
{
    // The element row is inserted directly with `Relation` 10, bypassing the editor.
    db().udfoer(QStringLiteral("INSERT INTO Elementer (tabel, post, Relation, visnummer, Hovedfelt) "
                               "VALUES (-3, ?1, 10, 1, 0)"),
                {begivenhed});
    const qint64 nr = db().seneste_autonr();
    db().udfoer(QStringLiteral("UPDATE opslag SET omraade3 = 0 WHERE autonr = 10")); // "Optaget" switched off

    Begivenhedsredigering r(db(), omg());
    r.aabn(elements::Datering, nr);
    EXPECT_EQ(r.felt(4)->noegle, 10);
    EXPECT_EQ(r.felt(4)->tekst, QStringLiteral("Optaget") + IkkeLaengereIBrug);
    // Showing the suffix does not count as a change, so it cannot trigger a log row or an
    // unchanged-save message by itself.
    EXPECT_FALSE(r.felt(4)->aendret());
    r.skriv(5, QStringLiteral("bemærkning"));
    r.skriv(3, QStringLiteral("1923"));
    ASSERT_EQ(r.gem(), Begivenhedsredigering::Udfald::Gemt);
    // The switched-off value is written back unchanged rather than cleared.
    EXPECT_EQ(kolonne(QStringLiteral("Relation"), nr).toLongLong(), 10);
}

// Field 4 is the admin flag and field 5 the access level. Setting field 4 to no disables field 5
// and resets it to key 0, "Fri", and the saved `Adgang` follows the reset.
TEST_F(Redigering, AdministrativNejSaetterAdgangTilbageTilFri)
{
    db().udfoer(QStringLiteral("UPDATE Begivenheder SET admin = 1, Adgang = 3 WHERE autonr = ?1"), {begivenhed});
    Begivenhedsredigering r(db(), omg());
    r.aabn(elements::Begivenhed, begivenhed);
    EXPECT_TRUE(r.felt(5)->aktiv);
    r.vaelg(4, 0);
    EXPECT_FALSE(r.felt(5)->aktiv);
    EXPECT_EQ(r.felt(5)->noegle, 0);
    EXPECT_EQ(r.felt(5)->tekst, QStringLiteral("Fri"));
    // This choice is ignored because field 5 is disabled, so the saved `Adgang` stays 0.
    r.vaelg(5, 2); // a disabled list takes no choice
    ASSERT_EQ(r.gem(), Begivenhedsredigering::Udfald::Gemt);
    EXPECT_EQ(antal(db(), QStringLiteral("SELECT Adgang FROM Begivenheder WHERE autonr = ?1"), {begivenhed}), 0);
}

// Two more events are added with `Adgang` 1 and 3.
TEST_F(Redigering, PosthenvisningViserKunBegivenhederBrugerenMaaSe)
{
    db().udfoer(
        QStringLiteral("INSERT INTO Begivenheder (tabel, post, art, Adgang, visnummer) VALUES (1, ?1, 4, 1, 2), "
                       "(1, ?1, 5, 3, 3)"),
        {materiale});
    // The count grows with the last argument: 1, 2 and then all 3 events.
    EXPECT_EQ(henvisningsbegivenheder(db(), 1, materiale, 0).size(), 1);
    EXPECT_EQ(henvisningsbegivenheder(db(), 1, materiale, 1).size(), 2);
    EXPECT_EQ(henvisningsbegivenheder(db(), 1, materiale, 2).size(), 3);
    // The seeded material forms one group whose first post is named by the material.
    const auto grupper = henvisningsgrupper(db(), 1);
    ASSERT_EQ(grupper.size(), 1);
    EXPECT_EQ(grupper[0].tekst, QStringLiteral("Genstande"));
    EXPECT_EQ(grupper[0].poster.value(0).tekst, QStringLiteral("Kiste"));
}

// Two connections on one file both propose the same next number. The second save must take a fresh
// number inside its transaction and show it in field 4.
TEST_F(Redigering, UnikkeNumreTagesIGemmetransaktionen)
{
    db().udfoer(
        QStringLiteral("INSERT INTO nummerserier (autonr, beskrivelse, kode, unik) VALUES (20, 'Foto', 'F', 1)"));
    auto anden = t.ny_forbindelse(); // another workstation on the same file
    Begivenhedsredigering her(db(), omg());
    Begivenhedsredigering der(*anden, omg());
    her.aabn(elements::Nummerhenvisning, 0, begivenhed);
    der.aabn(elements::Nummerhenvisning, 0, begivenhed);
    her.vaelg(3, 20);
    der.vaelg(3, 20);
    // Neither editor has saved yet, so both see number 1 as free.
    EXPECT_EQ(her.felt(4)->tekst, der.felt(4)->tekst); // both propose 1
    ASSERT_EQ(her.gem(), Begivenhedsredigering::Udfald::Gemt);
    ASSERT_EQ(der.gem(), Begivenhedsredigering::Udfald::Gemt);
    // The second save moved to 2 and updated field 4 to match.
    EXPECT_EQ(der.felt(4)->tekst, QStringLiteral("2"));
    // Rows with table -13 are the saved number references; they carry two distinct numbers.
    EXPECT_EQ(antal(db(), QStringLiteral("SELECT count(DISTINCT Relation) FROM Elementer WHERE tabel = -13")), 2);

    // A number the user typed is not changed behind their back: it is refused.
    Begivenhedsredigering tredje(db(), omg());
    tredje.aabn(elements::Nummerhenvisning, 0, begivenhed);
    tredje.vaelg(3, 20);
    // A typed number is treated differently from a proposed one: it is not moved on a clash.
    tredje.skriv(4, QStringLiteral("2"));
    // Field 7 joins the code and the number without a separator when the code has none ("F" +
    // "2").
    EXPECT_EQ(tredje.felt(7)->tekst, QStringLiteral("F2"));
    // Number 2 is already taken, so the save is refused and the count below stays 2.
    EXPECT_EQ(tredje.gem(), Begivenhedsredigering::Udfald::Afvist);
    EXPECT_EQ(antal(db(), QStringLiteral("SELECT count(*) FROM Elementer WHERE tabel = -13")), 2);
}

TEST_F(Redigering, SamlingsserienAfvisesUdenforMateriale)
{
    // `omg(0)` puts the editor on table 0, not on a material.
    Begivenhedsredigering r(db(), omg(0));
    r.aabn(elements::Nummerhenvisning, 0, begivenhed);
    r.vaelg(3, db::FastNummerserie);
    // The refused choice leaves field 3's key at its earlier value.
    EXPECT_NE(r.felt(3)->noegle, db::FastNummerserie);
    ASSERT_FALSE(med.beskeder.isEmpty());
    EXPECT_TRUE(med.beskeder.back().tekst.startsWith(QStringLiteral("Denne serie kan kun benyttes")));
}

// The fixed collection series counts numbers within the material's primary collection and material
// type. It stores the collection text in `arbejdskopi`, the material type in `Metode` and the
// number in `Relation`.
TEST_F(Redigering, SamlingsserienNummererIndenforSamlingOgMaterialetype)
{
    // Without a collection the series cannot number the material.
    Begivenhedsredigering uden(db(), omg());
    uden.aabn(elements::Nummerhenvisning, 0, begivenhed);
    uden.vaelg(3, db::FastNummerserie);
    EXPECT_NE(uden.felt(3)->noegle, db::FastNummerserie);
    ASSERT_FALSE(med.beskeder.isEmpty());
    EXPECT_TRUE(med.beskeder.back().tekst.startsWith(QStringLiteral("Materialet er ikke knyttet til nogen samling")));

    db().udfoer(QStringLiteral("INSERT INTO Samlinger (Samlingstype, Samlingsnummer, Navn) VALUES (2, 17, 'Mejeriet'), "
                               "(2, 18, 'Skolen')"));
    // The two-row insert leaves the last autonr on the second collection, so the first is one
    // below it.
    const qint64 mejeriet = db().seneste_autonr() - 1;
    db().udfoer(QStringLiteral("INSERT INTO Tilknytninger (tabel, post, Samling, Primaer) VALUES (1, ?1, ?2, 1)"),
                {materiale, mejeriet});
    // `s17` is the collection type's letter followed by collection number 17.
    const QString s17
        = db().vaerdi(QStringLiteral("SELECT typebogstav FROM samlingstyper WHERE autonr = 2")).toString() + "17";
    // Numbers already taken: in this collection and type, in another type, in another collection.
    db().udfoer(QStringLiteral("INSERT INTO Elementer (tabel, post, Hovedfelt, Relation, Metode, arbejdskopi) VALUES "
                               "(-13, 99, 7, 4, 3, ?1), (-13, 99, 7, 9, 5, ?1), (-13, 99, 7, 12, 3, 'X1')"),
                {s17});

    auto anden = t.ny_forbindelse(); // another workstation on the same file
    Begivenhedsredigering her(db(), omg());
    Begivenhedsredigering der(*anden, omg());
    for (Begivenhedsredigering *r : {&her, &der}) {
        r->aabn(elements::Nummerhenvisning, 0, begivenhed);
        r->vaelg(3, db::FastNummerserie);
        // Both editors propose 5 before either saves.
        EXPECT_EQ(r->felt(4)->tekst, QStringLiteral("5"));
        EXPECT_EQ(r->felt(7)->tekst, s17 + QStringLiteral("35")); // collection, material type 3, number 5
    }
    // The saved rows carry `Hovedfelt` 7 like the seeded ones, which the count at the end relies
    // on.
    ASSERT_EQ(her.gem(), Begivenhedsredigering::Udfald::Gemt);
    ASSERT_EQ(der.gem(), Begivenhedsredigering::Udfald::Gemt); // took the next one inside its save
    EXPECT_EQ(der.felt(7)->tekst, s17 + QStringLiteral("36"));
    // `Metode` holds material type 3, taken from the fixture's material.
    EXPECT_EQ(kolonne(QStringLiteral("Metode"), her.autonr()).toInt(), 3);
    EXPECT_EQ(kolonne(QStringLiteral("arbejdskopi"), der.autonr()).toString(), s17);
    // The two saves took 5 and 6 in the same collection and type.
    EXPECT_EQ(antal(db(),
                    QStringLiteral("SELECT count(*) FROM Elementer WHERE tabel = -13 AND Hovedfelt = 7 AND "
                                   "Metode = 3 AND arbejdskopi = ?1 AND Relation IN (5, 6)"),
                    {s17}),
              2);
}

// In search-result mode the editor still validates and returns `Gemt`, but writes no row. The
// choice is kept in `samlingsvalg()` instead.
TEST_F(Redigering, SoegeresultatVaelgerSamlingUdenAtSkrive)
{
    db().udfoer(
        QStringLiteral("INSERT INTO Samlinger (Samlingstype, Samlingsnummer, Navn) VALUES (2, 17, 'Mejeriet')"));
    const qint64 samling = db().seneste_autonr();
    Begivenhedsredigering r(db(), omg());
    r.saet_soegeresultat(true);
    r.aabn(elements::Tilknytning, 0);
    // Refused here because no collection has been chosen yet.
    EXPECT_EQ(r.gem(), Begivenhedsredigering::Udfald::Afvist); // no collection chosen yet
    r.vaelg_post(3, samling, QStringLiteral("Mejeriet"));
    r.vaelg(6, 1);
    ASSERT_EQ(r.gem(), Begivenhedsredigering::Udfald::Gemt);
    EXPECT_EQ(r.samlingsvalg().samling, samling);
    EXPECT_TRUE(r.samlingsvalg().primaer);
    // Search-result mode writes no link row even after a successful save.
    EXPECT_EQ(antal(db(), QStringLiteral("SELECT count(*) FROM Tilknytninger")), 0);
}

// Group 0 takes no unit, so field 6 is disabled with `IkkeTilgaengelig` and field 7's heading says
// that nothing is converted.
TEST_F(Redigering, MaengdeHarIngenEnhed)
{
    Begivenhedsredigering r(db(), omg());
    r.aabn(elements::Maal, 0, begivenhed);
    r.vaelg(3, 0);
    EXPECT_FALSE(r.felt(6)->aktiv);
    EXPECT_EQ(r.felt(6)->tekst, IkkeTilgaengelig);
    EXPECT_EQ(r.felt(7)->overskrift, QStringLiteral("Mængder omregnes ikke"));

    r.vaelg(3, 2);
    r.vaelg(6, 4);
    // A value that is not a number makes field 7 show `UgyldigtMaal` and marks field 8 invalid.
    r.skriv(8, QStringLiteral("tolv"));
    EXPECT_EQ(r.felt(7)->tekst, UgyldigtMaal);
    EXPECT_EQ(r.felt(8)->validitet, Validitet::Ugyldig);
}

// Trace: 3724,6 s rounds to 3725 s = 1 h 2 min 5 s, stored in `Sti` as "1:02:05" with unit code 30
// in `Metode`.
TEST_F(Redigering, VarighedSkrivesIStoersteHeleEnheder)
{
    Begivenhedsredigering r(db(), omg());
    r.aabn(elements::Maal, 0, begivenhed);
    r.vaelg(3, 6);
    r.vaelg(6, 25); // seconds
    r.skriv(8, QStringLiteral("3724,6"));
    ASSERT_EQ(r.gem(), Begivenhedsredigering::Udfald::Gemt);
    EXPECT_EQ(kolonne(QStringLiteral("Sti"), r.autonr()).toString(), QStringLiteral("1:02:05"));
    EXPECT_EQ(kolonne(QStringLiteral("Metode"), r.autonr()).toLongLong(), 30);
}

// `sekunder` is the input, `tekst` the expected display and `enhed` the expected unit code.
struct Varighedstilfaelde
{
    double sekunder;
    const char *tekst;
    qint64 enhed;
};

class Varigheder : public ::testing::TestWithParam<Varighedstilfaelde>
{
};

TEST_P(Varigheder, Normaliseres)
{
    const Varighed v = normaliser_varighed(GetParam().sekunder);
    EXPECT_EQ(v.tekst, QString::fromUtf8(GetParam().tekst));
    EXPECT_EQ(v.enhed, GetParam().enhed);
}

INSTANTIATE_TEST_SUITE_P(Tabel, Varigheder,
                         ::testing::Values(Varighedstilfaelde {3725, "1:02:05", 30}, Varighedstilfaelde {3600, "1", 27},
                                           Varighedstilfaelde {90, "1:30", 28}, Varighedstilfaelde {3660, "1:01", 29},
                                           Varighedstilfaelde {120, "2", 26}, Varighedstilfaelde {59.5, "1", 26},
                                           Varighedstilfaelde {89.4, "1:29", 28}, Varighedstilfaelde {3599.6, "1", 27},
                                           Varighedstilfaelde {0.4, "0", 25}));

// `tekst` is the typed value and `enhed` the unit name. `gruppe` and `faktor` are passed on to the
// conversion, and `ud` is the expected text in the base unit.
struct Omregning
{
    const char *tekst;
    const char *enhed;
    int gruppe;
    double faktor;
    const char *ud;
};

class Omregninger : public ::testing::TestWithParam<Omregning>
{
};

TEST_P(Omregninger, GiverGrundenheden)
{
    const Omregning &o = GetParam();
    EXPECT_EQ(omregn_maal(QString::fromUtf8(o.tekst), QString::fromUtf8(o.enhed), o.gruppe, o.faktor),
              QString::fromUtf8(o.ud));
}

INSTANTIATE_TEST_SUITE_P(Tabel, Omregninger,
                         ::testing::Values(Omregning {"12,5", "cm", 2, 0.01, "0,125"},
                                           Omregning {"1:30", "Timer:Minutter", 6, -1, "5.400"},
                                           Omregning {"2:1:30", "Minutter:Sekunder", 6, -1, "90"},
                                           Omregning {"3", "km", 2, 1000, "3.000"},
                                           Omregning {"0", "cm", 2, 0.01, "Ugyldigt mål"},
                                           Omregning {"1:x", "Timer:Minutter", 6, -1, "Ugyldigt mål"},
                                           Omregning {"5", "cm³", 4, 0.000001, "0,000005"}));

// Place names climb the `stedknyt` links from `under` to `over`. Categories climb `overordnet`
// until 0.
TEST_F(Redigering, HierarkitekstGaarOpad)
{
    db().udfoer(QStringLiteral("INSERT INTO stednavne (autonr, navn, niveau) VALUES (1, 'Danmark', 2), (2, 'Fyn', 3), "
                               "(3, 'Odense', 6)"));
    // The link (3, 1) closes a loop 3→2→1→3; the text must still end after each place has appeared
    // once.
    db().udfoer(QStringLiteral("INSERT INTO stedknyt (over, under) VALUES (1, 2), (2, 3), (3, 1)"));
    EXPECT_EQ(stedhierarki(db(), 3), QStringLiteral("Odense, Fyn, Danmark")); // the damaged loop stops
    db().udfoer(QStringLiteral("INSERT INTO kategorier (autonr, Navn, overordnet) VALUES (1, 'Bolig', 0), "
                               "(2, 'Møbler', 1)"));
    EXPECT_EQ(kategorihierarki(db(), 2), QStringLiteral("Møbler, Bolig"));
}

// Renaming a named period must refresh the index text of every post whose elements use it. The
// dialog reports the changed period ids through `perioder_aendret`, and the test wires that
// callback to `indekser_perioders_ejere`.
TEST_F(Redigering, EnOmdoebtPeriodeGiverDensPosterNyIndekstekst)
{
    db().udfoer(QStringLiteral("INSERT INTO perioder (autonr, navn, tekst, dato1, dato2, usik1, usik2, navngiven) "
                               "VALUES (900, 'Krigen', '1939 - 1945', 1939, 1945, 0, 0, 1)"));
    db().udfoer(QStringLiteral("INSERT INTO Elementer (tabel, post, Hovedfelt, visnummer) VALUES (-3, ?1, 900, 1)"),
                {begivenhed});
    // Builds the material's index once so it holds the old period name before the rename.
    elements::indekser_post(db(), 1, materiale);
    ASSERT_TRUE(indeks().contains(QStringLiteral("Krigen")));

    dating::Datodialog d(db());
    d.perioder_aendret = [&](const QList<qint64> &p) { indekser_perioders_ejere(db(), p); };
    d.indlaes(*dating::Perioder(db()).find(900));
    // An empty returned string means the rename succeeded.
    ASSERT_EQ(d.omdoeb_periode(QStringLiteral("Besættelsen")), QString());
    EXPECT_TRUE(indeks().contains(QStringLiteral("Besættelsen"))) << indeks().toStdString();
    EXPECT_FALSE(indeks().contains(QStringLiteral("Krigen")));
}

// `henv` counts the elements that refer to a file. Each link adds one, and deleting either the
// element or the event holding it takes one away.
TEST_F(Redigering, FilensHenvisningstalFoelgerTilknytningOgSletning)
{
    db().udfoer(QStringLiteral("INSERT INTO Filer (autonr, Original, Sti, henv) VALUES (40, 'a.jpg', 0, 0)"));
    const auto henv = [&] { return antal(db(), QStringLiteral("SELECT henv FROM Filer WHERE autonr = 40")); };
    // `tilknyt_fil` returns the autonr of the element it created.
    const qint64 e1 = elements::tilknyt_fil(db(), 1, materiale, 40, 1);
    elements::tilknyt_fil(db(), 1, materiale, 40, 1);
    EXPECT_EQ(henv(), 2);
    slet_underpost(db(), elements::Filhenvisning, e1, omg());
    EXPECT_EQ(henv(), 1);
    // The second link's element has table -14 and `Hovedfelt` 40; its `post` is the event that
    // holds it.
    const qint64 filbegivenhed
        = db().vaerdi(QStringLiteral("SELECT post FROM Elementer WHERE tabel = -14 AND Hovedfelt = 40")).toLongLong();
    slet_underpost(db(), elements::Begivenhed, filbegivenhed, omg());
    EXPECT_EQ(henv(), 0);
}

// Deleting an event also removes its elements, drops their text from the index, and logs the
// deletion in `log_slettet` with the element's autonr in `foertekst`.
TEST_F(Redigering, SletningFjernerBegivenhedMedElementerOgLogger)
{
    Begivenhedsredigering r(db(), omg());
    r.aabn(elements::Tekst, 0, begivenhed);
    r.skriv(7, QStringLiteral("Låget mangler"));
    ASSERT_EQ(r.gem(), Begivenhedsredigering::Udfald::Gemt);
    const qint64 tekst = r.autonr();
    const auto linjer = begivenhedens_elementer(db(), 1, materiale, begivenhed);
    ASSERT_EQ(linjer.size(), 1);
    // Each element line is prefixed with the kind's name and a colon.
    EXPECT_EQ(linjer[0].tekst, QStringLiteral("Tekst: Låget mangler"));
    ASSERT_TRUE(indeks().contains(QStringLiteral("Låget mangler")));

    slet_underpost(db(), elements::Begivenhed, begivenhed, omg());
    EXPECT_EQ(antal(db(), QStringLiteral("SELECT count(*) FROM Elementer WHERE autonr = ?1"), {tekst}), 0);
    // The fixture's event was the only one, so none is left.
    EXPECT_EQ(antal(db(), QStringLiteral("SELECT count(*) FROM Begivenheder")), 0);
    EXPECT_FALSE(indeks().contains(QStringLiteral("Låget mangler")));
    const QString slettet
        = db().vaerdi(QStringLiteral("SELECT foertekst FROM log_slettet WHERE tabel = -2 AND post = ?1"), {begivenhed})
              .toString();
    EXPECT_TRUE(slettet.contains(QString::number(tekst))) << slettet.toStdString();
}

// Quick lookup matches the other name as well, trims surrounding blanks, and matches place number
// and official number. It treats `%` and `_` as plain characters, skips deleted places, and
// handles quotes in names and criteria.
TEST_F(Redigering, HurtigopslagBinderTekstenOgFinderStedetsNumre)
{
    db().udfoer(
        QStringLiteral("INSERT INTO stednavne (autonr, navn, alt_navn, niveau, topnr, off_nr, slettet) VALUES "
                       "(1, 'Ærøskøbing', NULL, 6, '4711', NULL, 0), (2, 'Store Mølle', 'Møllegården', 6, NULL, "
                       "'12', 0), (3, '100% Gammel Mølle', NULL, 6, NULL, NULL, 0), (4, 'Mølle_nedlagt', NULL, "
                       "6, NULL, NULL, 1), (5, 'O''Brien''s gård', NULL, 6, NULL, NULL, 0)"));
    Begivenhedsredigering r(db(), omg());
    r.aabn(elements::Stedsangivelse, 0, begivenhed);
    const auto navne = [&](const QString &x) {
        QStringList ud;
        for (const Valgmulighed &v : r.hurtigopslag(3, x))
            ud << v.tekst;
        return ud;
    };
    EXPECT_EQ(navne(QStringLiteral("gården")), QStringList {QStringLiteral("Store Mølle")}); // the other name too
    EXPECT_EQ(navne(QStringLiteral("  ærø\n")), QStringList {QStringLiteral("Ærøskøbing")});
    EXPECT_EQ(navne(QStringLiteral("47")), QStringList {QStringLiteral("Ærøskøbing")}); // place number
    EXPECT_EQ(navne(QStringLiteral("12")), QStringList {QStringLiteral("Store Mølle")}); // official number
    EXPECT_EQ(navne(QStringLiteral("100%")), QStringList {QStringLiteral("100% Gammel Mølle")});
    // The criterion is trimmed to "0%", which appears inside "100% Gammel Mølle".
    EXPECT_EQ(navne(QStringLiteral("0% ")), QStringList {QStringLiteral("100% Gammel Mølle")});
    EXPECT_TRUE(navne(QStringLiteral("e_n")).isEmpty()); // _ is a letter here, and deleted places are gone
    EXPECT_EQ(navne(QStringLiteral("o'brien")), QStringList {QStringLiteral("O'Brien's gård")});
    // The quote and SQL words are treated as text to match, and no place contains them.
    EXPECT_TRUE(navne(QStringLiteral("x' OR 1=1 --")).isEmpty());
    EXPECT_TRUE(navne(QStringLiteral("   ")).isEmpty());
}

// Entering a criterion that holds only blanks, line breaks or NUL returns a message and no hits,
// rather than the whole register.
TEST_F(Redigering, EnterIEtTomtRegisterfeltBederOmEtKriterium)
{
    db().udfoer(QStringLiteral("INSERT INTO aktorer (Navn, Titel) VALUES ('Hans Hansen', 'smed'), ('Jens', NULL)"));
    Begivenhedsredigering r(db(), omg());
    r.aabn(elements::Deltager, 0, begivenhed);
    // Blanks, line breaks and NUL are no criterion: the whole register is not offered.
    for (const QString &tom :
         {QString(), QStringLiteral("  "), QStringLiteral("\r\n\t"), QString::fromUtf16(u" \0 ", 3)}) {
        r.skriv(3, tom);
        const auto svar = r.slaa_op(3);
        EXPECT_EQ(svar.besked, QStringLiteral("Du skal angive et søgekriterium.")) << tom.size();
        EXPECT_TRUE(svar.fundne.isEmpty());
    }
    // With the NUL and the leading blank removed this becomes "smed". It finds the first actor
    // through its `Titel`, since neither actor's name contains that word.
    r.skriv(3, QString::fromUtf16(u" sme\0d", 6));
    const auto svar = r.slaa_op(3);
    EXPECT_TRUE(svar.besked.isEmpty());
    ASSERT_EQ(svar.fundne.size(), 1);
    EXPECT_EQ(svar.fundne[0].tekst, QStringLiteral("Hans Hansen"));
}
