/*
 * Tests undoing logged changes: one log row at a time with fortryd_aendring, every change after a
 * moment with fortryd_efter, the refusals that must leave the record and the log alone, and the
 * rows and texts shown for undoing (laes_fortrydlog, fortrydtekster, kan_fortrydes). Each test
 * builds a fresh Rapportarkiv. It then calls ret to make a change the way a save would, by writing
 * the new column value and a log row holding the old text. It then asks for that change to be
 * undone. Restorations are checked by counting log rows whose tekst column is 12.
 */
#include "Rapportarkiv.h"

#include "reports/Fortrydelse.h"
#include "tracking/Logbog.h"

#include <gtest/gtest.h>

using namespace korvo;
using namespace korvo::reports;
using korvo::test::Rapportarkiv;

namespace {

// Changes a column the way a save does: the new value, and a log row with the old display text
// (code 8, 9 or 10 by what was empty) and the old number of a list field.
qint64 ret(db::Database &db, int tabel, qint64 post, int felt, const char *kolonne, const QVariant &ny,
           const QString &gammel_tekst, int kode, const QDateTime &tid, qint64 gammel_kode = 0)
{
    // Table index 0, 1 and 2 give Journaler, Materiale and Samlinger, the same numbering the
    // report tests use; any other value also lands on Samlinger.
    const QString navn = tabel == 0 ? QStringLiteral("Journaler")
        : tabel == 1                ? QStringLiteral("Materiale")
                                    : QStringLiteral("Samlinger");
    // The table and column names are pasted into the SQL text and only the value and id are bound,
    // so kolonne must name a real column of that table.
    db.udfoer(QStringLiteral("UPDATE %1 SET %2 = ?1 WHERE autonr = ?2").arg(navn, QString::fromUtf8(kolonne)),
              {ny, post});
    // Field order is table, record, field number, event code, old display text, old list code; old
    // text and old code are what an undo puts back.
    tracking::Logpost p {tabel, post, felt, kode, gammel_tekst, gammel_kode};
    // Written as the seeded administrator with no record lists, stamped with the given time.
    tracking::skriv_log(db, 0, p, Rapportarkiv::Admin, nullptr, tid);
    // The log insert is the last insert, so this is the log row's id, which is what
    // fortryd_aendring expects.
    return db.seneste_autonr();
}

// Each successful undo adds exactly one such row, so this count shows how many restorations
// happened.
qint64 gendannelser(db::Database &db)
{
    return test::antal(db, QStringLiteral("SELECT count(*) FROM log WHERE tekst = 12"));
}

} // namespace

// Three changes to material record 1 cover a text field, a list field restored by number and a
// field that was emptied (Fjernet) and is refilled from the old text.
TEST(Fortrydelse, EnAendringSaettesTilbageOgLogges)
{
    Rapportarkiv a;
    auto &db = a.db();
    const qint64 navn = ret(db, 1, 1, 3, "Navn", QStringLiteral("Tårnet"), QStringLiteral("Kirken set fra syd"),
                            tracking::Rettet, Rapportarkiv::tid(4));
    // Materialetype is a list field: the old display text is "Fotografi", but the undo must
    // restore the number 901, the fixture's type row, taken from gammel_kode.
    const qint64 type = ret(db, 1, 1, 6, "Materialetype", 1, QStringLiteral("Fotografi"), tracking::Rettet,
                            Rapportarkiv::tid(4, 11), 901);
    // Setting the column to NULL is logged as Fjernet, with the old text as the only copy of the
    // value.
    const qint64 beskr = ret(db, 1, 1, 4, "Beskrivelse", QVariant(), QStringLiteral("Glasplade"), tracking::Fjernet,
                             Rapportarkiv::tid(4, 12));

    for (const qint64 nr : {navn, type, beskr}) {
        // Each undo runs as the administrator with rights level 3 at day 5, and the refusal
        // message is printed if one fails.
        const Fortrydresultat r = fortryd_aendring(db, nr, Rapportarkiv::Admin, 3, Rapportarkiv::tid(5));
        EXPECT_TRUE(r.udfoert) << r.besked.toStdString();
    }
    EXPECT_EQ(db.vaerdi(QStringLiteral("SELECT Navn FROM Materiale WHERE autonr = 1")).toString(),
              QStringLiteral("Kirken set fra syd"));
    // The type column holds 901 again, which shows the number came from the old code and not from
    // the text.
    EXPECT_EQ(test::antal(db, QStringLiteral("SELECT Materialetype FROM Materiale WHERE autonr = 1")), 901);
    EXPECT_EQ(db.vaerdi(QStringLiteral("SELECT Beskrivelse FROM Materiale WHERE autonr = 1")).toString(),
              QStringLiteral("Glasplade"));
    EXPECT_EQ(gendannelser(db), 3);
    // The restoration row points back at the undone log row through foerkode; here that is the
    // Navn change (field 3).
    EXPECT_EQ(db.vaerdi(QStringLiteral("SELECT foerkode FROM log WHERE tekst = 12 AND felt = 3")).toLongLong(), navn);
    EXPECT_TRUE(db.vaerdi(QStringLiteral("SELECT foertekst FROM log WHERE tekst = 12 AND felt = 3"))
                    .toString()
                    .startsWith(QStringLiteral("Gendannede poster")));

    // A field that was empty before the change is emptied again.
    const qint64 udfyldt
        = ret(db, 0, 1, 3, "Bemaerkninger", QStringLiteral("ny"), {}, tracking::Udfyldt, Rapportarkiv::tid(6));
    db.udfoer(QStringLiteral("UPDATE Journaler SET Bemaerkninger = 'ny' WHERE autonr = 1"));
    // The Udfyldt row has an empty old text, so the undo clears the column; rights level 2 is
    // enough for this.
    EXPECT_TRUE(fortryd_aendring(db, udfyldt, Rapportarkiv::Admin, 2, Rapportarkiv::tid(7)).udfoert);
    // Undoing a fill leaves NULL in the column, not an empty string.
    EXPECT_TRUE(db.vaerdi(QStringLiteral("SELECT Bemaerkninger FROM Journaler WHERE autonr = 1")).isNull());
}

// fortryd_efter brings record (table 1, record 1) back to how it stood at a moment by undoing
// every logged change after it.
TEST(Fortrydelse, AlleAendringerEfterEtTidspunkt)
{
    Rapportarkiv a;
    auto &db = a.db();
    ret(db, 1, 1, 3, "Navn", QStringLiteral("B"), QStringLiteral("Kirken set fra syd"), tracking::Rettet,
        Rapportarkiv::tid(4));
    ret(db, 1, 1, 3, "Navn", QStringLiteral("C"), QStringLiteral("B"), tracking::Rettet, Rapportarkiv::tid(5));
    ret(db, 1, 1, 5, "Bemaerkninger", QStringLiteral("X"), QStringLiteral("Note: revnet"), tracking::Rettet,
        Rapportarkiv::tid(6));

    // Back to how it stood on the 4th after the first change: Navn "B", the remark as it was.
    const Fortrydresultat r = fortryd_efter(db, 1, 1, Rapportarkiv::tid(4, 12), Rapportarkiv::Admin, 3);
    // The cutoff, day 4 at 12:00, lies after the first Navn change (day 4 at 10:00) and before the
    // other two, so only the day-5 and day-6 rows are undone; Navn goes back to "B", the old text
    // of the day-5 row.
    ASSERT_TRUE(r.udfoert) << r.besked.toStdString();
    // felter reports the fields restored, 3 and 5, each once, even though Navn had two later
    // changes.
    EXPECT_EQ(r.felter, QList<int>({3, 5}));
    EXPECT_EQ(db.vaerdi(QStringLiteral("SELECT Navn FROM Materiale WHERE autonr = 1")).toString(), QStringLiteral("B"));
    EXPECT_EQ(db.vaerdi(QStringLiteral("SELECT Bemaerkninger FROM Materiale WHERE autonr = 1")).toString(),
              QStringLiteral("Note: revnet"));
    // Day 20 is after every change, so there is nothing to undo and the call reports failure.
    EXPECT_FALSE(fortryd_efter(db, 1, 1, Rapportarkiv::tid(20), Rapportarkiv::Admin, 3).udfoert);
}

// Refusals leave the record and the log as they were.
struct Afvisning
{
    // Test-name suffix, used by the instantiation's name generator.
    const char *navn;
    // Set-up run on the fresh archive before the undo is attempted.
    std::function<qint64(Rapportarkiv &)> forbered; // returns the log row to undo
    // Rights level handed to fortryd_aendring.
    int rettigheder;
    // Text that must appear in the refusal message.
    const char *besked;
};

class FortrydAfvisning : public testing::TestWithParam<Afvisning>
{
};

// For every case, the journal's year/number is captured before the undo and compared after it;
// together with the zero restoration count this shows nothing was written.
TEST_P(FortrydAfvisning, IntetAendres)
{
    Rapportarkiv a;
    const qint64 nr = GetParam().forbered(a);
    const QString foer = a.db()
                             .vaerdi(QStringLiteral("SELECT Journalaar || '/' || Journalnummer FROM Journaler "
                                                    "WHERE autonr = 1"))
                             .toString();
    const Fortrydresultat r = fortryd_aendring(a.db(), nr, Rapportarkiv::Admin, GetParam().rettigheder);
    EXPECT_FALSE(r.udfoert);
    EXPECT_TRUE(r.besked.contains(QString::fromUtf8(GetParam().besked))) << r.besked.toStdString();
    EXPECT_EQ(gendannelser(a.db()), 0);
    EXPECT_EQ(a.db()
                  .vaerdi(QStringLiteral("SELECT Journalaar || '/' || Journalnummer FROM Journaler WHERE autonr = 1"))
                  .toString(),
              foer);
}

qint64 journalnummer_rettet(Rapportarkiv &a)
{
    // Journal 1's number changes from 4 to 5 and the log keeps "4", which makes 1923/4 free again
    // for the cases below to take.
    return ret(a.db(), 0, 1, 2, "Journalnummer", 5, QStringLiteral("4"), tracking::Rettet, Rapportarkiv::tid(4));
}

INSTANTIATE_TEST_SUITE_P(
    Regler, FortrydAfvisning,
    testing::Values(
        Afvisning {"NummerTagetIMellemtiden",
                   [](Rapportarkiv &a) {
                       const qint64 nr = journalnummer_rettet(a);
                       // Another workstation takes 1923/4 meanwhile.
                       a.ny_forbindelse()->udfoer(
                           QStringLiteral("INSERT INTO Journaler (Journalaar, Journalnummer) VALUES (1923, 4)"));
                       return nr;
                   },
                   3, "Journalnummer kan ikke sættes tilbage"},
        Afvisning {"LoebenummerTagetIJournalen",
                   [](Rapportarkiv &a) {
                       // Material 1's running number goes from 1 to 2, and a new record in journal
                       // 1 then takes number 1.
                       const qint64 nr = ret(a.db(), 1, 1, 2, "Loebenummer", 2, QStringLiteral("1"), tracking::Rettet,
                                             Rapportarkiv::tid(4));
                       a.db().udfoer(QStringLiteral("INSERT INTO Materiale (Journal, Loebenummer) VALUES (1, 1)"));
                       return nr;
                   },
                   3, "Løbenummer kan ikke sættes tilbage"},
        Afvisning {"SamlingsnummerTaget",
                   [](Rapportarkiv &a) {
                       // Collection 1's number goes from 7 to 8, and a new collection of the same
                       // type 902 then takes 7.
                       const qint64 nr = ret(a.db(), 2, 1, 2, "Samlingsnummer", 8, QStringLiteral("7"),
                                             tracking::Rettet, Rapportarkiv::tid(4));
                       a.db().udfoer(
                           QStringLiteral("INSERT INTO Samlinger (Samlingstype, Samlingsnummer) VALUES (902, 7)"));
                       return nr;
                   },
                   3, "Samlingsnummer kan ikke sættes tilbage"},
        Afvisning {"LaastAfEnAnden",
                   [](Rapportarkiv &a) {
                       const qint64 nr = journalnummer_rettet(a);
                       // Journal 1 is marked as held by user 8, and the expected message names
                       // that user.
                       a.db().udfoer(QStringLiteral("INSERT INTO Brugere (autonr, Navn) VALUES (8, 'Jens')"));
                       a.db().udfoer(QStringLiteral("UPDATE Journaler SET bruger = 8 WHERE autonr = 1"));
                       return nr;
                   },
                   3, "låst af Jens"},
        Afvisning {"ForFaaRettigheder", journalnummer_rettet, 1, "Kun betroede"},
        Afvisning {"PostenErSlettet",
                   [](Rapportarkiv &a) {
                       const qint64 nr = journalnummer_rettet(a);
                       // The record itself is deleted after the change, so the log row has nothing
                       // to restore.
                       a.db().udfoer(QStringLiteral("DELETE FROM Journaler WHERE autonr = 1"));
                       return nr;
                   },
                   3, "findes ikke længere"},
        Afvisning {"HelePosten",
                   [](Rapportarkiv &a) {
                       // The fixture's creation row is the only log row with field -1, meaning the
                       // whole record, and such rows are refused.
                       return a.db().vaerdi(QStringLiteral("SELECT autonr FROM log WHERE felt = -1")).toLongLong();
                   },
                   3, "kan ikke fortrydes"}),
    [](const auto &i) { return std::string(i.param.navn); });

TEST(Fortrydelse, VisningenHarTekstFoerOgEfter)
{
    Rapportarkiv a;
    auto &db = a.db();
    ret(db, 1, 1, 3, "Navn", QStringLiteral("B"), QStringLiteral("Kirken set fra syd"), tracking::Rettet,
        Rapportarkiv::tid(4));
    ret(db, 1, 1, 3, "Navn", QStringLiteral("C"), QStringLiteral("B"), tracking::Rettet, Rapportarkiv::tid(5));
    tracking::Postlister lister;
    lister.tilfoej(1, 9);
    // A whole-record deletion row (field -1, Fjernet) with a record list holding (1, 9), logged at
    // day 6 after the two Navn changes.
    tracking::skriv_log(db, -1, {1, 9, -1, tracking::Fjernet, {}, 0}, Rapportarkiv::Admin, &lister,
                        Rapportarkiv::tid(6));

    // Two fixture rows, the two changes and the deletion make five; asking with 2 instead of 1
    // gives no rows at all.
    const QList<Fortrydraekke> rk = laes_fortrydlog(db, 1);
    ASSERT_EQ(rk.size(), 5); // created, name changed (fixture), two changes, one deletion
    EXPECT_TRUE(rk[0].sletning); // newest first
    EXPECT_TRUE(laes_fortrydlog(db, 2).isEmpty());
    const QHash<int, QString> navne {{Rapportarkiv::Admin, QStringLiteral("Administrator")}};
    const QHash<int, QString> opslag = laes_logopslag(db);
    // The deletion row is shown as "Hele posten" with no after text.
    const Fortrydtekster slettet = fortrydtekster(db, rk[0], navne, opslag);
    EXPECT_EQ(slettet.felt, QStringLiteral("Hele posten"));
    EXPECT_TRUE(slettet.efter.isEmpty());
    const Fortrydtekster seneste = fortrydtekster(db, rk[1], navne, opslag);
    EXPECT_EQ(seneste.tabel, QStringLiteral("Materiale"));
    EXPECT_EQ(seneste.felt, QStringLiteral("Navn"));
    EXPECT_EQ(seneste.foer, QStringLiteral("B"));
    // For the newest change the after text is the value the record holds now.
    EXPECT_EQ(seneste.efter, QStringLiteral("C")); // the present value
    EXPECT_EQ(seneste.medarbejder, QStringLiteral("Administrator"));
    EXPECT_TRUE(seneste.haendelse.at(0).isUpper());
    // For the older change the after text is "B", the value the next change replaced.
    EXPECT_EQ(fortrydtekster(db, rk[2], navne, opslag).efter, QStringLiteral("B"));
    // Field changes can be undone, whole-record deletions cannot.
    EXPECT_TRUE(kan_fortrydes(rk[1]));
    EXPECT_FALSE(kan_fortrydes(rk[0]));
}
