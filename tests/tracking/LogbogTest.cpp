/*
 * Tests the logging helpers: which table numbers logges accepts, how skriv_log writes a deletion
 * or restore summary from a Postlister into log_slettet, how log_for_slettet_post moves one post's
 * log rows out of log, and how vaerdi_paa_dato rebuilds a field's value at a moment from the old
 * texts kept in log.
 */
#include "tracking/Logbog.h"
#include "db/Database.h"
#include "support/TestDatabase.h"

#include <gtest/gtest.h>

using namespace korvo;
using namespace korvo::tracking;

TEST(Logbog, KunJournalerMaterialeSamlingerFilhenvisningerOgElementerLogges)
{
    for (int t : {0, 1, 2, 3, -1, -2, -12})
        EXPECT_TRUE(logges(t)) << t;
    for (int t : {4, 5, 6, 7, 13, 14, 15, 16})
        EXPECT_FALSE(logges(t)) << t;
}

TEST(Logbog, SletningSkriverListenAfFjernedePosterILogSlettet)
{
    test::TestDatabase t;
    Postlister l;
    l.tilfoej(1, 12);
    l.tilfoej(1, 13);
    l.tilfoej(0, 4);
    l.tilfoej(-2, 7);
    l.tilfoej(-15, 81);
    l.tilfoej(-16, 108);
    // The summary lists tables in ascending number (-16, -15, -2, 0, 1) and, within a table, posts
    // in the order added, so 12 comes before 13.
    const QString tekst
        = skriv_log(t.db(), -1, {0, 4, -1, Fjernet, {}, 0}, 1, &l, QDateTime(QDate(2026, 1, 2), QTime(3, 4)));
    // Every number ends with "; "; addresses and employments are named too.
    EXPECT_EQ(tekst,
              QStringLiteral("Slettede poster\nAnsættelser: 108; \nAdresser: 81; \nBegivenheder: 7; \n"
                             "Journaler: 4; \nMateriale: 12; 13; "));
    // The Fjernet entry lands in log_slettet with tekst 9, user 1 as af and the given time, and
    // foerkode is NULL although 0 was passed.
    EXPECT_EQ(t.db()
                  .vaerdi(QStringLiteral(
                      "SELECT concat(tabel, '|', post, '|', felt, '|', tekst, '|', af, '|', datering, '|', "
                      "coalesce(foerkode, 'null')) FROM log_slettet"))
                  .toString(),
              QStringLiteral("0|4|-1|9|1|2026-01-02 03:04:00|null"));
    EXPECT_EQ(t.db().vaerdi(QStringLiteral("SELECT foertekst FROM log_slettet")).toString(), tekst);
    EXPECT_EQ(t.db().vaerdi(QStringLiteral("SELECT count(*) FROM log")).toInt(), 0);

    Postlister gendannet;
    gendannet.tilfoej(1, 12);
    // With Gendannet the heading becomes Gendannede poster instead.
    EXPECT_EQ(skriv_log(t.db(), 0, {1, 12, 3, Gendannet, QStringLiteral("x"), 0}, 1, &gendannet),
              QStringLiteral("Gendannede poster\nMateriale: 12; "));
}

TEST(Logbog, SlettetPostsLogFlyttesOgNaevnesUnderLog)
{
    test::TestDatabase t;
    skriv_log(t.db(), 0, {1, 5, 3, Rettet, QStringLiteral("gammel"), 0}, 1);
    skriv_log(t.db(), 0, {1, 6, 3, Rettet, QStringLiteral("anden post"), 0}, 1);
    Postlister l;
    // Only post 5's log row moves to log_slettet2 and is listed under Log; the row for post 6
    // stays in log.
    log_for_slettet_post(t.db(), 1, 5, l);
    EXPECT_EQ(l.tekst(QStringLiteral("Slettede poster")), QStringLiteral("Slettede poster\nLog: 1; "));
    EXPECT_EQ(t.db().vaerdi(QStringLiteral("SELECT count(*) FROM log_slettet2")).toInt(), 1);
    EXPECT_EQ(t.db().vaerdi(QStringLiteral("SELECT post FROM log")).toInt(), 6);
}

TEST(Logbog, VaerdiPaaEtTidspunkt)
{
    test::TestDatabase t;
    auto &db = t.db();
    db.udfoer(QStringLiteral(
        "INSERT INTO Samlinger (Samlingstype, Samlingsnummer, Navn, Internet) VALUES (2, 5, 'Nyt navn', 1)"));
    const QDateTime d1(QDate(2026, 1, 1), QTime(10, 0));
    const QDateTime d2(QDate(2026, 2, 1), QTime(10, 0));
    skriv_log(db, 0, {2, 1, 3, Rettet, QStringLiteral("Første navn"), 0}, 1, nullptr, d1);
    skriv_log(db, 0, {2, 1, 3, Rettet, QStringLiteral("Andet navn"), 0}, 1, nullptr, d2);
    // Each log row holds the value from before its change, so the answer is the old text of the
    // first change after the moment: a day before d1 finds d1's row, a day after d1 finds d2's
    // row, and after d2 none is left, so the current column is read.
    EXPECT_EQ(vaerdi_paa_dato(db, 2, 1, 3, d1.addDays(-1)), QStringLiteral("Første navn"));
    EXPECT_EQ(vaerdi_paa_dato(db, 2, 1, 3, d1.addDays(1)), QStringLiteral("Andet navn"));
    EXPECT_EQ(vaerdi_paa_dato(db, 2, 1, 3, d2.addDays(1)), QStringLiteral("Nyt navn")); // after the last change
    // Field 6 has no log rows, so its current value is read and shown as Ja; field 1's value 2 is
    // shown by its register name.
    EXPECT_EQ(vaerdi_paa_dato(db, 2, 1, 6, d2), QStringLiteral("Ja")); // yes/no shown as text
    EXPECT_EQ(vaerdi_paa_dato(db, 2, 1, 1, d2), QStringLiteral("Emnesamling")); // a register by name
    EXPECT_EQ(vaerdi_paa_dato(db, 2, 99, 3, d2), QStringLiteral("Posten er tilsyneladende blevet slettet"));
}

TEST(Logbog, VaerdiFoerFeltetFoersteGangBlevUdfyldtErTom)
{
    test::TestDatabase t;
    auto &db = t.db();
    db.udfoer(QStringLiteral("INSERT INTO Samlinger (Samlingstype, Samlingsnummer, Navn) VALUES (2, 5, 'Nyt navn')"));
    const QDateTime udfyldt(QDate(2026, 1, 1), QTime(10, 0));
    const QDateTime rettet(QDate(2026, 2, 1), QTime(10, 0));
    // Filled (code 10, no old text), then changed.
    skriv_log(db, 0, {2, 1, 3, Udfyldt, {}, 0}, 1, nullptr, udfyldt);
    skriv_log(db, 0, {2, 1, 3, Rettet, QStringLiteral("Første navn"), 0}, 1, nullptr, rettet);
    // An Udfyldt row has no old text, so before the field was first filled the value is empty.
    EXPECT_EQ(vaerdi_paa_dato(db, 2, 1, 3, udfyldt.addSecs(-1)), QString());
    EXPECT_EQ(vaerdi_paa_dato(db, 2, 1, 3, udfyldt.addSecs(1)), QStringLiteral("Første navn"));
    // A change logged exactly at the asked moment already counts, so the current value comes back.
    EXPECT_EQ(vaerdi_paa_dato(db, 2, 1, 3, rettet), QStringLiteral("Nyt navn"));
}
