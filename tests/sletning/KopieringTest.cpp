/*
 * Tests Kopier_post, which makes a new record by copying a source record or template from one
 * numbered table into another, as the checking queries show. In those queries 14 to 0 lands in
 * Journaler, 15 to 1 in Materiale, 16 to 2 in Samlinger, and -2 to -2 moves events between owners.
 * The copy gets fresh journal, running, museum and series numbers, and the source's collection
 * links, events and event elements come along. Kopier_post returns an outcome with the new autonr,
 * or a refusal with a message. Journal templates are run as parameters; a shared fixture seeds
 * material, collections and a template; one test forks two processes to race for numbers.
 */
#include "records/Kopiering.h"
#include "db/Database.h"
#include "elements/Indekstekst.h"
#include "support/TestDatabase.h"

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

using namespace korvo;
using namespace korvo::records;
using Udfald = Kopiresultat::Udfald;

namespace {

// Reads a single value as text, so that whole rows can be compared as one concat string.
QString tekst(db::Database &db, const QString &sql, const QVariantList &p = {})
{
    return db.vaerdi(sql, p).toString();
}

// ---- Journals from the user's template ----

struct Journalskabelon
{
    // Used as the suffix of each parameterised test's name.
    const char *navn;
    // 0 takes the year passed in the call; any other value fixes the year, as FastAar gives 10
    // after the 9 stored in its year.
    int aar;
    // From the cases: 0 continues from the highest number in the year, and 1 takes the first free
    // one.
    int modus;
    // 0 means no lower bound; a higher value starts both modes at or above it.
    int start;
    int slut;
    const char *forventet; // "year/number", or empty when refused
};

class JournalFraSkabelon : public ::testing::TestWithParam<Journalskabelon>
{
protected:
    void SetUp() override
    {
        db::Database &db = t.db();
        // The call's year holds 1, 2 and 5, leaving 3 and 4 free; the other year holds only 9.
        db.udfoer(QStringLiteral(
            "INSERT INTO Journaler (Journalaar, Journalnummer) VALUES (2026, 1), (2026, 2), (2026, 5), (2025, 9)"));
        const Journalskabelon &s = GetParam();
        db.udfoer(
            QStringLiteral(
                "INSERT INTO Skabelon_journaler (autonr, Journalaar, Journalnummer, Bemaerkninger, IntervalStart, "
                "IntervalSlut) VALUES (1, ?1, ?2, 'Afleveret på loftet', ?3, ?4)"),
            {s.aar, s.modus, s.start, s.slut});
        // This event belongs to journal template 1 and carries the two element rows at tables -3
        // and -9 that the copy must bring along.
        db.udfoer(
            QStringLiteral("INSERT INTO Begivenheder (autonr, tabel, post, art, visnummer) VALUES (500, 14, 1, 7, 1)"));
        // 602 is a user's employment whose post happens to equal the event's number.
        db.udfoer(QStringLiteral("INSERT INTO Elementer (autonr, tabel, post, Samlet_tekst, visnummer) VALUES "
                                 "(600, -3, 500, NULL, 1), (601, -9, 500, 'Modtaget', 2), (602, 13, 500, 'Ansat', 1)"));
    }
    test::TestDatabase t;
};

TEST_P(JournalFraSkabelon, AarNummerOgBegivenheder)
{
    db::Database &db = t.db();
    const Journalskabelon &s = GetParam();
    QList<std::pair<int, qint64>> indekseret;
    // The indekser callback records each call, so the test can check that only the new journal is
    // indexed, and only once.
    const Kopiresultat r = Kopier_post(
        db,
        {.kilde = 14, .maal = 0, .kilde_autonr = 1, .aar = 2026, .indekser = [&](db::Database &, int tabel, qint64 n) {
             indekseret << std::pair {tabel, n};
         }});
    // An empty expected text marks the case that must be refused.
    if (QString::fromUtf8(s.forventet).isEmpty()) {
        EXPECT_EQ(r.udfald, Udfald::UdenforInterval);
        EXPECT_EQ(r.autonr, 0);
        EXPECT_TRUE(
            r.besked.startsWith(QStringLiteral("Det er ikke muligt at tilføje en post indenfor det valgte interval for "
                                               "journalnummer")));
        // A refusal writes nothing: the four seeded journals and the single event stay as they
        // were, and no indexing runs.
        EXPECT_EQ(db.vaerdi(QStringLiteral("SELECT count(*) FROM Journaler")).toInt(), 4);
        EXPECT_EQ(db.vaerdi(QStringLiteral("SELECT count(*) FROM Begivenheder")).toInt(), 1);
        EXPECT_TRUE(indekseret.isEmpty());
        return;
    }
    ASSERT_EQ(r.udfald, Udfald::Kopieret);
    // The year/number pair must match the parameter. Owner 0 and the template's remarks come with
    // it, and Begivenheder is still NULL here.
    EXPECT_EQ(
        tekst(db,
              QStringLiteral("SELECT concat(Journalaar, '/', Journalnummer, '|', bruger, '|', Bemaerkninger, '|', "
                             "coalesce(Begivenheder, 'null')) FROM Journaler WHERE autonr = ?1"),
              {r.autonr}),
        QString::fromUtf8(s.forventet) + QStringLiteral("|0|Afleveret på loftet|null"));
    // The copied event is found through its new owner, table 0 at the journal's autonr.
    const qint64 ev
        = db.vaerdi(QStringLiteral("SELECT autonr FROM Begivenheder WHERE tabel = 0 AND post = ?1"), {r.autonr})
              .toLongLong();
    EXPECT_EQ(tekst(db, QStringLiteral("SELECT concat(art, '|', visnummer) FROM Begivenheder WHERE autonr = ?1"), {ev}),
              QStringLiteral("7|1"));
    // Only the -3 and -9 rows are copied, in display order, and the table 13 row that shares post
    // 500 stays behind.
    EXPECT_EQ(tekst(db,
                    QStringLiteral("SELECT group_concat(concat(tabel, ':', coalesce(Samlet_tekst, '')), ',') FROM "
                                   "(SELECT * FROM Elementer WHERE post = ?1 ORDER BY visnummer)"),
                    {ev}),
              QStringLiteral("-3:,-9:Modtaget"));
    EXPECT_EQ(indekseret, (QList<std::pair<int, qint64>> {{0, r.autonr}}));
}

INSTANTIATE_TEST_SUITE_P(Kopiering, JournalFraSkabelon,
                         ::testing::Values(Journalskabelon {"AutomatiskAarHoejestePlusEn", 0, 0, 0, 0, "2026/6"},
                                           Journalskabelon {"FoersteLedige", 0, 1, 0, 0, "2026/3"},
                                           Journalskabelon {"FastAar", 2025, 0, 0, 0, "2025/10"},
                                           Journalskabelon {"FoersteLedigeFraIntervalstart", 0, 1, 4, 0, "2026/4"},
                                           Journalskabelon {"TomtInterval", 0, 0, 100, 199, "2026/100"},
                                           Journalskabelon {"FuldtInterval", 0, 1, 1, 2, ""}),
                         [](const ::testing::TestParamInfo<Journalskabelon> &i) { return std::string(i.param.navn); });

// ---- Material, collections and templates ----

class Kopiering : public ::testing::Test
{
protected:
    void SetUp() override
    {
        db::Database &db = t.db();
        // User 2 owns template 300 and, in one test, the lock on journal 10.
        db.udfoer(QStringLiteral("INSERT INTO Brugere (autonr, Navn) VALUES (2, 'Hansen')"));
        db.udfoer(QStringLiteral(
            "INSERT INTO Journaler (autonr, Journalaar, Journalnummer) VALUES (10, 2024, 7), (11, 2024, 8)"));
        // Collection 21 is type 1 number 12, and collection 22 is type 2 number 3.
        db.udfoer(QStringLiteral(
            "INSERT INTO Samlinger (autonr, Samlingstype, Samlingsnummer) VALUES (21, 1, 12), (22, 2, 3)"));
        // Material types 2 and 7 share the letter B; A12B already has 1 and 2.
        db.udfoer(QStringLiteral(
            "INSERT INTO Materiale (autonr, Journal, Loebenummer, Navn, Materialetype, sagsnr, sagsbogstav, "
            "museumsnr, bruger, iok, jn) VALUES "
            "(400, 10, 1, 'Gårdbillede', 2, 12, 'A', 2, 2, 1, '2024/7-'), "
            "(401, 10, 2, 'Postkort', 8, 12, 'A', 1, 0, 0, '2024/7-'), "
            "(402, 10, 4, 'Brev', 1, 0, '', 0, 0, 0, '2024/7-'), "
            "(403, 11, 5, 'Kort', 6, 0, '', 0, 0, 0, '2024/8-')"));
        // Material 400 links to both collections, with 21 primary and first in display order.
        db.udfoer(QStringLiteral("INSERT INTO Tilknytninger (autonr, tabel, post, Samling, Primaer, visnummer) VALUES "
                                 "(30, 1, 400, 21, 1, 1), (31, 1, 400, 22, 0, 2)"));
        db.udfoer(
            QStringLiteral("INSERT INTO Begivenheder (autonr, tabel, post, art, visnummer) VALUES (40, 1, 400, 7, 1)"));
        // Series NR is unique and X is not. Rows 50 and 51 belong to event 40 of material 400,
        // while row 52 belongs to an unrelated event.
        db.udfoer(QStringLiteral("INSERT INTO nummerserier (autonr, kode, unik) VALUES (1, 'NR', 1), (2, 'X', 0)"));
        db.udfoer(QStringLiteral(
            "INSERT INTO Elementer (autonr, tabel, post, Hovedfelt, Relation, Samlet_tekst, visnummer) VALUES "
            "(50, -13, 40, 1, 5, 'NR5', 1), (51, -13, 40, 2, 0, 'X17', 2), (52, -13, 999, 1, 9, 'NR9', 1)"));

        // Hansen's template: first free running number, first collection by display order is A12.
        db.udfoer(QStringLiteral(
            "INSERT INTO Skabelon_materiale (autonr, SKB_ekstra, Loebenummer, Navn, Materialetype, IntervalStart, "
            "IntervalSlut, bruger) VALUES (300, 'Fotos', 1, 'Foto', 7, 0, 0, 2)"));
        // These links are inserted out of display order, so a copy that keeps the order must list
        // 21 before 22.
        db.udfoer(QStringLiteral("INSERT INTO Tilknytninger (autonr, tabel, post, Samling, Primaer, visnummer) VALUES "
                                 "(32, 15, 300, 22, 0, 2), (33, 15, 300, 21, 1, 1)"));
        db.udfoer(QStringLiteral(
            "INSERT INTO Begivenheder (autonr, tabel, post, art, visnummer) VALUES (41, 15, 300, 8, 1)"));
        db.udfoer(QStringLiteral(
            "INSERT INTO Elementer (autonr, tabel, post, Samlet_tekst, visnummer) VALUES (53, -9, 41, 'Fotograf', 1)"));
    }

    // One line per material: journal, then jn joined with the running number, name, type, case
    // letter joined with case number, museum number, owner and iok.
    QString materiale(qint64 nr)
    {
        return tekst(
            t.db(),
            QStringLiteral(
                "SELECT concat(Journal, '|', jn, Loebenummer, '|', Navn, '|', Materialetype, '|', sagsbogstav, "
                "sagsnr, '|', museumsnr, '|', bruger, '|', iok) FROM Materiale WHERE autonr = ?1"),
            {nr});
    }
    // A record's collection links as collection:primary, in display order.
    QString tilknytninger(int tabel, qint64 post)
    {
        return tekst(
            t.db(),
            QStringLiteral("SELECT group_concat(concat(Samling, ':', Primaer), ',') FROM (SELECT * FROM Tilknytninger "
                           "WHERE tabel = ?1 AND post = ?2 ORDER BY visnummer)"),
            {tabel, post});
    }
    // The elements of every event a record owns, as table:relation:text, in element display order.
    QString elementer(int tabel, qint64 post)
    {
        return tekst(
            t.db(),
            QStringLiteral("SELECT group_concat(concat(e.tabel, ':', e.Relation, ':', e.Samlet_tekst), ',') FROM "
                           "(SELECT e.* FROM Elementer e JOIN Begivenheder b ON b.autonr = e.post WHERE b.tabel = ?1 "
                           "AND b.post = ?2 ORDER BY e.visnummer) e"),
            {tabel, post});
    }
    // The name is inserted into the SQL text as given, so only literal table names are passed.
    int antal(const char *tabel)
    {
        return t.db().vaerdi(QStringLiteral("SELECT count(*) FROM %1").arg(QLatin1String(tabel))).toInt();
    }

    test::TestDatabase t;
};

TEST_F(Kopiering, MaterialeFraSkabelonFaarJournalNumreOgSkabelonensTilknytninger)
{
    // Journal 10 holds running numbers 1, 2 and 4, so the first free one is 3. The template's
    // first collection by display order is 21, which gives A12.
    const Kopiresultat r = Kopier_post(t.db(), {.kilde = 15, .maal = 1, .kilde_autonr = 300, .journal = 10});
    ASSERT_EQ(r.udfald, Udfald::Kopieret);
    // Running number 3 fills the gap; the museum number continues A12B; the owner's number is no lock.
    EXPECT_EQ(materiale(r.autonr), QStringLiteral("10|2024/7-3|Foto|7|A12|3|0|0"));
    EXPECT_EQ(tilknytninger(1, r.autonr), QStringLiteral("21:1,22:0"));
    EXPECT_EQ(elementer(1, r.autonr), QStringLiteral("-9::Fotograf"));

    // Without collection links there is no museum number.
    t.db().udfoer(QStringLiteral("DELETE FROM Tilknytninger WHERE tabel = 15"));
    const Kopiresultat uden = Kopier_post(t.db(), {.kilde = 15, .maal = 1, .kilde_autonr = 300, .journal = 10});
    // Without links the museum fields stay 0. With 1, 2, 3 (from the copy above) and 4 taken, the
    // first free running number is 5.
    EXPECT_EQ(materiale(uden.autonr), QStringLiteral("10|2024/7-5|Foto|7|0|0|0|0"));
}

TEST_F(Kopiering, KopiAfAktuelPostBeholderSagsnummerOgFaarNaesteNumre)
{
    // Journal 11 holds 5, so the copy gets 6 and jn is journal 11's prefix. Case A12 is kept, the
    // museum number moves on to 3, and owner and iok are reset to 0.
    const Kopiresultat r = Kopier_post(t.db(), {.kilde = 1, .maal = 1, .kilde_autonr = 400, .journal = 11});
    ASSERT_EQ(r.udfald, Udfald::Kopieret);
    EXPECT_EQ(materiale(r.autonr), QStringLiteral("11|2024/8-6|Gårdbillede|2|A12|3|0|0"));
    EXPECT_EQ(tilknytninger(1, r.autonr), QStringLiteral("21:1,22:0"));
    // The unique series gives the next number of the series; the other one is copied as it was.
    EXPECT_EQ(elementer(1, r.autonr), QStringLiteral("-13:10:NR10,-13:0:X17"));
    // NR10 is one above the highest NR relation stored anywhere, 9 in row 52, not 5 from the
    // source. The source's own rows are unchanged by the copy.
    EXPECT_EQ(elementer(1, 400), QStringLiteral("-13:5:NR5,-13:0:X17"));
}

TEST_F(Kopiering, NyeSkabelonerTilhoererBrugerenOgTagerModusKunFraEnSkabelon)
{
    db::Database &db = t.db();
    // A template made from a record gets the given user and extra text, Loebenummer 0 and
    // IntervalStart 1. Its links are copied and it gets one event.
    const Kopiresultat fra_post = Kopier_post(
        db, {.kilde = 1, .maal = 15, .kilde_autonr = 400, .bruger = 1, .ekstra = QStringLiteral("Gårde")});
    ASSERT_EQ(fra_post.udfald, Udfald::Kopieret);
    const QString skabelon
        = QStringLiteral("SELECT concat(bruger, '|', SKB_ekstra, '|', Navn, '|', Materialetype, '|', "
                         "coalesce(Loebenummer, 'null'), '|', coalesce(IntervalStart, 'null')) FROM "
                         "Skabelon_materiale WHERE autonr = ?1");
    EXPECT_EQ(tekst(db, skabelon, {fra_post.autonr}), QStringLiteral("1|Gårde|Gårdbillede|2|0|1"));
    EXPECT_EQ(tilknytninger(15, fra_post.autonr), QStringLiteral("21:1,22:0"));
    EXPECT_EQ(
        db.vaerdi(QStringLiteral("SELECT count(*) FROM Begivenheder WHERE tabel = 15 AND post = ?1"), {fra_post.autonr})
            .toInt(),
        1);

    db.udfoer(
        QStringLiteral("UPDATE Skabelon_materiale SET IntervalStart = 100, IntervalSlut = 199 WHERE autonr = 300"));
    // From a template, mode 1 and interval start 100 carry over to the new one.
    const Kopiresultat fra_skabelon = Kopier_post(
        db, {.kilde = 15, .maal = 15, .kilde_autonr = 300, .bruger = 1, .ekstra = QStringLiteral("Kopi")});
    EXPECT_EQ(tekst(db, skabelon, {fra_skabelon.autonr}), QStringLiteral("1|Kopi|Foto|7|1|100"));

    // A collection's number is no numbering mode: the new template counts on from the highest.
    db.udfoer(QStringLiteral("UPDATE Samlinger SET Navn = 'Skolefotos' WHERE autonr = 21"));
    // The name renamed just above is read at copy time, and the owner becomes the given user.
    const Kopiresultat samling = Kopier_post(db, {.kilde = 2, .maal = 16, .kilde_autonr = 21, .bruger = 1});
    EXPECT_EQ(
        tekst(db,
              QStringLiteral(
                  "SELECT concat(Samlingstype, '|', coalesce(Samlingsnummer, 'null'), '|', Navn, '|', bruger) FROM "
                  "Skabelon_samlinger WHERE autonr = ?1"),
              {samling.autonr}),
        QStringLiteral("1|0|Skolefotos|1"));
}

TEST_F(Kopiering, SamlingFraSkabelonNummereresIndenForTypebogstavOgInterval)
{
    db::Database &db = t.db();
    // Type A has 10 to 13 within 10..20; type S gets a 12 of its own.
    db.udfoer(QStringLiteral(
        "INSERT INTO Samlinger (Samlingstype, Samlingsnummer) VALUES (1, 10), (1, 11), (1, 13), (2, 12)"));
    db.udfoer(QStringLiteral(
        "INSERT INTO Skabelon_samlinger (autonr, Samlingstype, Samlingsnummer, Navn, Internet, IntervalStart, "
        "IntervalSlut, bruger) VALUES (700, 1, 1, 'Forening', 1, 10, 20, 2)"));
    // Collection 22 now also holds a 12, but in type 2, which must not count against type 1.
    db.udfoer(QStringLiteral("UPDATE Samlinger SET Samlingsnummer = 12 WHERE autonr = 22"));
    // Type 1 holds 10, 11, 12 and 13 inside 10..20, so the new collection gets 14. Internet is
    // copied from the template, while owner and iok become 0.
    const Kopiresultat r = Kopier_post(db, {.kilde = 16, .maal = 2, .kilde_autonr = 700});
    ASSERT_EQ(r.udfald, Udfald::Kopieret);
    EXPECT_EQ(
        tekst(db,
              QStringLiteral(
                  "SELECT concat(Samlingstype, '|', Samlingsnummer, '|', Navn, '|', Internet, '|', bruger, '|', iok) "
                  "FROM Samlinger WHERE autonr = ?1"),
              {r.autonr}),
        QStringLiteral("1|14|Forening|1|0|0"));
}

TEST_F(Kopiering, ManglendeKildeLaastJournalOgUgyldigeTabeller)
{
    db::Database &db = t.db();
    // A missing template and a missing record both give IngenKilde.
    const Kopiresultat vaek = Kopier_post(db, {.kilde = 15, .maal = 1, .kilde_autonr = 999, .journal = 10});
    EXPECT_EQ(vaek.udfald, Udfald::IngenKilde);
    EXPECT_EQ(vaek.besked, QStringLiteral("Der er desværre sket en fejl, skabelonen er ikke tilgængelig."));
    EXPECT_EQ(Kopier_post(db, {.kilde = 1, .maal = 1, .kilde_autonr = 999, .journal = 10}).udfald, Udfald::IngenKilde);

    // Row totals taken before the failing copy show that the throw leaves no partial rows behind.
    const int foer = antal("Materiale") + antal("Tilknytninger") + antal("Begivenheder") + antal("Elementer");
    // Giving journal 10 an owner makes copying into it throw.
    db.udfoer(QStringLiteral("UPDATE Journaler SET bruger = 2 WHERE autonr = 10"));
    EXPECT_THROW(Kopier_post(db, {.kilde = 15, .maal = 1, .kilde_autonr = 300, .journal = 10}), KorvoFejl);
    EXPECT_EQ(antal("Materiale") + antal("Tilknytninger") + antal("Begivenheder") + antal("Elementer"), foer);

    // Source table 0 and a journal-template-to-journal-template pair are rejected with a throw.
    EXPECT_THROW(Kopier_post(db, {.kilde = 0, .maal = 1, .kilde_autonr = 10}), KorvoFejl);
    EXPECT_THROW(Kopier_post(db, {.kilde = 14, .maal = 14, .kilde_autonr = 1}), KorvoFejl);
}

TEST_F(Kopiering, BegivenhederKopieresMellemEjereUdenEjerniveauRaekker)
{
    db::Database &db = t.db();
    // This table 13 row on event 40 is no element level, so it must not follow the event.
    db.udfoer(QStringLiteral("INSERT INTO Elementer (tabel, post, Samlet_tekst) VALUES (13, 40, 'Ansat')"));
    // Copies the events of material 400 onto material 403 and returns the new event's autonr.
    const Kopiresultat r = Kopier_post(
        db, {.kilde = -2, .maal = -2, .ejer = 1, .ejer_autonr = 400, .ny_ejer = 1, .ny_ejer_autonr = 403});
    ASSERT_EQ(r.udfald, Udfald::Kopieret);
    EXPECT_EQ(db.vaerdi(QStringLiteral("SELECT post FROM Begivenheder WHERE autonr = ?1"), {r.autonr}).toLongLong(),
              403);
    EXPECT_EQ(elementer(1, 403), QStringLiteral("-13:10:NR10,-13:0:X17"));
    // Material 402 owns no events, so there is nothing to copy.
    EXPECT_EQ(
        Kopier_post(db, {.kilde = -2, .maal = -2, .ejer = 1, .ejer_autonr = 402, .ny_ejer = 1, .ny_ejer_autonr = 403})
            .udfald,
        Udfald::IngenKilde);
}

// Series 7 counts within the copy's collection and material type, from a record and from a template.
TEST_F(Kopiering, Serie7TaellerIndenForKopiensSamlingOgMaterialetype)
{
    db::Database &db = t.db();
    // Builds the code from type 1's letter, so that the expectations below do not depend on which
    // letter it is.
    const QString a12 = tekst(db, QStringLiteral("SELECT typebogstav || '12' FROM samlingstyper WHERE autonr = 1"));
    // A12 with type 2 has 4 and 6; another collection and another type run higher on their own.
    db.udfoer(
        QStringLiteral("INSERT INTO Begivenheder (autonr, tabel, post, art, visnummer) VALUES (42, 1, 401, 7, 1)"));
    // Metode holds the material type and arbejdskopi the collection. Rows 54 and 55 are numbers 4
    // and 6 for a12 with type 2, while 56 and 57 run higher but in another collection or another
    // type.
    db.udfoer(QStringLiteral(
                  "INSERT INTO Elementer (autonr, tabel, post, Hovedfelt, Relation, Metode, arbejdskopi, Samlet_tekst, "
                  "visnummer) VALUES (54, -13, 40, 7, 4, 2, ?1, ?1 || '24', 3), (55, -13, 42, 7, 6, 2, ?1, ?1 || '26', "
                  "1), (56, -13, 42, 7, 20, 2, 'X9', 'X9220', 2), (57, -13, 42, 7, 30, 8, ?1, ?1 || '830', 3)"),
              {a12});
    // Template event 41 gets a placeholder number with relation -1.
    db.udfoer(QStringLiteral("INSERT INTO Elementer (autonr, tabel, post, Hovedfelt, Relation, Samlet_tekst, "
                             "visnummer) VALUES (58, -13, 41, 7, -1, 'Højeste nummer + 1', 2)"));
    const QString nummer = QStringLiteral(
        "SELECT concat(e.Relation, ':', e.Samlet_tekst, ':', e.Metode, ':', e.arbejdskopi) FROM Elementer e JOIN "
        "Begivenheder b ON b.autonr = e.post WHERE b.tabel = 1 AND b.post = ?1 AND e.tabel = -13 AND e.Hovedfelt = 7");

    // Number, text (collection, type, number), type and collection.
    const auto forventet = [&](int n, int type) {
        // For example, forventet(7, 2) gives 7, then a12 joined with 27, then 2, then a12,
        // separated by colons.
        return QStringLiteral("%1:%2%3%1:%3:%2").arg(QString::number(n), a12, QString::number(type));
    };
    // The highest a12 number for type 2 is 6, so the copy gets 7 and the next copy 8.
    const Kopiresultat kopi = Kopier_post(db, {.kilde = 1, .maal = 1, .kilde_autonr = 400, .journal = 11});
    ASSERT_EQ(kopi.udfald, Udfald::Kopieret);
    EXPECT_EQ(tekst(db, nummer, {kopi.autonr}), forventet(7, 2));
    const Kopiresultat igen = Kopier_post(db, {.kilde = 1, .maal = 1, .kilde_autonr = 400, .journal = 11});
    EXPECT_EQ(tekst(db, nummer, {igen.autonr}), forventet(8, 2));

    // The template's placeholder becomes the first number of A12 for its type 7.
    const Kopiresultat ny = Kopier_post(db, {.kilde = 15, .maal = 1, .kilde_autonr = 300, .journal = 10});
    ASSERT_EQ(ny.udfald, Udfald::Kopieret);
    // a12 has no number yet for type 7, so the placeholder becomes 1.
    EXPECT_EQ(tekst(db, nummer, {ny.autonr}), forventet(1, 7));
}

// Two workstations pressing "new journal" at the same moment.
TEST(KopieringSamtidig, ToProcesserFaarAldrigSammeJournalnummer)
{
    test::TestDatabase t;
    t.db().udfoer(QStringLiteral(
        "INSERT INTO Skabelon_journaler (autonr, Journalaar, Journalnummer, IntervalStart, IntervalSlut) "
        "VALUES (1, 0, 0, 0, 0)"));
    // Each child must finish this many journals. A copy that fails on a lock is retried and not
    // counted.
    constexpr int PrProces = 15;
    int start[2];
    // Both children block on this pipe until the parent writes, so their copies start together.
    ASSERT_EQ(pipe(start), 0);
    pid_t boern[2];
    for (pid_t &barn : boern) {
        barn = fork();
        ASSERT_GE(barn, 0);
        if (barn == 0) {
            close(start[1]);
            char c;
            (void)!read(start[0], &c, 1);
            // Each child opens a connection of its own after fork instead of using the parent's.
            auto db = db::Database::aabn(t.sti());
            for (int i = 0; i < PrProces;) {
                try {
                    // Exit code 2 means no autonr came back, and 3 means an error other than a
                    // lock; either one fails the status check in the parent.
                    if (Kopier_post(*db, {.kilde = 14, .maal = 0, .kilde_autonr = 1, .aar = 2026}).autonr <= 0)
                        _exit(2);
                    ++i;
                } catch (const KorvoFejl &f) {
                    if (!f.erLaast())
                        _exit(3);
                }
            }
            _exit(0);
        }
    }
    close(start[0]);
    (void)!write(start[1], "xx", 2);
    close(start[1]);
    for (const pid_t barn : boern) {
        int status = 0;
        waitpid(barn, &status, 0);
        // Each child must have exited normally with status 0.
        ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    }
    db::Database &db = t.db();
    // Thirty journals with thirty distinct numbers and a highest of 30 means numbers 1 to 30 were
    // each given exactly once.
    EXPECT_EQ(db.vaerdi(QStringLiteral("SELECT count(*) FROM Journaler WHERE Journalaar = 2026")).toInt(),
              2 * PrProces);
    EXPECT_EQ(db.vaerdi(QStringLiteral("SELECT count(DISTINCT Journalnummer) FROM Journaler WHERE Journalaar = 2026"))
                  .toInt(),
              2 * PrProces);
    EXPECT_EQ(db.vaerdi(QStringLiteral("SELECT max(Journalnummer) FROM Journaler")).toInt(), 2 * PrProces);
}

// The copy is indexed from its own rows (its series number is a new one), at every level.
TEST_F(Kopiering, KopienFaarSitEgetIndeks)
{
    db::Database &db = t.db();
    // The source is indexed first so that its NR5 is in the index; the copy's index must hold NR10
    // instead.
    elements::indekser_post(db, 1, 400);
    const Kopiresultat r = Kopier_post(db, {.kilde = 1, .maal = 1, .kilde_autonr = 400, .journal = 11});
    ASSERT_EQ(r.udfald, Udfald::Kopieret);
    const QString fuld = tekst(db,
                               QStringLiteral("SELECT tekst FROM begivenhedsindeks WHERE tabel = 1 AND post = ?1 "
                                              "AND niveau = 2"),
                               {r.autonr});
    EXPECT_TRUE(fuld.contains(QStringLiteral("NR10"))) << fuld.toStdString();
    EXPECT_FALSE(fuld.contains(QStringLiteral("NR5"))) << fuld.toStdString();
    // The level 2 text must equal what the copy's own Begivenheder column holds.
    EXPECT_EQ(fuld, tekst(db, QStringLiteral("SELECT Begivenheder FROM Materiale WHERE autonr = ?1"), {r.autonr}));
    // The copy must have exactly three index rows of its own.
    EXPECT_EQ(test::antal(db, QStringLiteral("SELECT count(*) FROM begivenhedsindeks WHERE tabel = 1 AND post = ?1"),
                          {r.autonr}),
              3);
}

} // namespace
