/*
 * Tests slet_tomme and slet_dobbelte, which strip unfilled or doubled list points from free text
 * in Materiale descriptions and journal remarks. The fixture creates the lists "Placering" (with a
 * "Reol" column) and "Tilstand". It adds Materiale rows through materiale() and reads them back
 * through beskrivelse(). Each test builds its rows, runs one clean-up with an Oprydningsmiljoe,
 * then checks the rewritten text, the counts and message in Oprydningsresultat, and the log rows.
 */
#include "lists/Oprydning.h"
#include "db/Database.h"
#include "lists/Dispositionslister.h"
#include "support/TestDatabase.h"

#include <gtest/gtest.h>

using namespace korvo;
using namespace korvo::lists;

namespace {

class OprydningTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        opret_liste(t.db(), {QStringLiteral("Placering"), {QStringLiteral("Reol")}, 0}, 3);
        opret_liste(t.db(), {QStringLiteral("Tilstand"), {}, 0}, 3);
    }
    // Inserts a Materiale row under journal 1, numbered with the row count plus one. laast_af goes
    // into column bruger, which the clean-up treats as the user holding the row; 0 leaves it free.
    // Returns the new autonr.
    qint64 materiale(const QString &beskrivelse, int laast_af = 0)
    {
        t.db().udfoer(QStringLiteral("INSERT INTO Materiale (Journal, Loebenummer, Beskrivelse, bruger) VALUES (1, "
                                     "(SELECT count(*) + 1 FROM Materiale), ?1, ?2)"),
                      {beskrivelse, laast_af});
        return t.db().seneste_autonr();
    }
    QString beskrivelse(qint64 nr)
    {
        return t.db().vaerdi(QStringLiteral("SELECT Beskrivelse FROM Materiale WHERE autonr = ?1"), {nr}).toString();
    }
    test::TestDatabase t;
    // User 1 with rights 3; RettighederTjekkesIHandlingen shows that rights 2 are too few for
    // slet_tomme.
    Oprydningsmiljoe admin {1, 3, {}};
};

} // namespace

TEST_F(OprydningTest, SletTommeSkriverFraDeOprindeligeLinjer)
{
    // Both the column line "Reol:" under the empty point and the whitespace-only line after it are
    // removed. The leading and trailing spaces of the first line survive.
    const qint64 a = materiale(QStringLiteral("  \"Gammel\" kiste;  \r\nPlacering:\r\nReol:\r\n   \r\nTekst bagefter"));
    // Only the second "Placering:" is empty; the lowercase line with text after its colon counts
    // as filled and stays.
    const qint64 b = materiale(QStringLiteral("placering: Reol 3\nPlacering:\nReol:"));
    // Its point is filled, so the row is not rewritten and even its blank line stays.
    const qint64 urort = materiale(QStringLiteral("Placering: Magasin\r\n\r\nslut"));
    // A journal's remark is logged as a journal, whatever window is active.
    t.db().udfoer(QStringLiteral("INSERT INTO Journaler (Journalaar, Journalnummer, Bemaerkninger) VALUES (1990, 1, "
                                 "'Placering:\r\nSe også')"));
    const qint64 j = t.db().seneste_autonr();

    const Oprydningsresultat r = slet_tomme(t.db(), QStringLiteral("Placering:"), admin);
    // Rows a and b plus the journal give 3; urort adds to neither count.
    EXPECT_EQ(r.rettet, 3);
    EXPECT_EQ(r.poster, 3);
    EXPECT_EQ(r.besked(tomme_slettet_tekst()), QStringLiteral("3 uudfyldte dispositionspunkter er nu blevet slettet"));
    // The other lines stay as written; the column line under the empty point goes with it.
    EXPECT_EQ(beskrivelse(a), QStringLiteral("  \"Gammel\" kiste;  \r\nTekst bagefter"));
    EXPECT_EQ(beskrivelse(b), QStringLiteral("placering: Reol 3"));
    EXPECT_EQ(beskrivelse(urort), QStringLiteral("Placering: Magasin\r\n\r\nslut"));
    EXPECT_EQ(t.db().vaerdi(QStringLiteral("SELECT Bemaerkninger FROM Journaler WHERE autonr = ?1"), {j}).toString(),
              QStringLiteral("Se også"));

    // One log row with tekst 18 for each changed record.
    EXPECT_EQ(test::antal(t.db(), QStringLiteral("SELECT count(*) FROM log WHERE tekst = 18")), 3);
    int felt = 0;
    // Finds the field number that the scanned-field catalogue gives Bemaerkninger in table 0, so
    // the logged felt is checked without hard-coding it.
    for (const Skannefelt &f : skannede_felter()) {
        if (f.tabel == 0 && f.kolonne == QStringLiteral("Bemaerkninger"))
            felt = f.felt;
    }
    ASSERT_GT(felt, 0);
    // The log row holds table 0, that field, user 1 from admin, and the text as it was before the
    // change.
    EXPECT_EQ(t.db()
                  .vaerdi(QStringLiteral("SELECT concat(tabel, '/', felt, '/', af, '/', foertekst) FROM log WHERE "
                                         "post = ?1 AND tabel = 0"),
                          {j})
                  .toString(),
              QStringLiteral("0/%1/1/Placering:\r\nSe også").arg(felt));
}

TEST_F(OprydningTest, LaasteRaekkerSpringesOverOgTaelles)
{
    // Held by user 2, who is not admin's user 1.
    const qint64 anden = materiale(QStringLiteral("Placering:\nx"), 2);
    // Held by admin's own user, so it is still cleaned.
    const qint64 egen = materiale(QStringLiteral("Placering:\ny"), 1);
    const Oprydningsresultat r = slet_tomme(t.db(), QStringLiteral("Placering:"), admin);
    EXPECT_EQ(beskrivelse(anden), QStringLiteral("Placering:\nx"));
    EXPECT_EQ(beskrivelse(egen), QStringLiteral("y"));
    // Only the row held by another user counts as locked, and the message names it.
    EXPECT_EQ(r.laaste, 1);
    EXPECT_NE(r.besked(tomme_slettet_tekst()).indexOf(QStringLiteral("1 post blev sprunget over")), -1);
}

TEST_F(OprydningTest, RettighederTjekkesIHandlingen)
{
    const qint64 a = materiale(QStringLiteral("Placering:\nTilstand: Tilstand: god"));
    // Rights 2 refuse slet_tomme and rights 0 refuse slet_dobbelte; a refusal shows as a non-empty
    // afvisning.
    EXPECT_FALSE(slet_tomme(t.db(), QStringLiteral("Placering:"), {1, 2, {}}).afvisning.isEmpty());
    EXPECT_FALSE(slet_dobbelte(t.db(), {1, 0, {}}).afvisning.isEmpty());
    // A point that matches no list is refused with the deleted-list text, even with rights 3.
    EXPECT_EQ(slet_tomme(t.db(), QStringLiteral("Findes ikke:"), admin).afvisning, liste_slettet_tekst());
    // None of the refused calls touched the row.
    EXPECT_EQ(beskrivelse(a), QStringLiteral("Placering:\nTilstand: Tilstand: god"));
}

TEST_F(OprydningTest, SletDobbelteBeholderRestenSomSkrevet)
{
    const qint64 a = materiale(QStringLiteral("Placering: Sted: \"Kælderen\", reol 2  \r\nTilstand: god\r\n\r\nslut"));
    const qint64 b = materiale(QStringLiteral("Tekst med Sted: inde i linjen"));
    // Rights 1 are enough for slet_dobbelte, unlike slet_tomme.
    const Oprydningsresultat r = slet_dobbelte(t.db(), {1, 1, {}});
    EXPECT_EQ(r.rettet, 1);
    // The leading "Placering:" is dropped because another label follows it directly. The blank
    // line before "slut" also goes when the row is rewritten, while the trailing spaces on the
    // kept line stay.
    EXPECT_EQ(beskrivelse(a), QStringLiteral("Sted: \"Kælderen\", reol 2  \r\nTilstand: god\r\nslut"));
    // A label in the middle of a line is not a doubled point.
    EXPECT_EQ(beskrivelse(b), QStringLiteral("Tekst med Sted: inde i linjen"));
    EXPECT_EQ(r.besked(dobbelte_rettet_tekst()), QStringLiteral("1 dobbelte dispositionspunkter er nu blevet rettet"));

    // Matching ignores case and leading spaces. The first point and the spaces after it are cut,
    // and the rest keeps its own case and trailing space.
    EXPECT_EQ(uden_dobbelt_punkt(QStringLiteral(" tilstand:   PLACERING: x "), dobbeltpunkter(t.db())),
              std::optional<QString>(QStringLiteral("PLACERING: x ")));
    // When the text after the first point is not a label at once, there is no result.
    EXPECT_FALSE(uden_dobbelt_punkt(QStringLiteral("Tilstand: god. Sted: x"), dobbeltpunkter(t.db())));
}
